// The table make_table.cmake makes of the CHIP-8 database: one row a ROM,
// sorted by SHA-1, its texts as offsets into one pool of NUL-ended UTF-8
// texts. Read it through known_games.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::known_games {

// A place in PLATFORM_IDS, or the end of a row's platforms.
inline constexpr std::uint8_t NO_PLATFORM = 0xFF;
// A row's key that the ROM does not use.
inline constexpr std::uint8_t NO_KEY = 0xFF;
inline constexpr std::size_t MAX_PLATFORMS = 8;
inline constexpr std::size_t KEY_COUNT = 8;

struct KnownRom {
  std::array<std::uint8_t, 20> sha1;
  std::uint16_t title;
  std::uint16_t authors;  // one a line; empty when the database names none
  std::uint16_t year;     // as the database writes it ("1991", "19xx"), or empty
  // Places in PLATFORM_IDS, the preferred first, the rest NO_PLATFORM.
  std::array<std::uint8_t, MAX_PLATFORMS> platforms;
  // The CHIP-8 key of up, down, left, right, a, b, player 2's up and down.
  std::array<std::uint8_t, KEY_COUNT> keys;
  // Quirks this ROM sets and clears on its first platform's (bits as in
  // known_games.h), where it needs its own.
  std::uint8_t quirks_set;
  std::uint8_t quirks_cleared;
};

extern const char TEXTS[];
extern const std::string_view PLATFORM_IDS[];
extern const std::size_t PLATFORM_COUNT;
extern const KnownRom KNOWN_ROMS[];
extern const std::size_t KNOWN_ROM_COUNT;

}  // namespace velmora::known_games
