// Styled output. (Placeholder: never coloured.)
#include "cli/styled_text.h"

namespace velmora::cli {

std::string StyledText::plain() const {
  std::string out;
  for (const StyledPiece& p : pieces) out += p.text;
  return out;
}

bool write_styled(const StyledText& text, os::Terminal& terminal) {
  return terminal.write(text.stream, text.plain());
}

}  // namespace velmora::cli
