// The first screens of hand-made ROMs, known to the pixel, and of every real
// ROM beside the project, each run twice.
#include "chip8_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace velmora::preview {

// For gtest's messages, which find it beside Facts.
inline std::string describe(const Facts& facts) {
  // Runs first_screen on small ROMs written out as instruction words and compares size, picture,
  // facts and stop with what each case expects. The rom helper turns words into bytes, text turns
  // the pixels into a drawing that can be compared with a string literal, and describe words the
  // facts for failure messages. A second test runs the real programs twice each and compares the
  // two results, so it needs no stored pictures.
  std::string words;
  if (facts.super_chip) words += "SUPER-CHIP ";
  if (facts.xo_chip) words += "XO-CHIP ";
  // The address is printed in decimal, so 0x208 shows as 520.
  if (facts.unknown_instruction_at)
    words += "unknown instruction at " + std::to_string(*facts.unknown_instruction_at) + " ";
  if (facts.outside_memory) words += "outside memory ";
  return words.empty() ? "none" : words;
}

inline void PrintTo(const Facts& facts, std::ostream* out) { *out << describe(facts); }

namespace {

using Bytes = std::vector<std::uint8_t>;

// Instructions (and sprite data) as 16-bit words, high byte first.
Bytes rom(std::initializer_list<std::uint16_t> words) {
  Bytes bytes;
  for (std::uint16_t word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return bytes;
}

// The picture as rows of '#' (lit) and '.' (dark), each row without its
// trailing dots and the picture without its trailing empty rows, so that a
// small drawing reads as itself; the size is checked apart.
std::string text(const FirstScreen& screen) {
  std::vector<std::string> rows;
  for (int y = 0; y < screen.height; ++y) {
    std::string row;
    // Pixels are stored row by row: on a screen 64 wide, (10,5) is at 5 * 64 + 10 = 330.
    for (int x = 0; x < screen.width; ++x)
      row += screen.pixels[static_cast<std::size_t>(y * screen.width + x)] ? '#' : '.';
    // A row with no lit pixel makes find_last_of return npos, and npos + 1 wraps to 0, so the row
    // becomes empty rather than a line of dots.
    rows.push_back(row.substr(0, row.find_last_of('#') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string joined;
  // Empty rows at the top or in the middle stay as bare newlines, so a drawing's vertical place
  // still counts: the scrolled digit's picture starts with three of them.
  for (std::size_t k = 0; k < rows.size(); ++k) joined += (k == 0 ? "" : "\n") + rows[k];
  return joined;
}

const Facts NONE;

// Facts with one of them true.
Facts with(bool Facts::*fact) {
  // Takes a pointer to a bool member, so the optional address cannot be set this way and has
  // unknown_at instead.
  Facts facts;
  facts.*fact = true;
  return facts;
}

const Facts SUPER_CHIP = with(&Facts::super_chip);
const Facts XO_CHIP = with(&Facts::xo_chip);
const Facts OUTSIDE = with(&Facts::outside_memory);

Facts unknown_at(std::uint16_t address) {
  Facts facts;
  facts.unknown_instruction_at = address;
  return facts;
}

// The picture must be in the trimmed form that text returns, without trailing dots or trailing
// empty rows. As trimming hides the screen's size, width and height are given apart.
struct Case {
  std::string name;
  Bytes rom;
  int width, height;
  std::string picture;
  Facts facts;
  Stop stop;
};

// The font's digit 1 at the top left, shared by cases that must stop right after drawing it. Where
// a clear or a digit 2 follows in the ROM, running on too far would change this picture and fail
// the case.
const char* const ONE = R"(..#
.##
..#
..#
.###)";

// Many programs finish with a jump to itself, which is what Stop::program_ended stands for here:
// in the first case 0x1226 is word 19, at 0x200 + 38 = 0x226. The sprite word after it, at 0x228,
// is the address that 0xA228 loads into I. The cases that run outside memory step just over its
// end: 0xAFFE with 0xF255 stores three registers at 0xFFE, 0xFFF and 0x1000, and 0xBFFF with V0 at
// 0xFF jumps to 0x10FE.
std::vector<Case> cases() {
  // Operands are picked so that a wrong reading shows. In the shift case V1 starts at 7 and V2 at
  // 5: shifting VY gives 2, shifting VX would give 3. In the key loop, 0xE0A1 at 0x208 skips the
  // jump to 0x20E while the key is up, so 0x1208 goes back to the test; only a pressed key would
  // reach the clear. In the last case, skipping two bytes instead of four would run the long
  // load's second word, 0x0000, and the expected facts are NONE because a skipped XO-CHIP
  // instruction does not count as used.
  return {
      {"a sprite at each corner and across each edge",
       // (0,0), (62,0), (62,30), (0,30), (63,15), (74,37) that is (10,5), and
       // (30,31); the sprite is "##" over "#.".
       rom({0xA228, 0x6000, 0x6100, 0xD012, 0x603E, 0xD012, 0x611E, 0xD012, 0x6000, 0xD012, 0x603F,
            0x610F, 0xD012, 0x604A, 0x6125, 0xD012, 0x601E, 0x611F, 0xD012, 0x1226, 0xC080}),
       64, 32, R"(##............................#...............................##
#.............................................................#



..........##
..........#








#..............................................................#
...............................................................#













##............................................................##
#.............................##..............................#)",
       NONE, Stop::program_ended},
      {"the digits of 137 from its decimal digits and the font",
       rom({0x6089, 0xA300, 0xF033, 0xF265, 0x6300, 0x6400, 0xF029, 0xD345, 0x7305, 0xF129, 0xD345,
            0x7305, 0xF229, 0xD345, 0x121C}),
       64, 32, R"(..#..####.####
.##.....#....#
..#..####...#
..#.....#..#
.###.####..#)",
       NONE, Stop::program_ended},
      {"shifts read VY, and VF holds the bit shifted out or the borrow",
       // 5 >> 1 into V1, its flag; 3 - 5, its flag; 0x80 << 1, its flag: the
       // digits 2, 1, 0, 1.
       rom({0x6107, 0x6205, 0x8126, 0x8AF0, 0x6303, 0x6405, 0x8345, 0x8BF0, 0x6580,
            0x865E, 0x8CF0, 0x6D00, 0x6E00, 0xF129, 0xDDE5, 0x7D05, 0xFA29, 0xDDE5,
            0x7D05, 0xFB29, 0xDDE5, 0x7D05, 0xFC29, 0xDDE5, 0x1230}),
       64, 32, R"(####...#..####...#
...#..##..#..#..##
####...#..#..#...#
#......#..#..#...#
####..###.####..###)",
       NONE, Stop::program_ended},
      {"a large digit in the high resolution",
       rom({0x00FF, 0x6002, 0xF030, 0x6500, 0xD55A, 0x120A}), 128, 64, R"(########
########
......##
......##
########
########
##
##
########
########)",
       SUPER_CHIP, Stop::program_ended},
      {"a digit scrolled right twice, left once and down three rows",
       rom({0x00FF, 0x6001, 0xF029, 0x6100, 0xD115, 0x00FB, 0x00FB, 0x00FC, 0x00C3, 0x1212}), 128,
       64, R"(


......#
.....##
......#
......#
.....###)",
       SUPER_CHIP, Stop::program_ended},
      {"a 16x16 sprite across the right edge of the high resolution",
       rom({0x00FF, 0x6078, 0x6100, 0xA20C, 0xD010, 0x120A, 0x8000, 0x4000,
            0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100, 0x0080, 0x0040,
            0x0020, 0x0010, 0x0008, 0x0004, 0x0002, 0x0001}),
       128, 64,
       R"(........................................................................................................................#
.........................................................................................................................#
..........................................................................................................................#
...........................................................................................................................#
............................................................................................................................#
.............................................................................................................................#
..............................................................................................................................#
...............................................................................................................................#
#
.#
..#
...#
....#
.....#
......#
.......#)",
       SUPER_CHIP, Stop::program_ended},
      {"waits for a key after drawing, then would draw another digit",
       rom({0x6001, 0xF029, 0x6100, 0xD115, 0xF00A, 0x00E0, 0x6002, 0xF029, 0xD115, 0x1212}), 64,
       32, ONE, NONE, Stop::waits_for_key},
      {"polls a key in a loop after drawing, then would draw another digit",
       rom({0x6001, 0xF029, 0x6100, 0xD115, 0xE0A1, 0x120E, 0x1208, 0x00E0, 0x6002, 0xF029, 0xD115,
            0x1216}),
       64, 32, ONE, NONE, Stop::waits_for_key},
      {"shows two digits in turn and clears the screen for the rest of the budget",
       // Each digit stays two frames (the delay timer); the last one shown is
       // the picture.
       rom({0x6001, 0xF029, 0x6100, 0xD115, 0x6502, 0xF515, 0xF507, 0x3500, 0x120C, 0x00E0, 0x6002,
            0xF029, 0xD115, 0x6502, 0xF515, 0xF507, 0x3500, 0x121E, 0x00E0, 0x7601, 0x1224}),
       64, 32, R"(####
...#
####
#
####)",
       NONE, Stop::budget_spent},
      {"an unknown instruction after drawing",
       rom({0x6001, 0xF029, 0x6100, 0xD115, 0x8008, 0x00E0}), 64, 32, ONE, unknown_at(0x208),
       Stop::unknown_instruction},
      {"a file that is no program (a ZIP archive)",
       {'P', 'K', 3, 4, 20, 0},
       64,
       32,
       "",
       unknown_at(0x200),
       Stop::unknown_instruction},
      {"a jump past the end of memory after drawing",
       rom({0x6001, 0xF029, 0x6100, 0xD115, 0x60FF, 0xBFFF}), 64, 32, ONE, OUTSIDE,
       Stop::outside_memory},
      {"a return with nothing on the stack", rom({0x00EE}), 64, 32, "", OUTSIDE,
       Stop::outside_memory},
      {"calls without end, beyond the 16 places of the stack", rom({0x2200}), 64, 32, "", OUTSIDE,
       Stop::outside_memory},
      {"a sprite read past the end of memory", rom({0xAFFF, 0xD015}), 64, 32, "", OUTSIDE,
       Stop::outside_memory},
      {"registers stored past the end of memory", rom({0xAFFE, 0xF255}), 64, 32, "", OUTSIDE,
       Stop::outside_memory},
      {"decimal digits stored past the end of memory", rom({0xAFFE, 0xF033}), 64, 32, "", OUTSIDE,
       Stop::outside_memory},
      {"a sprite found through XO-CHIP's long load of I",
       rom({0xF000, 0x020A, 0xD005, 0x1206, 0x0000, 0xF090, 0xF090, 0x9000}), 64, 32, R"(####
#..#
####
#..#
#..#)",
       XO_CHIP, Stop::program_ended},
      {"a skip passes over all four bytes of XO-CHIP's long load",
       rom({0xA20C, 0x3000, 0xF000, 0x0000, 0xD001, 0x120A, 0xFF00}), 64, 32, "########", NONE,
       Stop::program_ended},
  };
}

// The case name is added to each check, as all cases share one loop and a bare mismatch would not
// tell which ROM it came from.
TEST(FirstScreen, HandMadeRomsGiveTheirKnownPictures) {
  for (const Case& c : cases()) {
    const FirstScreen screen = first_screen(c.rom);
    EXPECT_EQ(screen.width, c.width) << c.name;
    EXPECT_EQ(screen.height, c.height) << c.name;
    // An ASSERT, unlike its neighbours, because text indexes width * height pixels and would read
    // past a shorter vector. When it fails, the remaining cases are not run.
    ASSERT_EQ(screen.pixels.size(), static_cast<std::size_t>(screen.width * screen.height))
        << c.name;
    EXPECT_EQ(text(screen), c.picture) << c.name;
    EXPECT_EQ(screen.facts, c.facts) << c.name;
    EXPECT_EQ(screen.stop, c.stop) << c.name;
  }
}

// A real program runs clean (none in the folder reads outside memory or
// meets an unknown instruction when it fits in memory: the larger ones are
// XO-CHIP programs for 64 KiB), and one ROM always gives the same picture.
TEST(FirstScreen, RealRomsRunCleanAndTheSameTwice) {
  std::vector<testing_support::NamedRom> roms;
  for (auto& rom : testing_support::shared_roms())
    if (rom.name.ends_with(".ch8")) roms.push_back(std::move(rom));
  // With no programs the loop below would check nothing and still pass, so the test reports itself
  // as skipped.
  if (roms.empty())
    GTEST_SKIP() << "no real programs in " << testing_support::shared_roms_folder().string();
  // The room from 0x200 to the end of 4 KiB of memory: 4096 - 512 = 3584 bytes, so a ROM of
  // exactly 3584 still fits.
  constexpr std::size_t fits = 4096 - 0x200;
  for (const auto& rom : roms) {
    // Two separate runs on the same bytes: state carried over from the first, or a random number
    // that differs between runs, could show up as a difference in pixels, facts or stop.
    const FirstScreen first = first_screen(rom.bytes);
    const FirstScreen second = first_screen(rom.bytes);
    EXPECT_EQ(first.pixels.size(), static_cast<std::size_t>(first.width * first.height))
        << rom.name;
    EXPECT_EQ(first.pixels, second.pixels) << rom.name;
    EXPECT_EQ(first.facts, second.facts) << rom.name;
    EXPECT_EQ(first.stop, second.stop) << rom.name;
    // Larger ROMs are still run and compared above; only the demand for a clean run is dropped for
    // them, as part of such a program lies beyond the memory.
    if (rom.bytes.size() <= fits) {
      EXPECT_EQ(first.facts.unknown_instruction_at, std::nullopt) << rom.name;
      EXPECT_FALSE(first.facts.outside_memory) << rom.name;
    }
  }
}

}  // namespace
}  // namespace velmora::preview
