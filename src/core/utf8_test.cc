// UTF-8 both ways: the encoding of each length's edge code points, every
// scalar value round-tripping, and validation and lossy decoding, each
// invalid subpart one U+FFFD as the Unicode Standard replaces it.
#include "utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

std::string encode(const std::u32string& code_points) {
  std::string out;
  for (char32_t c : code_points) append_utf8(out, c);
  return out;
}

struct AppendCase {
  char32_t code_point;
  std::string bytes;
};

void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << "U+" << std::hex << static_cast<unsigned>(c.code_point);
}

class AppendUtf8Test : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendUtf8Test, WritesTheEncoding) {
  std::string out = "x";
  append_utf8(out, GetParam().code_point);
  EXPECT_EQ(out, "x" + GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    LengthBoundaries, AppendUtf8Test,
    testing::Values(AppendCase{0x00, std::string(1, '\0')}, AppendCase{0x7F, "\x7F"},
                    AppendCase{0x80, "\xC2\x80"}, AppendCase{0x7FF, "\xDF\xBF"},
                    AppendCase{0x800, "\xE0\xA0\x80"}, AppendCase{0xFFFF, "\xEF\xBF\xBF"},
                    AppendCase{0x10000, "\xF0\x90\x80\x80"},
                    AppendCase{0x10FFFF, "\xF4\x8F\xBF\xBF"},
                    // The generalised form an unpaired surrogate of a Windows
                    // command line turns into.
                    AppendCase{0xD800, "\xED\xA0\x80"}, AppendCase{0x110000, "\xEF\xBF\xBD"}));

TEST(Utf8Test, EveryScalarValueRoundTrips) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    append_utf8(bytes, c);
    ASSERT_TRUE(is_valid_utf8(bytes)) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(decode_utf8(bytes), std::u32string(1, c)) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(lossy_utf8(bytes), bytes) << std::hex << static_cast<unsigned>(c);
  }
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string code_points;  // of the lossy decoding
  bool valid;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, ValidatesAndDecodesLossily) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
  EXPECT_EQ(decode_utf8(c.bytes), c.code_points);
  EXPECT_EQ(lossy_utf8(c.bytes), encode(c.code_points));
}

constexpr char32_t R = 0xFFFD;

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8Test,
    testing::Values(
        DecodeCase{"Empty", "", U"", true},
        DecodeCase{"Mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600",
                   true},
        DecodeCase{"EmbeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
        DecodeCase{"ReplacementCharacterItselfIsValid", "\xEF\xBF\xBD", {R}, true},
        DecodeCase{"LastBeforeSurrogates", "\xED\x9F\xBF", U"\uD7FF", true},
        DecodeCase{"FirstAfterSurrogates", "\xEE\x80\x80", U"\uE000", true},
        DecodeCase{"LoneContinuationBytes", "\x80\xBF", {R, R}, false},
        DecodeCase{"BytesThatNeverStartACharacter", "\xC0\xC1\xF5\xFF", {R, R, R, R}, false},
        // Overlong forms: the second byte is out of range for the lead, so
        // every byte is its own subpart.
        DecodeCase{"OverlongTwoBytes", "\xC0\xAF", {R, R}, false},
        DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}, false},
        DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}, false},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", {R, R, R}, false},
        // ED takes 80..9F after it: a byte below, even one that is ASCII, ends it.
        DecodeCase{"BelowTheSecondByteAfterED", "a\xED\x7F\x80", U"a\uFFFD\x7F\uFFFD", false},
        DecodeCase{"EncodedSurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}, false},
        DecodeCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", {R, R, R, R}, false},
        // A truncated sequence is one subpart; the byte that broke it starts
        // the next character.
        DecodeCase{"TruncatedAtEnd", "a\xE2\x82", U"a\uFFFD", false},
        DecodeCase{"TruncatedFourBytes", "\xF0\x9F\x98", {R}, false},
        DecodeCase{"TruncatedBeforeAscii", "\xE2\x82z", U"\uFFFDz", false},
        DecodeCase{"TruncatedBeforeAnotherLead", "\xC3\xC3\xA9", U"\uFFFD\u00E9", false},
        // The example of the Unicode Standard, chapter 3, table 3-8.
        DecodeCase{"UnicodeStandardExample",
                   "a\xF1\x80\x80\xE1\x80\xC2"
                   "b\x80"
                   "c\x80\xBF"
                   "d",
                   U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", false}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
