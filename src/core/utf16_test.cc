// UTF-16 to UTF-8 and back: surrogate pairs, unpaired surrogates kept in
// their three-byte form, invalid UTF-8 replaced, and every short sequence of
// boundary units through both directions. The same tests run under Wine,
// beside the system calls that use the conversion.
#include "utf16.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "utf8.h"

namespace velmora {
namespace {

struct Utf16Case {
  const char* what;
  std::u16string units;
  std::string bytes;
  // The units converted, when only the start of `units` is the view.
  std::size_t view = std::u16string::npos;
};

TEST(Utf16ToUtf8, PairsJoinAndLoneSurrogatesKeepTheirForm) {
  const Utf16Case cases[] = {
      {.what = "empty", .units = u"", .bytes = ""},
      {.what = "one to three bytes", .units = u"a\u00e9\u20ac", .bytes = "a\xC3\xA9\xE2\x82\xAC"},
      {.what = "a pair", .units = {0xD83D, 0xDE00}, .bytes = "\xF0\x9F\x98\x80"},
      {.what = "the last pair", .units = {0xDBFF, 0xDFFF}, .bytes = "\xF4\x8F\xBF\xBF"},
      {.what = "lone high at the end", .units = {u'a', 0xD800}, .bytes = "a\xED\xA0\x80"},
      {.what = "lone low at the start", .units = {0xDC00, u'b'}, .bytes = "\xED\xB0\x80\x62"},
      {.what = "a pair reversed", .units = {0xDE00, 0xD83D}, .bytes = "\xED\xB8\x80\xED\xA0\xBD"},
      {.what = "two highs, then a low: the second high pairs",
       .units = {0xD800, 0xD800, 0xDC00},
       .bytes = "\xED\xA0\x80\xF0\x90\x80\x80"},
      {.what = "a NUL unit", .units = std::u16string(1, u'\0'), .bytes = std::string(1, '\0')},
      // The low surrogate after the view is not the view's.
      {.what = "a high at the end of a view, a low after it",
       .units = {u'a', 0xD83D, 0xDE00},
       .bytes = "a\xED\xA0\xBD",
       .view = 2},
  };
  for (const Utf16Case& c : cases)
    EXPECT_EQ(utf16_to_utf8(std::u16string_view(c.units).substr(0, c.view)), c.bytes) << c.what;
}

TEST(Utf8ToUtf16, SurrogateFormsComeBackAndInvalidBytesAreReplaced) {
  const Utf16Case cases[] = {
      {.what = "one to four bytes",
       .units = {u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00},
       .bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {.what = "a lone high's form", .units = {0xD800, u'x'}, .bytes = "\xED\xA0\x80x"},
      {.what = "a lone low's form", .units = {0xDFFF}, .bytes = "\xED\xBF\xBF"},
      {.what = "a pair written as two forms",
       .units = {0xD83D, 0xDE00},
       .bytes = "\xED\xA0\xBD\xED\xB8\x80"},
      // As lossy_utf8 does: one U+FFFD for each maximal subpart.
      {.what = "a cut-off sequence", .units = {0xFFFD, u'x'}, .bytes = "\xE2\x82x"},
      {.what = "a stray continuation byte", .units = {u'x', 0xFFFD}, .bytes = "x\x80"},
      {.what = "an overlong form", .units = {0xFFFD, 0xFFFD}, .bytes = "\xC0\xAF"},
      {.what = "beyond U+10FFFF",
       .units = {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD},
       .bytes = "\xF4\x90\x80\x80"},
      {.what = "a byte no sequence starts with", .units = {0xFFFD}, .bytes = "\xFF"},
  };
  for (const Utf16Case& c : cases) EXPECT_EQ(utf8_to_utf16(c.bytes), c.units) << c.what;
}

// Units at the edges of each encoded length and of the surrogate ranges.
constexpr std::array<char16_t, 14> kBoundaryUnits = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF,
                                                     0x0800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00,
                                                     0xDFFF, 0xE000, 0xFFFD, 0xFFFF};

// Every sequence of one to three boundary units.
std::vector<std::u16string> boundary_sequences() {
  std::vector<std::u16string> all;
  for (char16_t a : kBoundaryUnits) {
    all.push_back({a});
    for (char16_t b : kBoundaryUnits) {
      all.push_back({a, b});
      for (char16_t c : kBoundaryUnits) all.push_back({a, b, c});
    }
  }
  return all;
}

bool has_unpaired_surrogate(const std::u16string& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      return true;
    }
  }
  return false;
}

// Nothing is lost on the way to UTF-8, and the UTF-8 is invalid exactly when
// a surrogate was unpaired (which the Windows layer relies on to refuse a
// system message).
TEST(Utf16RoundTrip, EveryShortSequenceOfBoundaryUnits) {
  for (const std::u16string& units : boundary_sequences()) {
    const std::string bytes = utf16_to_utf8(units);
    EXPECT_EQ(utf8_to_utf16(bytes), units) << testing::PrintToString(bytes);
    EXPECT_EQ(is_valid_utf8(bytes), !has_unpaired_surrogate(units))
        << testing::PrintToString(bytes);
  }
}

TEST(Utf16RoundTrip, ValidUtf8ComesBackByteForByte) {
  for (const std::string bytes : {"", "rom.ch8", "jeu-\xC3\xA9t\xC3\xA9",
                                  "\xE2\x82\xAC\xEF\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"})
    EXPECT_EQ(utf16_to_utf8(utf8_to_utf16(bytes)), bytes) << bytes;
}

}  // namespace
}  // namespace velmora
