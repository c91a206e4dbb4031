// The ROM compressor: a byte-oriented LZ77 variant read by the calculator-side
// interpreter. Its stream is a fixed format, and the encoder's choices are
// fixed too, so one ROM always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

inline constexpr std::size_t WINDOW_SIZE = 1024;
inline constexpr std::size_t MAX_MATCH_LENGTH = 63;
inline constexpr std::uint8_t ESCAPE_BYTE = 0xFF;

std::vector<std::uint8_t> compress_rom(std::span<const std::uint8_t> rom);

}  // namespace velmora
