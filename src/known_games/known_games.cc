// Binary search of the sorted table, and its offsets turned into texts.
#include "known_games.h"

#include <algorithm>

#include "known_games_table.h"

namespace velmora::known_games {
namespace {

// Turns a SHA-1 into what the table holds on that ROM. The text overload decodes 40 hex digits
// into a digest and passes it to the digest overload, which finds the row by binary search and has
// game_of expand it. Title, authors and year are views into TEXTS, not copies, so they outlive the
// KnownGame they came in.
std::string_view text_at(std::uint16_t offset) { return std::string_view(TEXTS + offset); }

// An empty text gives no lines, and a final newline adds no empty one: "A\nB" and "A\nB\n" both
// give A and B.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::optional<std::uint8_t> hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

KnownGame game_of(const KnownRom& rom) {
  KnownGame game;
  game.title = text_at(rom.title);
  game.authors = lines(text_at(rom.authors));
  game.year = text_at(rom.year);
  for (std::uint8_t place : rom.platforms)
    if (place != NO_PLATFORM) game.platforms.push_back(PLATFORM_IDS[place]);
  for (std::size_t k = 0; k < KEY_COUNT; ++k)
    if (rom.keys[k] != NO_KEY) game.keys[k] = rom.keys[k];
  const first_screen::Profile* profile =
      game.platforms.empty() ? nullptr : first_screen::profile_of(game.platforms.front());
  const unsigned bits = profile ? first_screen::quirk_bits(profile->quirks) : 0;
  // Clearing comes last, so a bit in both masks ends up off: profile bits 011, set 100 and cleared
  // 001 give 110.
  game.quirks =
      first_screen::quirks_of_bits((bits | rom.quirks_set) & ~unsigned{rom.quirks_cleared});
  return game;
}

}  // namespace

std::optional<KnownGame> known_game(const Sha1Digest& sha1) {
  const KnownRom* end = KNOWN_ROMS + KNOWN_ROM_COUNT;
  const KnownRom* found =
      std::lower_bound(KNOWN_ROMS, end, sha1,
                       [](const KnownRom& rom, const Sha1Digest& key) { return rom.sha1 < key; });
  // lower_bound stops at the first row not below the key, which may be a different ROM or the end,
  // so equality is still to be checked.
  if (found == end || found->sha1 != sha1) return std::nullopt;
  return game_of(*found);
}

std::optional<KnownGame> known_game(std::string_view sha1_hex) {
  Sha1Digest digest;
  // This exact length keeps both digit indices below in range.
  if (sha1_hex.size() != 2 * digest.size()) return std::nullopt;
  for (std::size_t k = 0; k < digest.size(); ++k) {
    const auto high = hex_digit(sha1_hex[2 * k]), low = hex_digit(sha1_hex[2 * k + 1]);
    if (!high || !low) return std::nullopt;
    digest[k] = static_cast<std::uint8_t>(*high << 4 | *low);
  }
  return known_game(digest);
}

std::size_t known_rom_count() { return KNOWN_ROM_COUNT; }

}  // namespace velmora::known_games
