// The quoted form in which failure lines and usage reports show texts.
#include "quote_text.h"

#include "unicode_tables.h"
#include "utf8.h"

namespace velmora {
namespace {

// Lowercase hex without leading zeros: for 0x1B the shift drops from 28 to 4, then "1" and "b" are
// written. Zero still gives one digit, as the skipping stops at shift 0.
void append_hex(std::string& out, char32_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  int shift = 28;
  while (shift > 0 && (value >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

void append_quoted(std::string& out, char32_t c) {
  switch (c) {
    case U'"':
      out += "\\\"";
      return;
    case U'\\':
      out += "\\\\";
      return;
    case U'\t':
      out += "\\t";
      return;
    case U'\r':
      out += "\\r";
      return;
    case U'\n':
      out += "\\n";
      return;
    case U'\0':
      out += "\\0";
      return;
    case U' ':
      out += ' ';
      return;
    default:
      break;
  }
  if (needs_unicode_escape(c)) {
    out += "\\u{";
    append_hex(out, c);
    out += '}';
  } else {
    append_utf8(out, c);
  }
}

}  // namespace

std::string quote_text(std::string_view text) {
  std::string out;
  // Room for the text and its two quotes; escapes can outgrow it, and the string then reallocates.
  out.reserve(text.size() + 2);
  out += '"';
  for (char32_t c : decode_utf8(text)) append_quoted(out, c);
  out += '"';
  return out;
}

}  // namespace velmora
