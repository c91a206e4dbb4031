#include "cli/args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

using Args = std::vector<std::string>;

ParseOutcome walk(const Args& args) { return parse_arguments(args, "velmora"); }

// The arguments quoted, bytes outside printable ASCII as \xNN, so that test
// names stay readable.
std::string describe(const Args& args) {
  if (args.empty()) return "(no arguments)";
  std::string out;
  for (const std::string& a : args) {
    if (!out.empty()) out += ' ';
    out += '\'';
    for (unsigned char c : a) {
      if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        continue;
      }
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
    out += '\'';
  }
  return out;
}

struct OptionsCase {
  Args args;
  std::string file;
  Calculator calc;
  std::optional<std::string> var_name;
  std::string folder;
  std::optional<std::string> output;
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << describe(c.args); }

class ArgsWellFormedTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(ArgsWellFormedTest, YieldsOptions) {
  const OptionsCase& c = GetParam();
  ParseOutcome outcome = walk(c.args);
  ASSERT_TRUE(std::holds_alternative<Options>(outcome)) << describe(c.args);
  const Options& o = std::get<Options>(outcome);
  EXPECT_EQ(o.file, c.file);
  EXPECT_EQ(o.calc, c.calc);
  EXPECT_EQ(o.var_name, c.var_name);
  EXPECT_EQ(o.folder, c.folder);
  EXPECT_EQ(o.output, c.output);
}

const std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Forms, ArgsWellFormedTest,
    testing::Values(
        OptionsCase{{"-c", "ti89", "rom.ch8"}, "rom.ch8", Calculator::Ti89, none, "main", none},
        OptionsCase{{"--calc=ti92p", "r"}, "r", Calculator::Ti92p, none, "main", none},
        OptionsCase{{"r", "--calc", "v200"}, "r", Calculator::V200, none, "main", none},
        OptionsCase{{"-cv200", "r"}, "r", Calculator::V200, none, "main", none},
        OptionsCase{{"-c=ti92p", "r"}, "r", Calculator::Ti92p, none, "main", none},
        OptionsCase{{"-o", "out", "-c", "ti89", "r", "-v", "name", "-f", "fld"},
                    "r",
                    Calculator::Ti89,
                    "name",
                    "fld",
                    "out"},
        OptionsCase{{"--var-name=a=b", "--folder", "x y", "--output=", "-c", "ti89", "r"},
                    "r",
                    Calculator::Ti89,
                    "a=b",
                    "x y",
                    ""},
        // A later occurrence replaces the earlier value, a missing one too.
        OptionsCase{{"-c", "ti89", "-c", "v200", "--folder", "a", "--folder", "b", "r"},
                    "r",
                    Calculator::V200,
                    none,
                    "b",
                    none},
        OptionsCase{{"-c", "-c", "ti92p", "r"}, "r", Calculator::Ti92p, none, "main", none},
        // Empty values are values.
        OptionsCase{{"--folder=", "-v=", "-c", "ti89", ""}, "", Calculator::Ti89, "", "", none},
        OptionsCase{
            {"-c", "ti89", "--", "-odd.ch8"}, "-odd.ch8", Calculator::Ti89, none, "main", none},
        OptionsCase{{"-c", "ti89", "--", "--"}, "--", Calculator::Ti89, none, "main", none},
        OptionsCase{{"-c", "ti89", "-"}, "-", Calculator::Ti89, none, "main", none},
        OptionsCase{{"-o", "-", "-c", "ti89", "r"}, "r", Calculator::Ti89, none, "main", "-"},
        OptionsCase{{"-c", "ti89", "r\xc3\xb4m.ch8", "-v", "\xc3\xa9t\xc3\xa9"},
                    "r\xc3\xb4m.ch8",
                    Calculator::Ti89,
                    "\xc3\xa9t\xc3\xa9",
                    "main",
                    none}));

struct FlagCase {
  Args args;
  bool help;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << describe(c.args); }

class ArgsFlagTest : public testing::TestWithParam<FlagCase> {};

TEST_P(ArgsFlagTest, EndsTheWalkAtOnce) {
  const FlagCase& c = GetParam();
  ParseOutcome outcome = walk(c.args);
  if (c.help)
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(outcome)) << describe(c.args);
  else
    EXPECT_TRUE(std::holds_alternative<VersionRequest>(outcome)) << describe(c.args);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ArgsFlagTest,
    testing::Values(FlagCase{{"-h"}, true}, FlagCase{{"--help"}, true}, FlagCase{{"-V"}, false},
                    FlagCase{{"--version"}, false}, FlagCase{{"-h=x"}, true},
                    FlagCase{{"-V=x"}, false}, FlagCase{{"-hc"}, true},
                    // An option without a value has nothing to convert.
                    FlagCase{{"-c", "-h"}, true},
                    // Later arguments are never looked at.
                    FlagCase{{"-c", "ti89", "-V", "--bogus", "a", "b", "\xff"}, false},
                    FlagCase{{"a.ch8", "--help", "b.ch8", "-c", "bad"}, true}));

struct ErrorCase {
  Args args;
  UsageErrorKind kind;
  std::string argument;
  std::string value = "";
  std::optional<std::string> suggestion = std::nullopt;
  std::vector<std::string> missing = {};
  bool possible_values = false;
  std::optional<std::string> usage = std::nullopt;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << describe(c.args); }

class ArgsMalformedTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ArgsMalformedTest, ReportsTheFirstProblem) {
  const ErrorCase& c = GetParam();
  ParseOutcome outcome = walk(c.args);
  ASSERT_TRUE(std::holds_alternative<UsageError>(outcome)) << describe(c.args);
  const UsageError& e = std::get<UsageError>(outcome);
  EXPECT_EQ(e.kind, c.kind);
  EXPECT_EQ(e.argument, c.argument);
  EXPECT_EQ(e.value, c.value);
  EXPECT_EQ(e.suggestion, c.suggestion);
  EXPECT_EQ(e.missing, c.missing);
  const std::vector<std::string> calcs = {"ti89", "ti92p", "v200"};
  EXPECT_EQ(e.possible_values, c.possible_values ? calcs : std::vector<std::string>{});
  EXPECT_EQ(e.usage, c.usage);
}

using K = UsageErrorKind;
const std::string kFull = "USAGE:\n    velmora [OPTIONS] --calc <CALC> <FILE>";
const std::string kCalcFile = "USAGE:\n    velmora --calc <CALC> <FILE>";
const std::string kWithOutput = "USAGE:\n    velmora --calc <CALC> --output <OUTPUT> <FILE>";
const std::string kCalc = "--calc <CALC>";

INSTANTIATE_TEST_SUITE_P(
    Required, ArgsMalformedTest,
    testing::Values(
        ErrorCase{{}, K::RequiredMissing, "", "", none, {kCalc, "<FILE>"}, false, kFull},
        ErrorCase{{"rom.ch8"}, K::RequiredMissing, "", "", none, {kCalc}, false, kCalcFile},
        ErrorCase{{"-v", "x"},
                  K::RequiredMissing,
                  "",
                  "",
                  none,
                  {kCalc, "<FILE>"},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --var-name <VAR_NAME> <FILE>"},
        // The repeated -o is taken out by moving the last entry (folder)
        // into its place, then joins the end.
        ErrorCase{{"-o", "a", "-v", "b", "-f", "c", "-o", "d"},
                  K::RequiredMissing,
                  "",
                  "",
                  none,
                  {kCalc, "<FILE>"},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --folder <FOLDER> --var-name <VAR_NAME> "
                  "--output <OUTPUT> <FILE>"},
        // An option given without a value is present.
        ErrorCase{{"-c", "-f", "x"},
                  K::RequiredMissing,
                  "",
                  "",
                  none,
                  {"<FILE>"},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --folder <FOLDER> <FILE>"},
        ErrorCase{{"--", "-h"}, K::RequiredMissing, "", "", none, {kCalc}, false, kCalcFile}));

INSTANTIATE_TEST_SUITE_P(
    Values, ArgsMalformedTest,
    testing::Values(
        ErrorCase{{"-c", "ti92", "rom.ch8"}, K::ValueNotPossible, kCalc, "ti92", "ti92p", {}, true},
        ErrorCase{{"-c", "ti", "rom.ch8"}, K::ValueNotPossible, kCalc, "ti", "ti89", {}, true},
        ErrorCase{{"-c", "TI89", "rom.ch8"}, K::ValueNotPossible, kCalc, "TI89", none, {}, true},
        ErrorCase{{"--calc=", "rom.ch8"}, K::ValueNotPossible, kCalc, "", none, {}, true},
        ErrorCase{{"-ch"}, K::ValueNotPossible, kCalc, "h", none, {}, true},
        // Converted when the next option begins, before anything after it.
        ErrorCase{{"-c", "nonsense", "-f", "x", "rom.ch8"},
                  K::ValueNotPossible,
                  kCalc,
                  "nonsense",
                  none,
                  {},
                  true},
        ErrorCase{{"-c", "nonsense", "-h"}, K::ValueNotPossible, kCalc, "nonsense", none, {}, true},
        ErrorCase{{"-c", "nonsense", "-c", "ti89", "rom.ch8"},
                  K::ValueNotPossible,
                  kCalc,
                  "nonsense",
                  none,
                  {},
                  true},
        ErrorCase{{"-c", "nonsense", "rom.ch8"},
                  K::ValueNotPossible,
                  kCalc,
                  "nonsense",
                  none,
                  {},
                  true}));

INSTANTIATE_TEST_SUITE_P(
    Unexpected, ArgsMalformedTest,
    testing::Values(
        ErrorCase{{"--outpt", "x", "-c", "ti89", "rom.ch8"},
                  K::UnexpectedArgument,
                  "--outpt",
                  "",
                  "output",
                  {},
                  false,
                  kWithOutput},
        ErrorCase{{"--hlep"},
                  K::UnexpectedArgument,
                  "--hlep",
                  "",
                  "help",
                  {},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --help <FILE>"},
        ErrorCase{{"--colour"}, K::UnexpectedArgument, "--colour", "", none, {}, false, kFull},
        ErrorCase{{"--bogus=1"}, K::UnexpectedArgument, "--bogus", "", none, {}, false, kFull},
        ErrorCase{{"--=x"}, K::UnexpectedArgument, "--", "", none, {}, false, kFull},
        // The waiting collection is closed, its failure not reported, and
        // the option is then among the given arguments.
        ErrorCase{{"-c", "nonsense", "--bogus"},
                  K::UnexpectedArgument,
                  "--bogus",
                  "",
                  none,
                  {},
                  false,
                  kCalcFile},
        ErrorCase{{"--calc=bad", "--bogus"},
                  K::UnexpectedArgument,
                  "--bogus",
                  "",
                  none,
                  {},
                  false,
                  kCalcFile},
        ErrorCase{{"rom.ch8", "--bogus"},
                  K::UnexpectedArgument,
                  "--bogus",
                  "",
                  none,
                  {},
                  false,
                  kCalcFile},
        ErrorCase{{"-o", "o", "-c", "bad", "--outptu"},
                  K::UnexpectedArgument,
                  "--outptu",
                  "",
                  "output",
                  {},
                  false,
                  kWithOutput},
        ErrorCase{{"-o", "o", "-x"}, K::UnexpectedArgument, "-x", "", none, {}, false, kFull},
        ErrorCase{{"-xc"}, K::UnexpectedArgument, "-x", "", none, {}, false, kFull},
        ErrorCase{{"-\xc3\xa9"}, K::UnexpectedArgument, "-\xc3\xa9", "", none, {}, false, kFull},
        ErrorCase{{"-=x"}, K::UnexpectedArgument, "-=", "", none, {}, false, kFull},
        ErrorCase{{"a.ch8", "b.ch8"}, K::UnexpectedArgument, "b.ch8", "", none, {}, false, kFull},
        ErrorCase{{"a.ch8", "--", "-b"}, K::UnexpectedArgument, "-b", "", none, {}, false, kFull},
        ErrorCase{{"a.ch8", "-"}, K::UnexpectedArgument, "-", "", none, {}, false, kFull},
        // After "--" a value goes to the ROM path, never to a waiting option.
        ErrorCase{{"rom.ch8", "-c", "--", "ti89"},
                  K::UnexpectedArgument,
                  "ti89",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{{"-c", "ti89", "a", "b", "-c", "bad", "\xff"},
                  K::UnexpectedArgument,
                  "b",
                  "",
                  none,
                  {},
                  false,
                  kFull}));

// Only the options' letters are claimed: the positional FILE has none, so
// "-" and any other byte, a control byte included, is an unknown option.
TEST(ArgsShortLetters, EveryUnclaimedByteIsAnUnknownOption) {
  const std::string claimed = "cfhoVv";
  for (int byte = 1; byte < 256; ++byte) {
    const char letter = static_cast<char>(byte);
    if (letter == '-' || claimed.find(letter) != std::string::npos) continue;
    const Args args = {std::string{'-', letter}};
    ParseOutcome outcome = walk(args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(outcome)) << describe(args);
    const UsageError& e = std::get<UsageError>(outcome);
    EXPECT_EQ(e.kind, K::UnexpectedArgument) << describe(args);
    EXPECT_EQ(e.argument, byte < 0x80 ? args[0] : "-\xef\xbf\xbd") << describe(args);
    EXPECT_EQ(e.usage, kFull) << describe(args);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Missing, ArgsMalformedTest,
    testing::Values(
        ErrorCase{{"rom.ch8", "-c"}, K::ValueMissing, kCalc, "", none, {}, true},
        // A trailing option waiting for its value wins over missing ones.
        ErrorCase{{"-c"}, K::ValueMissing, kCalc, "", none, {}, true},
        ErrorCase{{"-c", "--"}, K::ValueMissing, kCalc, "", none, {}, true},
        ErrorCase{{"-f", "--"}, K::ValueMissing, "--folder <FOLDER>"},
        ErrorCase{{"rom.ch8", "-f"}, K::ValueMissing, "--folder <FOLDER>"},
        ErrorCase{{"-c", "ti89", "-c"}, K::ValueMissing, kCalc, "", none, {}, true},
        ErrorCase{{"-c", "-f", "x", "rom.ch8"}, K::ValueMissing, kCalc, "", none, {}, true},
        ErrorCase{{"-c", "--", "rom.ch8"}, K::ValueMissing, kCalc, "", none, {}, true},
        // A folder given without a value does not fall back to "main".
        ErrorCase{{"-f", "-c", "ti89", "rom.ch8"}, K::ValueMissing, "--folder <FOLDER>"},
        // The first in the given-arguments list: the repeated -o moved the
        // folder entry to the front.
        ErrorCase{{"-o", "-v", "-f", "-o", "y", "-c", "ti89", "rom.ch8"},
                  K::ValueMissing,
                  "--folder <FOLDER>"}));

INSTANTIATE_TEST_SUITE_P(
    OnFlag, ArgsMalformedTest,
    testing::Values(ErrorCase{{"--help="},
                              K::ValueOnFlag,
                              "--help",
                              "",
                              none,
                              {},
                              false,
                              "velmora [OPTIONS] --calc <CALC> <FILE>"},
                    ErrorCase{{"-c", "nonsense", "--help=x", "--bogus"},
                              K::ValueOnFlag,
                              "--help",
                              "x",
                              none,
                              {},
                              false,
                              "velmora [OPTIONS] --calc <CALC> <FILE>"},
                    // The list is read before the waiting collection of -c closes.
                    ErrorCase{{"-o", "out", "-c", "ti89", "--version=1"},
                              K::ValueOnFlag,
                              "--version",
                              "1",
                              none,
                              {},
                              false,
                              "velmora --calc <CALC> --output <OUTPUT> <FILE>"},
                    ErrorCase{{"-o", "out", "--version=1"},
                              K::ValueOnFlag,
                              "--version",
                              "1",
                              none,
                              {},
                              false,
                              "velmora [OPTIONS] --calc <CALC> <FILE>"},
                    // file and calc are left out of the list.
                    ErrorCase{{"rom.ch8", "-c", "ti89", "-f", "x", "--help=="},
                              K::ValueOnFlag,
                              "--help",
                              "=",
                              none,
                              {},
                              false,
                              "velmora [OPTIONS] --calc <CALC> <FILE>"}));

// Invalid UTF-8: reported by the argument that carries it, shown with U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    NotUnicode, ArgsMalformedTest,
    testing::Values(
        ErrorCase{{"-c", "ti89", "r\xff.ch8"},
                  K::ArgumentNotUnicode,
                  "<FILE>",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{{"-c", "ti89", "r", "-v", "\xff"},
                  K::ArgumentNotUnicode,
                  "--var-name <VAR_NAME>",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{{"--folder=\xff", "-c", "ti89", "r"},
                  K::ArgumentNotUnicode,
                  "--folder <FOLDER>",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{{"-c", "ti89", "r", "-o\xff"},
                  K::ArgumentNotUnicode,
                  "--output <OUTPUT>",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{
            {"-c", "t\xff", "r"}, K::ValueNotPossible, kCalc, "t\xef\xbf\xbd", none, {}, true},
        ErrorCase{{"r", "\xff"}, K::UnexpectedArgument, "\xef\xbf\xbd", "", none, {}, false, kFull},
        ErrorCase{{"-\xff"
                   "c"},
                  K::UnexpectedArgument,
                  "-\xef\xbf\xbd",
                  "",
                  none,
                  {},
                  false,
                  kFull},
        ErrorCase{{"--hl\xffp"},
                  K::UnexpectedArgument,
                  "--hl\xef\xbf\xbdp",
                  "",
                  "help",
                  {},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --help <FILE>"},
        ErrorCase{{"--help=\xff"},
                  K::ValueOnFlag,
                  "--help",
                  "\xef\xbf\xbd",
                  none,
                  {},
                  false,
                  "velmora [OPTIONS] --calc <CALC> <FILE>"},
        // A failed conversion is not what an unknown option reports.
        ErrorCase{{"-v", "\xff", "--bogus"},
                  K::UnexpectedArgument,
                  "--bogus",
                  "",
                  none,
                  {},
                  false,
                  "USAGE:\n    velmora --calc <CALC> --var-name <VAR_NAME> <FILE>"}));

}  // namespace
}  // namespace velmora::cli
