// Fuzzes the two text functions that see raw command-line bytes: quote_text
// (its result must be a well-formed quoted text that reads back as the input,
// with U+FFFD for invalid input) and similarity (a score in [0, 1], 1 for equal
// texts). The input is split at its first NUL into two texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "quote_text.h"
#include "suggest.h"
#include "utf8.h"

namespace velmora::fuzz {
namespace {

// Reads a quoted text back to the text it stands for; nullopt when it is not
// a double quote, escapes and plain characters, and a double quote.
std::optional<std::string> unquote(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string_view inner = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (c == '"') return std::nullopt;  // an unescaped quote inside
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == inner.size()) return std::nullopt;
    switch (inner[i]) {
      case '"':
      case '\\':
        out += inner[i];
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case '0':
        out += '\0';
        break;
      case 'u': {
        if (++i == inner.size() || inner[i] != '{') return std::nullopt;
        std::size_t close = inner.find('}', i);
        if (close == std::string_view::npos || close == i + 1 || close - i > 7) return std::nullopt;
        std::string_view hex = inner.substr(i + 1, close - i - 1);
        if (hex.size() > 1 && hex[0] == '0') return std::nullopt;  // no leading zeros
        char32_t code_point = 0;
        for (char h : hex) {
          int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
          if (digit < 0) return std::nullopt;  // lower-case hexadecimal only
          code_point = code_point * 16 + static_cast<char32_t>(digit);
        }
        if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
          return std::nullopt;
        append_utf8(out, code_point);
        i = close;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

void check_quote(std::string_view text) {
  std::string quoted = quote_text(text);
  require(valid_utf8(quoted), "quoted text is not valid UTF-8");
  std::optional<std::string> back = unquote(quoted);
  require(back.has_value(), "quoted text is malformed");
  if (valid_utf8(text))
    require(*back == text, "quoted text does not read back as the text");
  else
    require(valid_utf8(*back) && back->find("\xEF\xBF\xBD") != std::string::npos,
            "invalid input is not shown with U+FFFD");
}

void check_similarity(std::string_view a, std::string_view b) {
  double score = cli::similarity(a, b);
  require(std::isfinite(score) && score >= 0.0 && score <= 1.0, "similarity outside [0, 1]");
  require(cli::similarity(a, a) == 1.0, "a text is not wholly similar to itself");
  require(cli::similarity(a, b) == score, "similarity is not repeatable");
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nul = input.find('\0');
  std::string_view a = input.substr(0, nul);
  std::string_view b = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
  velmora::fuzz::check_quote(input);
  velmora::fuzz::check_quote(a);
  velmora::fuzz::check_similarity(a, b);
  velmora::fuzz::check_similarity(b, a);
  return 0;
}
