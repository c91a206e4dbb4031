// How each kind of usage error reads: the words, the tip and the usage line,
// cut into pieces whose style (good, warning, error) colour shows.
#include "usage_error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixtures.h"

namespace velmora::cli {
namespace {

// Each piece, "|"-separated, styled ones as [g:...], [w:...], [e:...]: with
// colour on, every piece boundary shows in the bytes written.
std::string pieces(const StyledText& text) {
  std::string out;
  for (const StyledPiece& p : text.pieces) {
    // The bar depends on what has been written so far, not on an index, so an empty plain piece at
    // the very start would leave no trace. Reports open with the styled "error:", so each later
    // piece gets its bar.
    if (!out.empty()) out += "|";
    switch (p.style) {
      case TextStyle::Plain:
        out += p.text;
        // Continues the for loop, not the switch, so plain text skips the closing bracket added
        // below. The styled cases break out of the switch and reach it.
        continue;
      case TextStyle::Good:
        out += "[g:";
        break;
      case TextStyle::Warning:
        out += "[w:";
        break;
      case TextStyle::Error:
        out += "[e:";
        break;
    }
    // The text goes in unescaped, so a case's texts must hold no "|" of their own, or a boundary
    // could not be told from content.
    out += p.text;
    out += "]";
  }
  return out;
}

// Ends in a bar because the message starts a new piece after the lone space; a case's text follows
// directly.
const std::string kStart = "[e:error:]| |";
// Opens with the bar that closes whatever piece came before, so a case must not end its own text
// with one.
const std::string kEnd = "|\n\nFor more information try |[g:--help]|\n";
// Has a bar in front but none behind, so either kEnd or a further "|" piece can follow. The values
// stand unquoted, as none holds white space, and in the order of CALC_VALUES.
const std::string kPossible = "|\n\t[possible values: |[g:ti89]|, |[g:ti92p]|, |[g:v200]|]";
const std::string kUsage = "USAGE:\n    velmora [OPTIONS] --calc <CALC> <FILE>";
const std::vector<std::string> kCalcs(testing_support::CALC_VALUES.begin(),
                                      testing_support::CALC_VALUES.end());

struct RenderCase {
  // Also becomes the last part of the test's name, so it must be unique here and use only letters,
  // digits and underscores.
  const char* name;
  // The cases fill this by position: kind, argument, value, possible values, suggestion, missing,
  // usage. Reordering the fields of UsageError would shift them; {} for an optional means absent.
  UsageError error;
  std::string pieces;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RenderCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class UsageErrorRenderTest : public testing::TestWithParam<RenderCase> {};

TEST_P(UsageErrorRenderTest, CutsTheReportIntoStyledPieces) {
  StyledText text = render_usage_error(GetParam().error);
  // Checked on its own, as pieces() does not show the stream.
  EXPECT_EQ(text.stream, os::StdStream::Error);
  EXPECT_EQ(pieces(text), GetParam().pieces);
}

using K = UsageErrorKind;

// Each kind has at least one case, and a new kind needs its own. An empty value still makes a
// piece, "[w:]" in ValueOnFlag, and the "<FILE>" given to NotUnicode appears only through the
// usage line, since that message names no argument.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UsageErrorRenderTest,
    testing::Values(
        RenderCase{"RequiredMissing",
                   {K::RequiredMissing,
                    "",
                    "",
                    {},
                    {},
                    std::vector<std::string>{"--calc <CALC>", "<FILE>"},
                    kUsage},
                   kStart + "The following required arguments were not provided:|\n    |" +
                       "[g:--calc <CALC>]|\n    |[g:<FILE>]|\n\n|" + kUsage + kEnd},
        RenderCase{"UnexpectedWithSuggestion",
                   {K::UnexpectedArgument, "--outpt", "", {}, "output", {}, kUsage},
                   kStart + "Found argument '|[w:--outpt]|' which wasn't expected, or isn't " +
                       "valid in this context|\n\n\tDid you mean '|[g:--output]|'?|" +
                       "\n\n\tIf you tried to supply `--outpt` as a value rather than a flag, " +
                       "use `-- --outpt`|\n\n|" + kUsage + kEnd},
        // No tip for a text that cannot be mistaken for an option.
        RenderCase{"UnexpectedValue",
                   {K::UnexpectedArgument, "b.ch8", "", {}, {}, {}, kUsage},
                   kStart + "Found argument '|[w:b.ch8]|' which wasn't expected, or isn't " +
                       "valid in this context|\n\n|" + kUsage + kEnd},
        RenderCase{"NotPossibleWithSuggestion",
                   {K::ValueNotPossible, "--calc <CALC>", "ti92", kCalcs, "ti92p", {}, {}},
                   kStart + "\"ti92\"| isn't a valid value for '|[w:--calc <CALC>]|'" + kPossible +
                       "|\n\n\tDid you mean |[g:\"ti92p\"]|?" + kEnd},
        // Shown quoted: the empty value and control characters stay visible.
        RenderCase{
            "NotPossibleQuoted",
            {K::ValueNotPossible, "--calc <CALC>", "a\tb", kCalcs, {}, {}, {}},
            kStart + "\"a\\tb\"| isn't a valid value for '|[w:--calc <CALC>]|'" + kPossible + kEnd},
        RenderCase{"ValueMissingWithPossibleValues",
                   {K::ValueMissing, "--calc <CALC>", "", kCalcs, {}, {}, {}},
                   kStart + "The argument '|[w:--calc <CALC>]|' requires a value but none was " +
                       "supplied" + kPossible + kEnd},
        RenderCase{"ValueMissing",
                   {K::ValueMissing, "--folder <FOLDER>", "", {}, {}, {}, {}},
                   kStart + "The argument '|[w:--folder <FOLDER>]|' requires a value but none " +
                       "was supplied" + kEnd},
        RenderCase{"ValueOnFlag",
                   {K::ValueOnFlag, "--help", "", {}, {}, {}, "velmora [OPTIONS] <FILE>"},
                   kStart + "The value '|[w:]|' was provided to '|[w:--help]|' but it wasn't " +
                       "expecting any more values|\n\n|velmora [OPTIONS] <FILE>" + kEnd},
        RenderCase{
            "NotUnicode",
            {K::ArgumentNotUnicode, "<FILE>", "", {}, {}, {}, kUsage},
            kStart + "Invalid UTF-8 was detected in one or more arguments|\n\n|" + kUsage + kEnd}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::cli
