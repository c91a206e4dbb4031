// SHA-1 of a ROM's bytes: the key the CHIP-8 database knows each program by,
// and the page's test of two files holding the same ROM. Not for security.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velmora::known_games {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest sha1(std::span<const std::uint8_t> bytes);

// The digest as 40 lowercase hexadecimal digits, as the database writes it.
std::string sha1_hex(std::span<const std::uint8_t> bytes);

}  // namespace velmora::known_games
