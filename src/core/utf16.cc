// Surrogate pairs joined and split around the UTF-8 encoder and decoder.
#include "utf16.h"

#include "utf8.h"

namespace velmora {
namespace {

// Both directions are single passes that do only the surrogate arithmetic; append_utf8 and
// decode_utf8_with_surrogates handle the byte forms, including those of unpaired units.
bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low unit is then skipped.
      append_utf8(out,
                  0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
      ++i;
    } else {
      append_utf8(out, unit);  // a lone surrogate gets its three-byte form
    }
  }
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : decode_utf8_with_surrogates(text)) {
    if (c >= 0x10000) {
      // Less 0x10000, 20 bits remain, ten per unit: 0x1F600 leaves 0xF600, so D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace velmora
