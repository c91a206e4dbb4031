// The table the build makes of the CHIP-8 database, through the lookup: a few
// ROMs whose rows are written out here from programs.json (the web module's
// test holds every row to the JSON), and the digests it must not know; and
// the first screens of the real ROMs as the page draws them (each known
// ROM with its platform's quirks, any other with the guess), against the
// committed table tests/support/real_first_screens.txt, which the web
// module's test reads too.
#include "known_games.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"

namespace velmora::known_games {
namespace {

using first_screen::Quirks;

std::vector<std::string> strings(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

TEST(KnownGames, RowsSayWhatTheDatabaseSays) {
  // Blinky: SUPER-CHIP 1.1, so its profile's shift, load/store and jump.
  const auto blinky = known_game("d40abc54374e4343639f993e897e00904ddf85d9");
  ASSERT_TRUE(blinky);
  EXPECT_EQ(blinky->title, "Blinky");
  EXPECT_EQ(strings(blinky->authors), std::vector<std::string>{"Hans Christian Egeberg"});
  EXPECT_EQ(blinky->year, "1991");
  EXPECT_EQ(strings(blinky->platforms), std::vector<std::string>{"superchip"});
  EXPECT_EQ(blinky->quirks,
            (Quirks{.shift = true, .memory_leave_i_unchanged = true, .jump = true}));

  // Animal Race: the COSMAC VIP's display wait and VF reset; no release.
  const auto race = known_game("a27dcf88a931f70c3ccf3c01a5410b263bac48bc");
  ASSERT_TRUE(race);
  EXPECT_EQ(race->title, "Animal Race");
  EXPECT_EQ(race->year, "");
  EXPECT_EQ(race->quirks, (Quirks{.vblank = true, .logic = true}));

  // The keypad test: six platforms, in the database's order of preference.
  const auto keypad = known_game("6363d99ed28b958faa1ff03f3e86724fa498ad47");
  ASSERT_TRUE(keypad);
  EXPECT_EQ(strings(keypad->platforms),
            (std::vector<std::string>{"originalChip8", "modernChip8", "superchip", "superchip1",
                                      "chip48", "xochip"}));

  // Breakout's keys: 4 left, 6 right, nothing else.
  const auto breakout = known_game("237756a4014fb3aa82a29246a7cdd534f8dc2dbb");
  ASSERT_TRUE(breakout);
  EXPECT_EQ(breakout->keys[2], 4);
  EXPECT_EQ(breakout->keys[3], 6);
  EXPECT_EQ(breakout->keys[0], std::nullopt);
  EXPECT_EQ(breakout->keys[4], std::nullopt);

  // Kaleidoscope's ROM gives its own release year over the program's 1978.
  const auto kaleidoscope = known_game("d6fa9dc9005dc0496f39ba52fef56f9fd0a5a158");
  ASSERT_TRUE(kaleidoscope);
  EXPECT_EQ(kaleidoscope->year, "1996");
  EXPECT_EQ(kaleidoscope->keys[5], 0);

  // Horsey Jump names no platform but one it runs on with quirks of its own:
  // SUPER-CHIP 1.1 without its shift and load/store quirks.
  const auto horsey = known_game("df5ced9c20d00bf7be7d3361d76f27d0d577abfb");
  ASSERT_TRUE(horsey);
  EXPECT_EQ(horsey->year, "2015");
  EXPECT_EQ(strings(horsey->platforms), std::vector<std::string>{"superchip"});
  EXPECT_EQ(horsey->quirks, Quirks{.jump = true});
}

TEST(KnownGames, DigestsTheTableDoesNotHold) {
  for (const char* text :
       {"", "d40abc54374e4343639f993e897e00904ddf85d", "0000000000000000000000000000000000000000",
        "ffffffffffffffffffffffffffffffffffffffff", "d40abc54374e4343639f993e897e00904ddf85dg",
        "d40abc54374e4343639f993e897e00904ddf85d90"})
    EXPECT_FALSE(known_game(std::string_view(text))) << text;
  EXPECT_TRUE(known_game(std::string_view("D40ABC54374E4343639F993E897E00904DDF85D9")));
  EXPECT_EQ(known_rom_count(), 543u);
}

// A ROM's entry in the committed table: its name, SHA-1, the profile it ran
// with, the screen's size, facts and stop, and the pixels as hexadecimal
// digits, four pixels a digit (the leftmost the highest bit), row by row.
std::string first_screen_entry(const testing_support::NamedRom& rom) {
  namespace fs = first_screen;
  const std::string sha1 = sha1_hex(rom.bytes);
  const auto known = known_game(std::string_view(sha1));
  const fs::FirstScreen screen =
      known ? fs::first_screen(rom.bytes, known->quirks) : fs::guessed_first_screen(rom.bytes);
  std::ostringstream out;
  out << "name: " << rom.name << "\nsha1: " << sha1 << "\nprofile: ";
  if (known)
    out << (known->platforms.empty() ? "none" : std::string(known->platforms.front()));
  else
    out << "guess " << screen.guessed_platform;
  out << "\nscreen: " << screen.width << 'x' << screen.height << "\nfacts:";
  const fs::Facts& facts = screen.facts;
  if (facts.super_chip) out << " super_chip";
  if (facts.xo_chip) out << " xo_chip";
  if (facts.unknown_instruction_at) {
    char address[8];
    std::snprintf(address, sizeof address, "0x%03X", *facts.unknown_instruction_at);
    out << " unknown_instruction_at " << address;
  }
  if (facts.outside_memory) out << " outside_memory";
  if (facts == fs::Facts{false, false, std::nullopt, false}) out << " none";
  out << "\nstop: " << fs::stop_name(screen.stop) << "\npixels: ";
  constexpr char DIGITS[] = "0123456789abcdef";
  for (std::size_t at = 0; at + 4 <= screen.pixels.size(); at += 4)
    out << DIGITS[screen.pixels[at] << 3 | screen.pixels[at + 1] << 2 | screen.pixels[at + 2] << 1 |
                  screen.pixels[at + 3]];
  out << "\n";
  return out.str();
}

// The committed entries by ROM name.
std::map<std::string, std::string> committed_entries() {
  std::ifstream in(VELMORA_REAL_FIRST_SCREENS);
  EXPECT_TRUE(in) << "cannot read " << VELMORA_REAL_FIRST_SCREENS;
  std::map<std::string, std::string> entries;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty() || line.starts_with('#')) continue;
    if (line.starts_with("name: ")) name = line.substr(6);
    entries[name] += line + "\n";
  }
  return entries;
}

// With VELMORA_WRITE_REAL_FIRST_SCREENS set to a path, the table as this run
// draws it is written there, to be reviewed and committed.
TEST(KnownGames, RealRomsGiveTheirCommittedFirstScreens) {
  const auto roms = testing_support::shared_roms();
  if (roms.empty())
    GTEST_SKIP() << "no real programs in " << testing_support::shared_roms_folder().string();
  const auto committed = committed_entries();
  std::string table;
  std::size_t checked = 0;
  for (const auto& rom : roms) {
    if (!rom.name.ends_with(".ch8")) continue;
    const std::string entry = first_screen_entry(rom);
    table += "\n" + entry;
    const auto found = committed.find(rom.name);
    if (found == committed.end()) {
      ADD_FAILURE() << rom.name << " is not in the table:\n" << entry;
      continue;
    }
    EXPECT_EQ(entry, found->second) << rom.name;
    ++checked;
  }
  EXPECT_EQ(checked, committed.size()) << "the table holds ROMs the folder does not";
  if (const char* path = std::getenv("VELMORA_WRITE_REAL_FIRST_SCREENS"))
    std::ofstream(path) << table;
}

}  // namespace
}  // namespace velmora::known_games
