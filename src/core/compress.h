// The ROM compressor: a byte-oriented LZ77 variant read by the calculator-side
// interpreter. Its stream is a fixed format, and the encoder's choices are
// fixed too, so one ROM always gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "stream_format.h"

namespace velmora {

std::vector<std::uint8_t> compress_rom(std::span<const std::uint8_t> rom);

}  // namespace velmora
