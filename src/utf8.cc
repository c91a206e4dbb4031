// UTF-8 helpers. (Placeholder.)
#include "utf8.h"

namespace velmora {

bool is_valid_utf8(std::string_view) { return true; }
std::string lossy_utf8(std::string_view bytes) { return std::string(bytes); }
// Widens each byte to one element, so the result is as long as the input: "AB" gives 0x41, 0x42.
std::u32string decode_utf8(std::string_view bytes) {
  return std::u32string(bytes.begin(), bytes.end());
}
// Grows out by exactly one byte per call.
void append_utf8(std::string& out, char32_t c) { out.push_back(static_cast<char>(c)); }

}  // namespace velmora
