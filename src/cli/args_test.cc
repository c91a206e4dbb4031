// What the command line accepts: every well-formed spelling of the options
// and the value each gives; help and version ending the walk at once; and for
// each malformed line (a required argument missing, a value not possible, an
// unexpected argument, an unknown letter, a value missing or given to a flag,
// invalid UTF-8) the first problem, as the usage error that reports it.
#include "args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"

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

// The Options expected; a row leaves out what is as without its option.
struct OptionsCase {
  Args args;
  std::string file;
  Calculator calc;
  std::optional<std::string> var_name = std::nullopt;
  std::string folder = "main";
  std::optional<std::string> output = std::nullopt;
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

using C = Calculator;

const OptionsCase kWellFormedCases[] = {
    {.args = {"-c", "ti89", "rom.ch8"}, .file = "rom.ch8", .calc = C::Ti89},
    {.args = {"--calc=ti92p", "r"}, .file = "r", .calc = C::Ti92p},
    {.args = {"r", "--calc", "v200"}, .file = "r", .calc = C::V200},
    {.args = {"-cv200", "r"}, .file = "r", .calc = C::V200},
    {.args = {"-c=ti92p", "r"}, .file = "r", .calc = C::Ti92p},
    {.args = {"-o", "out", "-c", "ti89", "r", "-v", "name", "-f", "fld"},
     .file = "r",
     .calc = C::Ti89,
     .var_name = "name",
     .folder = "fld",
     .output = "out"},
    {.args = {"--var-name=a=b", "--folder", "x y", "--output=", "-c", "ti89", "r"},
     .file = "r",
     .calc = C::Ti89,
     .var_name = "a=b",
     .folder = "x y",
     .output = ""},
    // A later occurrence replaces the earlier value, a missing one too.
    {.args = {"-c", "ti89", "-c", "v200", "--folder", "a", "--folder", "b", "r"},
     .file = "r",
     .calc = C::V200,
     .folder = "b"},
    {.args = {"-c", "-c", "ti92p", "r"}, .file = "r", .calc = C::Ti92p},
    // Empty values are values.
    {.args = {"--folder=", "-v=", "-c", "ti89", ""},
     .file = "",
     .calc = C::Ti89,
     .var_name = "",
     .folder = ""},
    {.args = {"-c", "ti89", "--", "-odd.ch8"}, .file = "-odd.ch8", .calc = C::Ti89},
    {.args = {"-c", "ti89", "--", "--"}, .file = "--", .calc = C::Ti89},
    {.args = {"-c", "ti89", "-"}, .file = "-", .calc = C::Ti89},
    {.args = {"-o", "-", "-c", "ti89", "r"}, .file = "r", .calc = C::Ti89, .output = "-"},
    {.args = {"-c", "ti89", "r\xc3\xb4m.ch8", "-v", "\xc3\xa9t\xc3\xa9"},
     .file = "r\xc3\xb4m.ch8",
     .calc = C::Ti89,
     .var_name = "\xc3\xa9t\xc3\xa9"},
};

INSTANTIATE_TEST_SUITE_P(Forms, ArgsWellFormedTest, testing::ValuesIn(kWellFormedCases));

struct FlagCase {
  Args args;
  bool help;  // else version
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

const FlagCase kFlagCases[] = {
    {.args = {"-h"}, .help = true},
    {.args = {"--help"}, .help = true},
    {.args = {"-V"}, .help = false},
    {.args = {"--version"}, .help = false},
    {.args = {"-h=x"}, .help = true},
    {.args = {"-V=x"}, .help = false},
    {.args = {"-hc"}, .help = true},
    // An option without a value has nothing to convert.
    {.args = {"-c", "-h"}, .help = true},
    // Later arguments are never looked at.
    {.args = {"-c", "ti89", "-V", "--bogus", "a", "b", "\xff"}, .help = false},
    {.args = {"a.ch8", "--help", "b.ch8", "-c", "bad"}, .help = true},
};

INSTANTIATE_TEST_SUITE_P(Flags, ArgsFlagTest, testing::ValuesIn(kFlagCases));

const std::vector<std::string> kCalcValues(testing_support::CALC_VALUES.begin(),
                                           testing_support::CALC_VALUES.end());

// The UsageError expected; a row leaves out the fields that stay empty.
struct ErrorCase {
  Args args;
  UsageErrorKind kind;
  std::string argument = "";
  std::string value = "";
  std::optional<std::string> suggestion = std::nullopt;
  std::vector<std::string> missing = {};
  bool lists_calculators = false;  // the possible values are the calculators'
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
  EXPECT_EQ(e.possible_values, c.lists_calculators ? kCalcValues : std::vector<std::string>{});
  EXPECT_EQ(e.usage, c.usage);
}

using K = UsageErrorKind;
const std::string kFull = "USAGE:\n    velmora [OPTIONS] --calc <CALC> <FILE>";
const std::string kCalcFile = "USAGE:\n    velmora --calc <CALC> <FILE>";
const std::string kWithOutput = "USAGE:\n    velmora --calc <CALC> --output <OUTPUT> <FILE>";
const std::string kCalc = "--calc <CALC>";

const ErrorCase kRequiredMissingCases[] = {
    {.args = {}, .kind = K::RequiredMissing, .missing = {kCalc, "<FILE>"}, .usage = kFull},
    {.args = {"rom.ch8"}, .kind = K::RequiredMissing, .missing = {kCalc}, .usage = kCalcFile},
    {.args = {"-v", "x"},
     .kind = K::RequiredMissing,
     .missing = {kCalc, "<FILE>"},
     .usage = "USAGE:\n    velmora --calc <CALC> --var-name <VAR_NAME> <FILE>"},
    // The repeated -o is taken out by moving the last entry (folder)
    // into its place, then joins the end.
    {.args = {"-o", "a", "-v", "b", "-f", "c", "-o", "d"},
     .kind = K::RequiredMissing,
     .missing = {kCalc, "<FILE>"},
     .usage = "USAGE:\n    velmora --calc <CALC> --folder <FOLDER> --var-name <VAR_NAME> "
              "--output <OUTPUT> <FILE>"},
    // An option given without a value is present.
    {.args = {"-c", "-f", "x"},
     .kind = K::RequiredMissing,
     .missing = {"<FILE>"},
     .usage = "USAGE:\n    velmora --calc <CALC> --folder <FOLDER> <FILE>"},
    {.args = {"--", "-h"}, .kind = K::RequiredMissing, .missing = {kCalc}, .usage = kCalcFile},
};

INSTANTIATE_TEST_SUITE_P(Required, ArgsMalformedTest, testing::ValuesIn(kRequiredMissingCases));

const ErrorCase kNotPossibleCases[] = {
    {.args = {"-c", "ti92", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "ti92",
     .suggestion = "ti92p",
     .lists_calculators = true},
    {.args = {"-c", "ti", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "ti",
     .suggestion = "ti89",
     .lists_calculators = true},
    {.args = {"-c", "TI89", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "TI89",
     .lists_calculators = true},
    {.args = {"--calc=", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .lists_calculators = true},
    {.args = {"-ch"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "h",
     .lists_calculators = true},
    // Converted when the next option begins, before anything after it.
    {.args = {"-c", "nonsense", "-f", "x", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "nonsense",
     .lists_calculators = true},
    {.args = {"-c", "nonsense", "-h"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "nonsense",
     .lists_calculators = true},
    {.args = {"-c", "nonsense", "-c", "ti89", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "nonsense",
     .lists_calculators = true},
    {.args = {"-c", "nonsense", "rom.ch8"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "nonsense",
     .lists_calculators = true},
};

INSTANTIATE_TEST_SUITE_P(Values, ArgsMalformedTest, testing::ValuesIn(kNotPossibleCases));

const ErrorCase kUnexpectedCases[] = {
    {.args = {"--outpt", "x", "-c", "ti89", "rom.ch8"},
     .kind = K::UnexpectedArgument,
     .argument = "--outpt",
     .suggestion = "output",
     .usage = kWithOutput},
    {.args = {"--hlep"},
     .kind = K::UnexpectedArgument,
     .argument = "--hlep",
     .suggestion = "help",
     .usage = "USAGE:\n    velmora --calc <CALC> --help <FILE>"},
    {.args = {"--colour"}, .kind = K::UnexpectedArgument, .argument = "--colour", .usage = kFull},
    {.args = {"--bogus=1"}, .kind = K::UnexpectedArgument, .argument = "--bogus", .usage = kFull},
    {.args = {"--=x"}, .kind = K::UnexpectedArgument, .argument = "--", .usage = kFull},
    // The waiting collection is closed, its failure not reported, and
    // the option is then among the given arguments.
    {.args = {"-c", "nonsense", "--bogus"},
     .kind = K::UnexpectedArgument,
     .argument = "--bogus",
     .usage = kCalcFile},
    {.args = {"--calc=bad", "--bogus"},
     .kind = K::UnexpectedArgument,
     .argument = "--bogus",
     .usage = kCalcFile},
    {.args = {"rom.ch8", "--bogus"},
     .kind = K::UnexpectedArgument,
     .argument = "--bogus",
     .usage = kCalcFile},
    {.args = {"-o", "o", "-c", "bad", "--outptu"},
     .kind = K::UnexpectedArgument,
     .argument = "--outptu",
     .suggestion = "output",
     .usage = kWithOutput},
    {.args = {"-o", "o", "-x"}, .kind = K::UnexpectedArgument, .argument = "-x", .usage = kFull},
    {.args = {"-xc"}, .kind = K::UnexpectedArgument, .argument = "-x", .usage = kFull},
    {.args = {"-\xc3\xa9"}, .kind = K::UnexpectedArgument, .argument = "-\xc3\xa9", .usage = kFull},
    {.args = {"-=x"}, .kind = K::UnexpectedArgument, .argument = "-=", .usage = kFull},
    {.args = {"a.ch8", "b.ch8"},
     .kind = K::UnexpectedArgument,
     .argument = "b.ch8",
     .usage = kFull},
    {.args = {"a.ch8", "--", "-b"},
     .kind = K::UnexpectedArgument,
     .argument = "-b",
     .usage = kFull},
    {.args = {"a.ch8", "-"}, .kind = K::UnexpectedArgument, .argument = "-", .usage = kFull},
    // After "--" a value goes to the ROM path, never to a waiting option.
    {.args = {"rom.ch8", "-c", "--", "ti89"},
     .kind = K::UnexpectedArgument,
     .argument = "ti89",
     .usage = kFull},
    {.args = {"-c", "ti89", "a", "b", "-c", "bad", "\xff"},
     .kind = K::UnexpectedArgument,
     .argument = "b",
     .usage = kFull},
};

INSTANTIATE_TEST_SUITE_P(Unexpected, ArgsMalformedTest, testing::ValuesIn(kUnexpectedCases));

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

const ErrorCase kValueMissingCases[] = {
    {.args = {"rom.ch8", "-c"},
     .kind = K::ValueMissing,
     .argument = kCalc,
     .lists_calculators = true},
    // A trailing option waiting for its value wins over missing ones.
    {.args = {"-c"}, .kind = K::ValueMissing, .argument = kCalc, .lists_calculators = true},
    {.args = {"-c", "--"}, .kind = K::ValueMissing, .argument = kCalc, .lists_calculators = true},
    {.args = {"-f", "--"}, .kind = K::ValueMissing, .argument = "--folder <FOLDER>"},
    {.args = {"rom.ch8", "-f"}, .kind = K::ValueMissing, .argument = "--folder <FOLDER>"},
    {.args = {"-c", "ti89", "-c"},
     .kind = K::ValueMissing,
     .argument = kCalc,
     .lists_calculators = true},
    {.args = {"-c", "-f", "x", "rom.ch8"},
     .kind = K::ValueMissing,
     .argument = kCalc,
     .lists_calculators = true},
    {.args = {"-c", "--", "rom.ch8"},
     .kind = K::ValueMissing,
     .argument = kCalc,
     .lists_calculators = true},
    // A folder given without a value does not fall back to "main".
    {.args = {"-f", "-c", "ti89", "rom.ch8"},
     .kind = K::ValueMissing,
     .argument = "--folder <FOLDER>"},
    // The first in the given-arguments list: the repeated -o moved the
    // folder entry to the front.
    {.args = {"-o", "-v", "-f", "-o", "y", "-c", "ti89", "rom.ch8"},
     .kind = K::ValueMissing,
     .argument = "--folder <FOLDER>"},
};

INSTANTIATE_TEST_SUITE_P(Missing, ArgsMalformedTest, testing::ValuesIn(kValueMissingCases));

const ErrorCase kValueOnFlagCases[] = {
    {.args = {"--help="},
     .kind = K::ValueOnFlag,
     .argument = "--help",
     .usage = "velmora [OPTIONS] --calc <CALC> <FILE>"},
    {.args = {"-c", "nonsense", "--help=x", "--bogus"},
     .kind = K::ValueOnFlag,
     .argument = "--help",
     .value = "x",
     .usage = "velmora [OPTIONS] --calc <CALC> <FILE>"},
    // The list is read before the waiting collection of -c closes.
    {.args = {"-o", "out", "-c", "ti89", "--version=1"},
     .kind = K::ValueOnFlag,
     .argument = "--version",
     .value = "1",
     .usage = "velmora --calc <CALC> --output <OUTPUT> <FILE>"},
    {.args = {"-o", "out", "--version=1"},
     .kind = K::ValueOnFlag,
     .argument = "--version",
     .value = "1",
     .usage = "velmora [OPTIONS] --calc <CALC> <FILE>"},
    // file and calc are left out of the list.
    {.args = {"rom.ch8", "-c", "ti89", "-f", "x", "--help=="},
     .kind = K::ValueOnFlag,
     .argument = "--help",
     .value = "=",
     .usage = "velmora [OPTIONS] --calc <CALC> <FILE>"},
};

INSTANTIATE_TEST_SUITE_P(OnFlag, ArgsMalformedTest, testing::ValuesIn(kValueOnFlagCases));

// Invalid UTF-8: reported by the argument that carries it, shown with U+FFFD.
const ErrorCase kNotUnicodeCases[] = {
    {.args = {"-c", "ti89", "r\xff.ch8"},
     .kind = K::ArgumentNotUnicode,
     .argument = "<FILE>",
     .usage = kFull},
    {.args = {"-c", "ti89", "r", "-v", "\xff"},
     .kind = K::ArgumentNotUnicode,
     .argument = "--var-name <VAR_NAME>",
     .usage = kFull},
    {.args = {"--folder=\xff", "-c", "ti89", "r"},
     .kind = K::ArgumentNotUnicode,
     .argument = "--folder <FOLDER>",
     .usage = kFull},
    {.args = {"-c", "ti89", "r", "-o\xff"},
     .kind = K::ArgumentNotUnicode,
     .argument = "--output <OUTPUT>",
     .usage = kFull},
    {.args = {"-c", "t\xff", "r"},
     .kind = K::ValueNotPossible,
     .argument = kCalc,
     .value = "t\xef\xbf\xbd",
     .lists_calculators = true},
    {.args = {"r", "\xff"},
     .kind = K::UnexpectedArgument,
     .argument = "\xef\xbf\xbd",
     .usage = kFull},
    {.args = {"-\xff"
              "c"},
     .kind = K::UnexpectedArgument,
     .argument = "-\xef\xbf\xbd",
     .usage = kFull},
    {.args = {"--hl\xffp"},
     .kind = K::UnexpectedArgument,
     .argument = "--hl\xef\xbf\xbdp",
     .suggestion = "help",
     .usage = "USAGE:\n    velmora --calc <CALC> --help <FILE>"},
    {.args = {"--help=\xff"},
     .kind = K::ValueOnFlag,
     .argument = "--help",
     .value = "\xef\xbf\xbd",
     .usage = "velmora [OPTIONS] --calc <CALC> <FILE>"},
    // A failed conversion is not what an unknown option reports.
    {.args = {"-v", "\xff", "--bogus"},
     .kind = K::UnexpectedArgument,
     .argument = "--bogus",
     .usage = "USAGE:\n    velmora --calc <CALC> --var-name <VAR_NAME> <FILE>"},
};

INSTANTIATE_TEST_SUITE_P(NotUnicode, ArgsMalformedTest, testing::ValuesIn(kNotUnicodeCases));

}  // namespace
}  // namespace velmora::cli
