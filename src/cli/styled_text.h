// Text in styled pieces, and the writer that decides whether and how the
// styles become colour on the target stream.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "os.h"

namespace velmora::cli {

enum class TextStyle { Plain, Good, Warning, Error };

struct StyledPiece {
  std::string text;
  TextStyle style = TextStyle::Plain;
};

struct StyledText {
  os::StdStream stream = os::StdStream::Output;
  std::vector<StyledPiece> pieces;

  StyledText& add(std::string_view text, TextStyle style = TextStyle::Plain) {
    pieces.push_back({std::string(text), style});
    return *this;
  }
  // The texts of the pieces, one after the other, with no colour.
  std::string plain() const;
};

// Writes the whole text to its stream, coloured when the stream and the
// environment allow it; the failure of the first write that failed.
Status write_styled(const StyledText& text, os::Terminal& terminal);

}  // namespace velmora::cli
