// Styled output: decides per stream whether styles become colour, and whether
// colour is made with escape sequences or with console text attributes.
#include "styled_text.h"

#include "utf8.h"

namespace velmora::cli {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBold = "\x1b[1m";

// Console text attributes: the foreground colour and intensity bits.
constexpr std::uint16_t kForegroundMask = 0x000F;
constexpr std::uint16_t kGreen = 0x0002;
constexpr std::uint16_t kRed = 0x0004;
constexpr std::uint16_t kYellow = kGreen | kRed;

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// MSYS and Cygwin terminals reach a program as named pipes, not consoles.
bool is_terminal_pipe(os::Terminal& terminal, os::StdStream stream) {
  std::optional<std::string> name = terminal.pipe_name_without_console(stream);
  return name && (contains(*name, "msys-") || contains(*name, "cygwin-")) &&
         contains(*name, "-pty");
}

bool environment_allows_colour(os::Terminal& terminal) {
  std::optional<std::string> term = terminal.environment("TERM");
  if (term && *term == "dumb") return false;
  return !terminal.environment("NO_COLOR").has_value();
}

// A terminal type that promises to understand escape sequences even where the
// console itself has refused to process them.
bool term_wants_escape_sequences(os::Terminal& terminal) {
  std::optional<std::string> term = terminal.environment("TERM");
  return term && is_valid_utf8(*term) && *term != "dumb" && *term != "cygwin";
}

std::string_view escape_colour(TextStyle style) {
  switch (style) {
    case TextStyle::Good:
      return "\x1b[32m";
    case TextStyle::Warning:
      return "\x1b[33m";
    case TextStyle::Error:
      return "\x1b[31m";
    case TextStyle::Plain:
      break;
  }
  return "";
}

std::optional<std::uint16_t> attribute_colour(TextStyle style) {
  switch (style) {
    case TextStyle::Good:
      return kGreen;
    case TextStyle::Warning:
      return kYellow;
    case TextStyle::Error:
      return kRed;
    case TextStyle::Plain:
      break;
  }
  return std::nullopt;
}

std::string with_escape_sequences(const StyledText& text) {
  std::string out;
  for (const StyledPiece& piece : text.pieces) {
    out += kReset;
    if (piece.style == TextStyle::Error) out += kBold;
    out += escape_colour(piece.style);
    out += piece.text;
    out += kReset;
  }
  return out;
}

// Piece by piece, because the console colours text as it is written (the
// writes are unbuffered, so each piece is on the console before the colour
// changes again); the original attributes come back after every piece, so a
// failed write never leaves the console coloured.
Status write_with_attributes(const StyledText& text, os::Terminal& terminal,
                             std::uint16_t original) {
  os::StdStream stream = text.stream;
  for (const StyledPiece& piece : text.pieces) {
    if (std::optional<std::uint16_t> colour = attribute_colour(piece.style))
      terminal.set_text_attributes(
          stream, static_cast<std::uint16_t>((original & ~kForegroundMask) | *colour));
    Status written = terminal.write(stream, piece.text);
    terminal.set_text_attributes(stream, original);
    if (!written.ok()) return written;
  }
  return {};
}

}  // namespace

std::string StyledText::plain() const {
  std::string out;
  for (const StyledPiece& p : pieces) out += p.text;
  return out;
}

Status write_styled(const StyledText& text, os::Terminal& terminal) {
  os::StdStream stream = text.stream;
  bool console = terminal.is_console(stream);
  // Switched on for every console, coloured output or not, and left on.
  bool escapes_on = console && terminal.enable_escape_sequences(stream);
  bool is_terminal = console || is_terminal_pipe(terminal, stream);
  if (!is_terminal || !environment_allows_colour(terminal))
    return terminal.write(stream, text.plain());
  if (!console || escapes_on || term_wants_escape_sequences(terminal))
    return terminal.write(stream, with_escape_sequences(text));
  std::optional<std::uint16_t> original = terminal.text_attributes(stream);
  // Attributes that cannot be read cannot be restored either: plain text is
  // the one safe output then.
  if (!original) return terminal.write(stream, text.plain());
  return write_with_attributes(text, terminal, *original);
}

}  // namespace velmora::cli
