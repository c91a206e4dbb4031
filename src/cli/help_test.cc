// The help screen, version line and usage texts, character for character, and
// where the help screen is cut into styled pieces.
#include "cli/help.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velmora::cli {
namespace {

std::string author() { return std::string(velmora_command().author); }

// One "{s:text}" per piece (s: g good, w warning, nothing for plain), line
// feeds shown as "\n", so a wrong cut shows up as text.
std::string markup(const StyledText& text) {
  std::string out;
  for (const StyledPiece& piece : text.pieces) {
    out += '{';
    if (piece.style == TextStyle::Good) out += "g:";
    if (piece.style == TextStyle::Warning) out += "w:";
    if (piece.style == TextStyle::Error) out += "e:";
    for (char c : piece.text) {
      if (c == '\n')
        out += "\\n";
      else
        out += c;
    }
    out += '}';
  }
  return out;
}

TEST(HelpScreen, IsExact) {
  std::string expected = "velmora 1.0.0\n";
  expected += author();
  expected += R"(

USAGE:
    velmora [OPTIONS] --calc <CALC> <FILE>

ARGS:
    <FILE>    CHIP-8 ROM

OPTIONS:
    -c, --calc <CALC>            The target calculator [possible values: ti89, ti92p, v200]
    -f, --folder <FOLDER>        On-calculator folder, clipped to 8 characters [default: main]
    -h, --help                   Print help information
    -o, --output <OUTPUT>        The file to place output in (Optional)
    -v, --var-name <VAR_NAME>    On-calculator variable name, clipped to 8 characters (Optional)
    -V, --version                Print version information
)";
  StyledText help = format_help(velmora_command(), "velmora");
  EXPECT_EQ(help.plain(), expected);
  EXPECT_EQ(help.stream, os::StdStream::Output);
}

TEST(HelpScreen, IsCutIntoPiecesAtItsItems) {
  std::string expected = "{g:velmora}{ }{1.0.0}{\\n}{";
  expected += author();
  expected +=
      "}{\\n}"
      "{\\n}{w:USAGE:}{\\n}"
      "{    }{velmora [OPTIONS] --calc <CALC> <FILE>}{\\n}{\\n}"
      "{w:ARGS:}{\\n}"
      "{    }{g:<FILE>}{    }{CHIP-8 ROM}{\\n}"
      "{\\n}{w:OPTIONS:}{\\n}"
      "{    }{g:-c}{, }{g:--calc}{g: <CALC>}{            }"
      "{The target calculator [possible values: ti89, ti92p, v200]}{\\n}"
      "{    }{g:-f}{, }{g:--folder}{g: <FOLDER>}{        }"
      "{On-calculator folder, clipped to 8 characters [default: main]}{\\n}"
      "{    }{g:-h}{, }{g:--help}{                   }{Print help information}{\\n}"
      "{    }{g:-o}{, }{g:--output}{g: <OUTPUT>}{        }"
      "{The file to place output in (Optional)}{\\n}"
      "{    }{g:-v}{, }{g:--var-name}{g: <VAR_NAME>}{    }"
      "{On-calculator variable name, clipped to 8 characters (Optional)}{\\n}"
      "{    }{g:-V}{, }{g:--version}{                }{Print version information}{\\n}";
  EXPECT_EQ(markup(format_help(velmora_command(), "velmora")), expected);
}

TEST(HelpScreen, ProgramNameStartsTheUsageLineOnly) {
  std::string help = format_help(velmora_command(), "velmora.exe").plain();
  EXPECT_EQ(help.substr(0, help.find('\n')), "velmora 1.0.0");
  EXPECT_NE(help.find("\n    velmora.exe [OPTIONS] --calc <CALC> <FILE>\n"), std::string::npos);
}

TEST(HelpScreen, SpacesInTheProgramNameMakeTheFirstWord) {
  StyledText help = format_help(velmora_command(), "my tool.exe");
  EXPECT_EQ(help.pieces.front().text, "my-tool.exe");
  EXPECT_EQ(help.pieces.front().style, TextStyle::Good);
  std::string plain = help.plain();
  EXPECT_EQ(plain.substr(0, plain.find('\n')), "my-tool.exe 1.0.0");
  EXPECT_NE(plain.find("\n    my tool.exe [OPTIONS] --calc <CALC> <FILE>\n"), std::string::npos);
  EXPECT_EQ(markup(format_version(velmora_command(), "my tool.exe")), "{my-tool.exe 1.0.0\\n}");
}

TEST(VersionLine, IsOnePlainPiece) {
  StyledText version = format_version(velmora_command(), "velmora.exe");
  EXPECT_EQ(markup(version), "{velmora 1.0.0\\n}");
  EXPECT_EQ(version.stream, os::StdStream::Output);
}

TEST(Usage, FullAndContextForms) {
  using Ids = std::vector<std::string_view>;
  struct Case {
    std::optional<Ids> ids;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, "prog [OPTIONS] --calc <CALC> <FILE>"},
      {Ids{}, "prog --calc <CALC> <FILE>"},
      {Ids{"folder"}, "prog --calc <CALC> --folder <FOLDER> <FILE>"},
      // Listed options keep the list's order; required ones come first and
      // every form appears once.
      {Ids{"output", "calc", "var-name", "output"},
       "prog --calc <CALC> --output <OUTPUT> --var-name <VAR_NAME> <FILE>"},
      {Ids{"file", "help"}, "prog --calc <CALC> --help <FILE>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_usage(velmora_command(), "prog", c.ids), c.expected)
        << (c.ids ? c.ids->size() : 99);
}

TEST(DisplayForm, OfEachKindOfArgument) {
  const CommandSpec& command = velmora_command();
  EXPECT_EQ(display_form(command.argument("var-name")), "--var-name <VAR_NAME>");
  EXPECT_EQ(display_form(command.argument("help")), "--help");
  EXPECT_EQ(display_form(command.argument("file")), "<FILE>");
}

TEST(ProgramName, IsTheLastUsableComponent) {
  struct Case {
    std::string_view path;
    std::string_view separators;
    std::string_view expected;
  };
  const Case cases[] = {
      {"velmora", "/", "velmora"},
      {"/usr/local/bin/velmora", "/", "velmora"},
      {"./build/velmora-dev", "/", "velmora-dev"},
      {"tools/velmora/", "/", "velmora"},
      {"tools/velmora/./", "/", "velmora"},
      {"tools/..", "/", "cmd"},
      {"tools/../velmora", "/", "velmora"},
      {"", "/", "cmd"},
      {"/", "/", "cmd"},
      {".", "/", "cmd"},
      {"tools/bad\xff", "/", "cmd"},
      {"C:\\tools\\velmora.exe", "\\/", "velmora.exe"},
      {"C:/tools\\sub/velmora.exe", "\\/", "velmora.exe"},
      {"C:\\tools\\my tool.exe", "\\/", "my tool.exe"},
      // A backslash is an ordinary character where only "/" separates.
      {"C:\\tools\\velmora.exe", "/", "C:\\tools\\velmora.exe"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(program_name_from(c.path, "cmd", c.separators), c.expected) << c.path;
}

// A small command to reach the layout rules that the real argument set never
// reaches: wrapping, the second layout, keys without a short letter.
CommandSpec test_command(std::span<const ArgumentSpec> arguments) {
  return {"tool", "2.0", "someone <a@b.c>", arguments};
}

ArgumentSpec option(char letter, std::string_view name, std::string_view value,
                    std::string_view help) {
  return {name, letter, name, value, help, false, std::nullopt, {}};
}

// The OPTIONS section of a help screen, without its heading.
std::string options_section(const CommandSpec& command) {
  std::string help = format_help(command, "tool").plain();
  return help.substr(help.find("OPTIONS:\n") + 9);
}

TEST(HelpLayout, HelpTextsWrapAtSpacesToTheWidth) {
  // "--option <VALUE>" is 16 wide, so help texts start at column 28 and get
  // 72 columns.
  const std::string w72 = std::string(65, 'a') + " bbbbbb";  // exactly 72: one line
  const std::string w73 = std::string(65, 'a') + " bbbbbbb";
  const std::string huge = "short " + std::string(80, 'z') + " end";
  struct Case {
    std::string help;
    std::string expected;
  };
  const Case cases[] = {
      {w72, "    -o, --option <VALUE>    " + w72 + "\n"},
      {w73, "    -o, --option <VALUE>    " + std::string(65, 'a') + "\n" + std::string(28, ' ') +
                "bbbbbbb\n"},
      // A word wider than the width stands alone and is never split.
      {huge, "    -o, --option <VALUE>    short\n" + std::string(28, ' ') + std::string(80, 'z') +
                 "\n" + std::string(28, ' ') + "end\n"},
      // Runs of spaces are kept inside a line and dropped at a break.
      {std::string(60, 'a') + "   " + std::string(20, 'c'),
       "    -o, --option <VALUE>    " + std::string(60, 'a') + "\n" + std::string(28, ' ') +
           std::string(20, 'c') + "\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::array<ArgumentSpec, 1> arguments = {option('o', "option", "VALUE", cases[i].help)};
    EXPECT_EQ(options_section(test_command(arguments)), cases[i].expected) << i;
  }
}

// 20 wide characters and 31 more make 72 columns; 40 two-byte characters of
// width 1 and 31 more too.
TEST(HelpLayout, WidthCountsCharactersAndWideOnesTwice) {
  std::string wide20;
  for (int i = 0; i < 20; ++i) wide20 += "\u65e5";
  std::string accented40;
  for (int i = 0; i < 40; ++i) accented40 += "\u00e9";
  struct Case {
    std::string help;
    bool wraps;
  };
  const Case cases[] = {
      {wide20 + " " + std::string(31, 'b'), false},
      {wide20 + " " + std::string(32, 'b'), true},
      {accented40 + " " + std::string(31, 'b'), false},
      {accented40 + " " + std::string(32, 'b'), true},
  };
  for (const Case& c : cases) {
    const std::array<ArgumentSpec, 1> arguments = {option('o', "option", "VALUE", c.help)};
    std::string section = options_section(test_command(arguments));
    std::string first = section.substr(0, section.find('\n'));
    EXPECT_EQ(first, "    -o, --option <VALUE>    " +
                         (c.wraps ? c.help.substr(0, c.help.find(' ')) : c.help))
        << c.help;
  }
}

TEST(HelpLayout, PositionalHelpWrapsToItsOwnColumn) {
  // "<FILE>": W is 18, so 82 columns; continuation lines start at column 14.
  const std::string help = std::string(80, 'p') + " tail";
  const std::array<ArgumentSpec, 1> arguments = {
      ArgumentSpec{"file", 0, "", "FILE", help, true, std::nullopt, {}}};
  std::string screen = format_help(test_command(arguments), "tool").plain();
  EXPECT_NE(screen.find("ARGS:\n    <FILE>    " + std::string(80, 'p') + "\n" +
                        std::string(14, ' ') + "tail\n"),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("OPTIONS:"), std::string::npos);
}

TEST(HelpLayout, WideNamesWithALongHelpTextMoveEveryHelpTextBelowItsName) {
  // "--option <VALUE_NAME_IS_LONG>" is 29 wide: W is 41, over 40 % of 100,
  // and a help text over 59 wide switches the whole section.
  const std::string long_help = std::string(60, 'x');
  const std::array<ArgumentSpec, 2> switched = {
      option('o', "option", "VALUE_NAME_IS_LONG", long_help), option('h', "help", "", "Short")};
  EXPECT_EQ(options_section(test_command(switched)),
            "    -h, --help\n"
            "            Short\n"
            "\n"
            "    -o, --option <VALUE_NAME_IS_LONG>\n"
            "            " +
                long_help + "\n");

  const std::string fitting_help = std::string(59, 'x');
  const std::array<ArgumentSpec, 2> kept = {
      option('o', "option", "VALUE_NAME_IS_LONG", fitting_help), option('h', "help", "", "Short")};
  EXPECT_EQ(options_section(test_command(kept)),
            "    -h, --help" + std::string(27, ' ') + "Short\n" +
                "    -o, --option <VALUE_NAME_IS_LONG>    " + fitting_help + "\n");
}

TEST(HelpLayout, SortKeysAndSuffixes) {
  static constexpr std::array<std::string_view, 2> kValues = {"x y", "z"};
  const std::array<ArgumentSpec, 4> arguments = {
      option('c', "charlie", "", "C"),
      ArgumentSpec{"beta", 0, "beta", "B", "No short letter", false, "two words", kValues},
      option('B', "bravo", "", "Capital"),
      option('a', "alpha", "", "A"),
  };
  // Keys: "c0", "beta", "b1", "a0"; byte order puts "b1" before "beta".
  EXPECT_EQ(options_section(test_command(arguments)),
            "    -a, --alpha       A\n"
            "    -B, --bravo       Capital\n"
            "        --beta <B>    No short letter [default: \"two words\"] [possible values: x y, "
            "z]\n"
            "    -c, --charlie     C\n");
}

}  // namespace
}  // namespace velmora::cli
