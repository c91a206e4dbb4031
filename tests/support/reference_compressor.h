// The compressor's exhaustive match search, kept as the reference that the
// fast search in src/core/compress.cc must agree with byte for byte.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmora::testing_support {

// Compresses like compress_rom, but examines every window byte at every
// position and counts each candidate's match to its full length.
std::vector<std::uint8_t> compress_rom_exhaustive(std::span<const std::uint8_t> rom);

}  // namespace velmora::testing_support
