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

namespace detail {
// compress_rom with a chosen work budget for its first search stage, in steps
// per ROM byte (0: the suffix-order search from the start). The stream must
// not depend on it; tests use it to reach the second stage on small inputs.
std::vector<std::uint8_t> compress_rom_with_scan_budget(std::span<const std::uint8_t> rom,
                                                        std::size_t steps_per_byte);
}  // namespace detail

}  // namespace velmora
