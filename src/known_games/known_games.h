// The programs the public CHIP-8 database knows, looked up by the SHA-1 of a
// ROM's bytes: what a row of the page says of a ROM (title, authors, year,
// the platforms it was written for, its keys) and the quirks its first
// screen runs with. The table is the database's, made at build time
// (make_table.cmake); the command line does not use it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "first_screen.h"
#include "sha1.h"

namespace velmora::known_games {

// The keys a ROM may list, in the database's names and order.
inline constexpr std::array<std::string_view, 8> KEY_NAMES = {
    "up", "down", "left", "right", "a", "b", "player2Up", "player2Down"};

struct KnownGame {
  std::string_view title;
  std::vector<std::string_view> authors;
  std::string_view year;  // "1991", "19xx"; empty when the database has none
  // The database's platform ids, the preferred first.
  std::vector<std::string_view> platforms;
  // The CHIP-8 key (0 to 15) of each of KEY_NAMES the ROM uses.
  std::array<std::optional<std::uint8_t>, KEY_NAMES.size()> keys;
  // The first platform's profile with the ROM's own quirks on it.
  first_screen::Quirks quirks;
};

std::optional<KnownGame> known_game(const Sha1Digest& sha1);

// The same from 40 hexadecimal digits; none for text that is not a digest.
std::optional<KnownGame> known_game(std::string_view sha1_hex);

// How many ROMs the table knows.
std::size_t known_rom_count();

}  // namespace velmora::known_games
