// The table the build makes of the CHIP-8 database, through the lookup: a few
// ROMs whose rows are written out here from programs.json (the web module's
// test holds every row to the JSON), and the digests it must not know.
#include "known_games.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace velmora::known_games
