// Quoted form of texts. (Placeholder.)
#include "quote_text.h"

namespace velmora {

std::string quote_text(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

}  // namespace velmora
