// The fixed numbers of the compressed stream, shared by the compressor that
// writes it and the match search that feeds the compressor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// How far back a reference may point.
inline constexpr std::size_t WINDOW_SIZE = 1024;
// The longest run one reference can copy.
inline constexpr std::size_t MAX_MATCH_LENGTH = 63;
// Opens a reference; the byte itself is written as ESCAPE_BYTE 0x00.
inline constexpr std::uint8_t ESCAPE_BYTE = 0xFF;

}  // namespace velmora
