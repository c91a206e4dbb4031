// The help screen, version line and usage texts, character for character, and
// where the help screen is cut into styled pieces.
#include "help.h"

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

// Views as the wrapping takes them, cut from a longer text: what lies after
// the view's end is not the view's.
TEST(DisplayWidth, OfAViewEndsAtTheView) {
  const std::string text = "ab\x1b[31mc";
  struct Case {
    std::size_t length;
    std::size_t width;
  };
  const Case cases[] = {
      {3, 3},  // a lone ESC at the end takes a column, whatever follows it
      {4, 2},  // a sequence cut off by the end takes the rest
      {7, 2},
      {8, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(display_width(std::string_view(text).substr(0, c.length)), c.width) << c.length;
}

TEST(DisplayForm, OfEachKindOfArgument) {
  const CommandSpec& command = velmora_command();
  EXPECT_EQ(display_form(command.argument("var-name")), "--var-name <VAR_NAME>");
  EXPECT_EQ(display_form(command.argument("help")), "--help");
  EXPECT_EQ(display_form(command.argument("file")), "<FILE>");
}

TEST(ProgramName, IsTheLastUsableComponent) {
  const os::PathSyntax posix = {"/", false};
  const os::PathSyntax windows = {"\\/", true};
  struct Case {
    std::string_view path;
    os::PathSyntax syntax;
    std::string_view expected;
  };
  const Case cases[] = {
      {"velmora", posix, "velmora"},
      {"/usr/local/bin/velmora", posix, "velmora"},
      {"./build/velmora-dev", posix, "velmora-dev"},
      {"tools/velmora/", posix, "velmora"},
      {"tools/velmora/./", posix, "velmora"},
      {"tools/..", posix, "cmd"},
      {"tools/../velmora", posix, "velmora"},
      {"", posix, "cmd"},
      {"/", posix, "cmd"},
      {".", posix, "cmd"},
      {"tools/bad\xff", posix, "cmd"},
      // A backslash and a colon are ordinary characters where only "/" separates.
      {"C:\\tools\\velmora.exe", posix, "C:\\tools\\velmora.exe"},
      {"C:velmora", posix, "C:velmora"},
      {"C:\\tools\\velmora.exe", windows, "velmora.exe"},
      {"C:/tools\\sub/velmora.exe", windows, "velmora.exe"},
      {"C:\\tools\\my tool.exe", windows, "my tool.exe"},
      // A drive prefix ends a component like a separator, and alone names none.
      {"C:velmora.exe", windows, "velmora.exe"},
      {"d:velmora.exe", windows, "velmora.exe"},
      {"A:conv", windows, "conv"},
      {"Z:conv", windows, "conv"},
      {"a:conv", windows, "conv"},
      {"z:conv", windows, "conv"},
      {"velmora", windows, "velmora"},
      {"v", windows, "v"},
      {":conv", windows, ":conv"},
      // No drive letter: the characters beside the letters, and a digit.
      {"@:conv", windows, "@:conv"},
      {"[:conv", windows, "[:conv"},
      {"`:conv", windows, "`:conv"},
      {"{:conv", windows, "{:conv"},
      {"1:velmora.exe", windows, "1:velmora.exe"},
      {"C:", windows, "cmd"},
      {"C:\\", windows, "cmd"},
      {"C:.", windows, "cmd"},
      {"\\\\server\\share\\x.exe", windows, "x.exe"},
      {"\\\\?\\C:\\x.exe", windows, "x.exe"},
      {"..\\x.exe", windows, "x.exe"},
      {"tools\\..", windows, "cmd"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(program_name_from(c.path, "cmd", c.syntax), c.expected) << c.path;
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
      // No help text, no alignment spaces.
      {"", "    -o, --option <VALUE>\n"},
      // A first word wider than the line stays on the first line.
      {std::string(80, 'z') + " end", "    -o, --option <VALUE>    " + std::string(80, 'z') + "\n" +
                                          std::string(28, ' ') + "end\n"},
      // A continuation line of exactly 72 columns is not broken again.
      {std::string(65, 'a') + " " + std::string(65, 'c') + " dddddd",
       "    -o, --option <VALUE>    " + std::string(65, 'a') + "\n" + std::string(28, ' ') +
           std::string(65, 'c') + " dddddd\n"},
      // The lines of a text that holds a line feed stay apart, each wrapped on its own.
      {"one\ntwo", "    -o, --option <VALUE>    one\n" + std::string(28, ' ') + "two\n"},
      {"short\n" + w73, "    -o, --option <VALUE>    short\n" + std::string(28, ' ') +
                            std::string(65, 'a') + "\n" + std::string(28, ' ') + "bbbbbbb\n"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::array<ArgumentSpec, 1> arguments = {option('o', "option", "VALUE", cases[i].help)};
    EXPECT_EQ(options_section(test_command(arguments)), cases[i].expected) << i;
  }
}

std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A first word of 40 columns, a space and 31 more make 72 columns: a line
// that just fits.
TEST(HelpLayout, WidthCountsCharactersAndWideOnesTwice) {
  const std::string wide20 = repeat("\u65e5", 20);
  const std::string first_wide20 = repeat("\u1100", 20);  // the first wide character
  const std::string accented40 = repeat("\u00e9", 40);
  const std::string narrow40 = repeat("\u10ff", 40);  // the last narrow one below the wide
  // Terminal sequences take no columns, whatever their final byte.
  const std::string coloured40 = "\x1b[1;32m" + std::string(40, 'a') + "\x1b[0m";
  const std::string coloured31 = "\x1b[2~" + std::string(31, 'b') + "\x1b[m";
  struct Case {
    std::string help;
    bool wraps;
  };
  const Case cases[] = {
      {wide20 + " " + std::string(31, 'b'), false},
      {wide20 + " " + std::string(32, 'b'), true},
      {first_wide20 + " " + std::string(31, 'b'), false},
      {first_wide20 + " " + std::string(32, 'b'), true},
      {accented40 + " " + std::string(31, 'b'), false},
      {accented40 + " " + std::string(32, 'b'), true},
      {narrow40 + " " + std::string(31, 'b'), false},
      {narrow40 + " " + std::string(32, 'b'), true},
      {coloured40 + " " + coloured31, false},
      {coloured40 + " b" + coloured31, true},
      // A sequence cut off by the end of the text takes the rest of it.
      {coloured40 + " " + coloured31 + "\x1b[1;3", false},
      {std::string(40, 'a') + " " + std::string(30, 'b') + " \x1b[", false},
      // "@" ends a sequence, "?" and DEL do not, so the next letter does.
      {"\x1b[@" + std::string(40, 'a') + " " + std::string(32, 'b'), true},
      {"\x1b[?25l" + std::string(40, 'a') + " " + std::string(31, 'b'), false},
      {"\x1b[\x7f" + std::string(40, 'a') + " " + std::string(32, 'b'), false},
      // Only ESC and "[" together start a sequence: either alone takes a column.
      {"a[" + std::string(38, 'a') + " " + std::string(32, 'b'), true},
      {"\x1b" + std::string(39, 'a') + " " + std::string(32, 'b'), true},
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
  // Without an author there is no author line, without options no OPTIONS.
  const std::string help = std::string(80, 'p') + " tail";
  const std::array<ArgumentSpec, 1> arguments = {
      ArgumentSpec{"file", 0, "", "FILE", help, true, std::nullopt, {}}};
  EXPECT_EQ(format_help(CommandSpec{"tool", "2.0", "", arguments}, "tool").plain(),
            "tool 2.0\n\nUSAGE:\n    tool <FILE>\n\nARGS:\n    <FILE>    " + std::string(80, 'p') +
                "\n" + std::string(14, ' ') + "tail\n");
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

  // Names of exactly 28 columns make W exactly 40 %: no switch, the text
  // wraps in place (a single word, so it stays on the line).
  const std::string over_help = std::string(61, 'x');
  const std::array<ArgumentSpec, 2> at_limit = {
      option('o', "option", "VALUE_NAME_IS_LON", over_help), option('h', "help", "", "Short")};
  EXPECT_EQ(options_section(test_command(at_limit)),
            "    -h, --help" + std::string(26, ' ') + "Short\n" +
                "    -o, --option <VALUE_NAME_IS_LON>    " + over_help + "\n");

  const std::string fitting_help = std::string(59, 'x');
  const std::array<ArgumentSpec, 2> kept = {
      option('o', "option", "VALUE_NAME_IS_LONG", fitting_help), option('h', "help", "", "Short")};
  EXPECT_EQ(options_section(test_command(kept)),
            "    -h, --help" + std::string(27, ' ') + "Short\n" +
                "    -o, --option <VALUE_NAME_IS_LONG>    " + fitting_help + "\n");
}

// The author line wraps at the full width, its continuation lines unindented.
TEST(HelpLayout, AuthorWrapsToTheWidth) {
  const std::string a60 = std::string(60, 'a');
  struct Case {
    std::string author;
    std::string expected;
  };
  const Case cases[] = {
      {a60 + " " + std::string(39, 'b'), a60 + " " + std::string(39, 'b')},
      {a60 + " " + std::string(40, 'b'), a60 + "\n" + std::string(40, 'b')},
      {"one\ntwo", "one\ntwo"},
  };
  for (const Case& c : cases) {
    std::string help = format_help(CommandSpec{"tool", "2.0", c.author, {}}, "tool").plain();
    EXPECT_EQ(help, "tool 2.0\n" + c.expected + "\n\nUSAGE:\n    tool\n\n") << c.author;
  }
}

// "[OPTIONS]" stands for options a user may leave out, help and version aside.
TEST(HelpLayout, FullUsageHasOptionsOnlyForOptionalOnes) {
  const ArgumentSpec help = option('h', "help", "", "H");
  const ArgumentSpec version = option('V', "version", "", "V");
  const ArgumentSpec optional = option('o', "output", "OUTPUT", "O");
  const ArgumentSpec required{"calc", 'c', "calc", "CALC", "C", true, std::nullopt, {}};
  const ArgumentSpec file{"file", 0, "", "FILE", "F", true, std::nullopt, {}};
  const ArgumentSpec optional_file{"file", 0, "", "FILE", "F", false, std::nullopt, {}};
  struct Case {
    std::vector<ArgumentSpec> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{help, version, required, file}, "tool --calc <CALC> <FILE>"},
      {{optional}, "tool [OPTIONS]"},
      {{help, version, optional}, "tool [OPTIONS]"},
      {{help, version}, "tool"},
      {{optional_file}, "tool"},
      {{}, "tool"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(format_usage(test_command(cases[i].arguments), "tool", std::nullopt),
              cases[i].expected)
        << i;
}

// Positional arguments come in position order in both forms, whatever order
// the list gives them in.
TEST(HelpLayout, UsageTakesPositionalArgumentsInPositionOrder) {
  using Ids = std::vector<std::string_view>;
  const std::array<ArgumentSpec, 5> arguments = {
      option('o', "output", "OUTPUT", "O"),
      ArgumentSpec{"first", 0, "", "FIRST", "F", true, std::nullopt, {}},
      ArgumentSpec{"second", 0, "", "SECOND", "S", true, std::nullopt, {}},
      ArgumentSpec{"third", 0, "", "THIRD", "T", false, std::nullopt, {}},
      ArgumentSpec{"fourth", 0, "", "FOURTH", "U", false, std::nullopt, {}},
  };
  struct Case {
    std::optional<Ids> ids;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, "tool [OPTIONS] <FIRST> <SECOND>"},
      {Ids{}, "tool <FIRST> <SECOND>"},
      {Ids{"fourth", "third"}, "tool <FIRST> <SECOND> <THIRD> <FOURTH>"},
      {Ids{"fourth", "second", "output"}, "tool --output <OUTPUT> <FIRST> <SECOND> <FOURTH>"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(format_usage(test_command(arguments), "tool", cases[i].ids), cases[i].expected) << i;
}

TEST(HelpLayout, SortKeysAndSuffixes) {
  static constexpr std::array<std::string_view, 2> kValues = {"x y", "z"};
  const std::array<ArgumentSpec, 10> arguments = {
      option('x', "x-first", "", "First of one key"),
      option('c', "charlie", "", "C"),
      ArgumentSpec{"beta", 0, "beta", "B", "No short letter", false, "two words", kValues},
      option('B', "bravo", "", "Capital"),
      option('Z', "zulu-capital", "", "Z"),
      option('z', "zulu", "", "z"),
      option('A', "alpha-capital", "", "A"),
      option('a', "alpha", "", "a"),
      option('1', "one", "", "Digit"),
      option('x', "x-second", "", "Second of one key"),
  };
  // Keys: "x0", "c0", "beta", "b1", "z1", "z0", "a1", "a0", "11", "x0": a
  // lower-case letter before its capital at both ends of the alphabet,
  // whatever the declaration order, byte order puts "b1" before "beta", and
  // equal keys keep their declaration order.
  EXPECT_EQ(options_section(test_command(arguments)),
            "    -1, --one              Digit\n"
            "    -a, --alpha            a\n"
            "    -A, --alpha-capital    A\n"
            "    -B, --bravo            Capital\n"
            "        --beta <B>         No short letter [default: \"two words\"] [possible values: "
            "x y, z]\n"
            "    -c, --charlie          C\n"
            "    -x, --x-first          First of one key\n"
            "    -x, --x-second         Second of one key\n"
            "    -z, --zulu             z\n"
            "    -Z, --zulu-capital     Z\n");
}

}  // namespace
}  // namespace velmora::cli
