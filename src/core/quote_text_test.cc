// How a text is shown quoted in a message: printable characters as they are,
// the quote and the backslash escaped, controls, format characters,
// separators, marks that extend a grapheme, unassigned and private-use code
// points as \u{...}, and invalid UTF-8 as U+FFFD.
#include "quote_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

struct QuoteCase {
  const char* name;
  std::string text;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class QuoteTextTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteTextTest, WritesTheQuotedForm) {
  EXPECT_EQ(quote_text(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteTextTest,
    testing::Values(
        QuoteCase{"Empty", "", R"("")"},
        QuoteCase{"PlainWithSpaceAndApostrophe", "It's a file.", R"("It's a file.")"},
        QuoteCase{"QuoteAndBackslash", R"(say "C:\dir\")", R"("say \"C:\\dir\\\"")"},
        QuoteCase{"ShortEscapes", std::string("\t\r\n\0.", 5), R"("\t\r\n\0.")"},
        QuoteCase{"OtherControls", "\x01\x1B\x7F\xC2\x85", R"("\u{1}\u{1b}\u{7f}\u{85}")"},
        // Format characters: soft hyphen, zero-width joiner, byte order mark.
        QuoteCase{"Format", "\xC2\xAD\xE2\x80\x8D\xEF\xBB\xBF", R"("\u{ad}\u{200d}\u{feff}")"},
        // No-break space, ideographic space; line and paragraph separators.
        QuoteCase{"Separators", "\xC2\xA0\xE3\x80\x80\xE2\x80\xA8\xE2\x80\xA9",
                  R"("\u{a0}\u{3000}\u{2028}\u{2029}")"},
        QuoteCase{"CombiningMark", "e\xCC\x81", R"("e\u{301}")"},
        QuoteCase{"EnclosingMark", "\xE2\x83\x9D", R"("\u{20dd}")"},
        // Grapheme_Extend beyond the nonspacing and enclosing marks: a Bengali
        // vowel sign (Mc) and a halfwidth katakana sound mark (Lm).
        QuoteCase{"OtherGraphemeExtend", "\xE0\xA6\xBE\xEF\xBE\x9E", R"("\u{9be}\u{ff9e}")"},
        // A spacing mark that does not extend a grapheme is shown as is.
        QuoteCase{"SpacingMarkShown", "\xE0\xA4\x83", "\"\xE0\xA4\x83\""},
        QuoteCase{"Unassigned", "\xCD\xB8\xF1\x80\x80\x80", R"("\u{378}\u{40000}")"},
        QuoteCase{"Noncharacters", "\xEF\xB7\x90\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
                  R"("\u{fdd0}\u{ffff}\u{10ffff}")"},
        QuoteCase{"PrivateUse", "\xEE\x80\x80\xF3\xB0\x80\x80", R"("\u{e000}\u{f0000}")"},
        // Letters, ideographs inside the database's ranges, symbols, emoji.
        QuoteCase{"Printable",
                  "\xC3\xA9\xD0\x96\xE4\xB8\xAD\xED\x95\x9C\xE2\x82\xAC\xF0\x9F\x98\x80",
                  "\"\xC3\xA9\xD0\x96\xE4\xB8\xAD\xED\x95\x9C\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        // Invalid bytes become U+FFFD, which is itself a printable symbol; an
        // encoded surrogate is three invalid bytes, not the character U+D800.
        QuoteCase{"InvalidUtf8",
                  "a\xFF"
                  "b\xC3",
                  "\"a\xEF\xBF\xBD"
                  "b\xEF\xBF\xBD\""},
        QuoteCase{"EncodedSurrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
