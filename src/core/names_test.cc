// The names one ROM path and the options give: the base path (the extension
// cut as the tool cuts it, Windows paths included), the variable name, its
// 8-byte field and the output path; the model changing only the extension;
// and the field clipped by bytes, not characters.
#include "names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmora {
namespace {

std::string field_text(const NameField& field) { return std::string(field.begin(), field.end()); }

struct NamesCase {
  std::string file;
  std::optional<std::string> var_name;
  std::optional<std::string> output;
  std::string base_path;
  std::string variable_name;
  std::string field;  // the 8 bytes, zeros included
  std::string output_path;
};

// The ROM path and the options given, which tell the rows apart.
void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << "'" << c.file << "'";
  if (c.var_name) *os << " var_name '" << *c.var_name << "'";
  if (c.output) *os << " output '" << *c.output << "'";
}

class ResolveNamesTest : public testing::TestWithParam<NamesCase> {};

TEST_P(ResolveNamesTest, DerivesBasePathNameAndOutput) {
  const NamesCase& c = GetParam();
  Options options;
  options.file = c.file;
  options.var_name = c.var_name;
  options.output = c.output;
  ResolvedNames names = resolve_names(options);
  EXPECT_EQ(names.base_path, c.base_path);
  EXPECT_EQ(names.variable_name, c.variable_name);
  EXPECT_EQ(field_text(name_field(names.variable_name)), c.field);
  EXPECT_EQ(names.output_path, c.output_path);
}

using namespace std::string_literals;
const std::string z4(4, '\0');

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveNamesTest,
    testing::Values(
        NamesCase{"pong.ch8", {}, {}, "pong", "pong", "pong" + z4, "pong.89y"},
        NamesCase{"roms/pong.ch8", {}, {}, "roms/pong", "pong", "pong" + z4, "roms/pong.89y"},
        NamesCase{"PONG.CH8", {}, {}, "PONG.CH8", "PONG.CH8", "PONG.CH8", "PONG.CH8.89y"},
        NamesCase{"pong", {}, {}, "pong", "pong", "pong" + z4, "pong.89y"},
        NamesCase{"game.rom", {}, {}, "game", "game", "game" + z4, "game.89y"},
        NamesCase{"game.rom.ch8", {}, {}, "game", "game", "game" + z4, "game.89y"},
        NamesCase{"game.ch8.rom", {}, {}, "game.ch8", "game.ch8", "game.ch8", "game.ch8.89y"},
        NamesCase{"game.bin", {}, {}, "game.bin", "game.bin", "game.bin", "game.bin.89y"},
        NamesCase{"my.roms/tetris",
                  {},
                  {},
                  "my.roms/tetris",
                  "tetris",
                  "tetris\0\0"s,
                  "my.roms/tetris.89y"},
        // Windows paths: a backslash separates like "/", and a drive-relative
        // path loses its drive; the output still lands beside the ROM.
        NamesCase{"C:\\roms\\pong.ch8",
                  {},
                  {},
                  "C:\\roms\\pong",
                  "pong",
                  "pong" + z4,
                  "C:\\roms\\pong.89y"},
        NamesCase{"C:\\games/roms\\pong.ch8",
                  {},
                  {},
                  "C:\\games/roms\\pong",
                  "pong",
                  "pong" + z4,
                  "C:\\games/roms\\pong.89y"},
        NamesCase{"C:pong.ch8", {}, {}, "C:pong", "pong", "pong" + z4, "C:pong.89y"},
        // Both ends of both ranges of drive letters.
        NamesCase{"Z:pong.ch8", {}, {}, "Z:pong", "pong", "pong" + z4, "Z:pong.89y"},
        NamesCase{"a:pong", {}, {}, "a:pong", "pong", "pong" + z4, "a:pong.89y"},
        NamesCase{"z:pong", {}, {}, "z:pong", "pong", "pong" + z4, "z:pong.89y"},
        NamesCase{"games\\tetris.rom",
                  {},
                  {},
                  "games\\tetris",
                  "tetris",
                  "tetris\0\0"s,
                  "games\\tetris.89y"},
        NamesCase{"dir\\", {}, {}, "dir\\", "", std::string(8, '\0'), "dir\\.89y"},
        // Only an ASCII letter before the colon is a drive.
        NamesCase{"1:pong", {}, {}, "1:pong", "1:pong", "1:pong\0\0"s, "1:pong.89y"},
        NamesCase{"A:", {}, {}, "A:", "", std::string(8, '\0'), "A:.89y"},
        NamesCase{"C:\\roms\\pong.ch8",
                  "x\\y",
                  {},
                  "C:\\roms\\pong",
                  "x\\y",
                  "x\\y" + z4 + "\0"s,
                  "C:\\roms\\pong.89y"},
        NamesCase{".ch8", {}, {}, "", "", std::string(8, '\0'), ".89y"},
        NamesCase{"roms/", {}, {}, "roms/", "", std::string(8, '\0'), "roms/.89y"},
        NamesCase{"spaceinvaders.ch8",
                  {},
                  {},
                  "spaceinvaders",
                  "spaceinvaders",
                  "spaceinv",
                  "spaceinvaders.89y"},
        NamesCase{"pong.ch8", {}, "out", "pong", "pong", "pong" + z4, "out.89y"},
        NamesCase{"pong.ch8", {}, "out.89y", "pong", "pong", "pong" + z4, "out.89y.89y"},
        NamesCase{
            "roms/pong.ch8", "My Game!", {}, "roms/pong", "My Game!", "My Game!", "roms/pong.89y"},
        NamesCase{"pong.ch8", "", {}, "pong", "", std::string(8, '\0'), "pong.89y"}));

TEST(ResolveNames, ModelPicksOnlyTheExtension) {
  Options options;
  options.file = "roms/pong.ch8";
  for (auto [calc, path] :
       {std::pair{Calculator::Ti89, "roms/pong.89y"}, std::pair{Calculator::Ti92p, "roms/pong.9xy"},
        std::pair{Calculator::V200, "roms/pong.v2y"}}) {
    options.calc = calc;
    ResolvedNames names = resolve_names(options);
    EXPECT_EQ(names.output_path, path);
    EXPECT_EQ(names.variable_name, "pong");
  }
}

TEST(NameField, ClipsBytesNotCharacters) {
  // One letter and four two-byte characters: the eighth byte is the lead byte
  // of the fourth character, and it stays.
  EXPECT_EQ(field_text(name_field("a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")),
            "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3");
  EXPECT_EQ(field_text(name_field("main")), "main" + z4);
  EXPECT_EQ(field_text(name_field("exactly8")), "exactly8");
}

}  // namespace
}  // namespace velmora
