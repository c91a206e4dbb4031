// Generated 4096-byte inputs that are hard for the compressor's match search
// in one way each, shared by the benchmarks and the instruction-count check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::testing_support {

using Bytes = std::vector<std::uint8_t>;

// A random pattern of `period` bytes, repeated.
Bytes periodic(std::size_t period);
// Random bytes.
Bytes random_rom();
// Three bytes in four are 0xFF, the rest 0 to 3.
Bytes escape_heavy();
// Random over four byte values: every byte has about 256 candidates in the
// window, and none of the next bytes is rarer.
Bytes small_alphabet();
// Runs of 0xFF, each followed by one byte from a wide range.
Bytes rare_after_runs();
// The same 6-byte prefix again and again with a different byte after it:
// every search finds hundreds of equally long matches.
Bytes near_equal();

}  // namespace velmora::testing_support
