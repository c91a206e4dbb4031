// The first screens of hand-made ROMs, known to the pixel (the cases are in
// tests/support/first_screens.txt, which the web module's test reads too),
// and of every real ROM beside the project, each run twice.
#include "first_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace velmora::first_screen {

// For gtest's messages, which find it beside Facts.
inline std::string describe(const Facts& facts) {
  std::string words;
  if (facts.super_chip) words += "SUPER-CHIP ";
  if (facts.xo_chip) words += "XO-CHIP ";
  if (facts.unknown_instruction_at)
    words += "unknown instruction at " + std::to_string(*facts.unknown_instruction_at) + " ";
  if (facts.outside_memory) words += "outside memory ";
  return words.empty() ? "none" : words;
}

inline void PrintTo(const Facts& facts, std::ostream* out) { *out << describe(facts); }

namespace {

// The picture as rows of '#' (lit) and '.' (dark), each row without its
// trailing dots and ended by a newline, and the picture without its trailing
// empty rows, so that a small drawing reads as itself; the size is checked
// apart.
std::string text(const FirstScreen& screen) {
  std::vector<std::string> rows;
  for (int y = 0; y < screen.height; ++y) {
    std::string row;
    for (int x = 0; x < screen.width; ++x)
      row += screen.pixels[static_cast<std::size_t>(y * screen.width + x)] ? '#' : '.';
    rows.push_back(row.substr(0, row.find_last_of('#') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string joined;
  for (const std::string& row : rows) joined += row + "\n";
  return joined;
}

struct Case {
  std::string name;
  // Platforms of PROFILES, each run with the same outcome, or "guess" and the
  // platform the guess must choose; without a line, Octo's (XO-CHIP's).
  std::vector<std::string> profiles{"xochip"};
  std::string guessed;
  std::vector<std::uint8_t> rom;
  int width = 0, height = 0;
  std::string picture;  // as text() writes it
  Facts facts;
  std::optional<Stop> stop;
};

// The stop whose name, as the interpreter gives it (and the page takes it),
// is `name`.
std::optional<Stop> stop_named(std::string_view name) {
  for (Stop stop : {Stop::waits_for_key, Stop::program_ended, Stop::budget_spent,
                    Stop::unknown_instruction, Stop::outside_memory})
    if (name == stop_name(stop)) return stop;
  return std::nullopt;
}

// Every fact spelled out, so that a fault in the header's defaults shows.
const Facts NO_FACTS{.super_chip = false,
                     .xo_chip = false,
                     .unknown_instruction_at = std::nullopt,
                     .outside_memory = false};

// "none", or the facts' names, the unknown instruction's with its address.
std::optional<Facts> facts_named(const std::string& names) {
  Facts facts = NO_FACTS;
  std::istringstream words(names);
  std::string word;
  while (words >> word) {
    if (word == "super_chip") {
      facts.super_chip = true;
    } else if (word == "xo_chip") {
      facts.xo_chip = true;
    } else if (word == "outside_memory") {
      facts.outside_memory = true;
    } else if (word == "unknown_instruction_at" && words >> word) {
      facts.unknown_instruction_at = static_cast<std::uint16_t>(std::stoi(word, nullptr, 16));
    } else if (word != "none") {
      return std::nullopt;
    }
  }
  return facts;
}

// The hand-made cases, from the file the web module's test reads too (its
// opening says how a case is written). A line it cannot read fails the test
// and leaves the case without its stop.
std::vector<Case> cases() {
  std::ifstream in(VELMORA_FIRST_SCREENS);
  EXPECT_TRUE(in) << "cannot read " << VELMORA_FIRST_SCREENS;
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.starts_with('#')) continue;
    const std::size_t colon = line.find(": ");
    const std::string key = line.starts_with('|') ? "|" : line.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
    if (key == "name") {
      cases.push_back({value, {"xochip"}, "", {}, 0, 0, {}, NO_FACTS, {}});
      continue;
    }
    if (cases.empty()) {
      ADD_FAILURE() << "before any case: " << line;
      continue;
    }
    Case& c = cases.back();
    bool read = true;
    if (key == "|") {
      c.picture += line.substr(1) + "\n";
    } else if (key == "rom") {
      const std::vector<std::uint8_t> bytes = testing_support::from_hex(value);
      c.rom.insert(c.rom.end(), bytes.begin(), bytes.end());
    } else if (key == "profile") {
      std::istringstream words(value);
      c.profiles.clear();
      for (std::string word; words >> word;) c.profiles.push_back(word);
      const bool guess = !c.profiles.empty() && c.profiles.front() == "guess";
      if (guess) {
        read = c.profiles.size() == 2;
        c.guessed = c.profiles.back();
      } else {
        read = !c.profiles.empty() && std::ranges::all_of(c.profiles, [](const std::string& id) {
          return profile_of(id) != nullptr;
        });
      }
    } else if (key == "screen") {
      read = std::sscanf(value.c_str(), "%dx%d", &c.width, &c.height) == 2;
    } else if (key == "facts") {
      const std::optional<Facts> facts = facts_named(value);
      read = facts.has_value();
      c.facts = facts.value_or(NO_FACTS);
    } else if (key == "stop") {
      c.stop = stop_named(value);
      read = c.stop.has_value();
    } else {
      read = false;
    }
    if (!read) {
      ADD_FAILURE() << c.name << ": cannot read " << line;
      c.stop = std::nullopt;
    }
  }
  return cases;
}

void expect_case(const Case& c, const FirstScreen& screen) {
  EXPECT_EQ(screen.width, c.width);
  EXPECT_EQ(screen.height, c.height);
  ASSERT_EQ(screen.pixels.size(), static_cast<std::size_t>(screen.width * screen.height));
  EXPECT_EQ(text(screen), c.picture);
  EXPECT_EQ(screen.facts, c.facts);
  EXPECT_EQ(screen.stop, c.stop);
}

TEST(FirstScreen, HandMadeRomsGiveTheirKnownFirstScreens) {
  const std::vector<Case> all = cases();
  ASSERT_FALSE(all.empty());
  for (const Case& c : all) {
    for (const std::string& platform :
         c.guessed.empty() ? c.profiles : std::vector<std::string>{}) {
      SCOPED_TRACE(c.name + " as " + platform);
      expect_case(c, first_screen(c.rom, profile_of(platform)->quirks));
    }
    if (!c.guessed.empty()) {
      SCOPED_TRACE(c.name + " guessed");
      const FirstScreen screen = guessed_first_screen(c.rom);
      EXPECT_EQ(screen.guessed_platform, c.guessed);
      expect_case(c, screen);
    }
  }
}

// A real program runs clean (none in the folder reads outside memory or
// meets an unknown instruction when it fits in memory: the larger ones are
// XO-CHIP programs for 64 KiB), and one ROM always gives the same picture.
TEST(FirstScreen, RealRomsRunCleanAndTheSameTwice) {
  std::vector<testing_support::NamedRom> roms;
  for (auto& rom : testing_support::shared_roms())
    if (rom.name.ends_with(".ch8")) roms.push_back(std::move(rom));
  if (roms.empty())
    GTEST_SKIP() << "no real programs in " << testing_support::shared_roms_folder().string();
  constexpr std::size_t fits = 4096 - 0x200;
  for (const auto& rom : roms) {
    const FirstScreen first = guessed_first_screen(rom.bytes);
    const FirstScreen second = guessed_first_screen(rom.bytes);
    EXPECT_EQ(first.pixels.size(), static_cast<std::size_t>(first.width * first.height))
        << rom.name;
    EXPECT_EQ(first.pixels, second.pixels) << rom.name;
    EXPECT_EQ(first.facts, second.facts) << rom.name;
    EXPECT_EQ(first.stop, second.stop) << rom.name;
    if (rom.bytes.size() <= fits) {
      EXPECT_EQ(first.facts.unknown_instruction_at, std::nullopt) << rom.name;
      EXPECT_FALSE(first.facts.outside_memory) << rom.name;
    }
  }
}

}  // namespace
}  // namespace velmora::first_screen
