// The exhaustive match search: the plainest reading of the encoding rule.
#include "reference_compressor.h"

#include <cstddef>

#include "compress.h"

namespace velmora::testing_support {

// Encodes greedily from left to right: the longest match in the window becomes a back-reference if
// that saves bytes, otherwise one byte goes out as a literal.
std::vector<std::uint8_t> compress_rom_exhaustive(std::span<const std::uint8_t> rom) {
  const std::size_t n = rom.size();
  std::vector<std::uint8_t> out;
  std::size_t p = 0;
  while (p < n) {
    const std::size_t start = p >= WINDOW_SIZE ? p - WINDOW_SIZE : 0;
    std::size_t best_length = 0;
    std::size_t best_source = 0;
    for (std::size_t j = start; j < p; ++j) {
      if (rom[j] != rom[p]) continue;
      std::size_t length = 0;
      while (p + length < n && rom[j + length] == rom[p + length]) ++length;
      // Strictly greater keeps the earliest source among equal lengths, which decides the distance
      // bytes written.
      if (length > best_length) {
        best_length = length;
        best_source = j;
      }
    }
    const std::size_t length = best_length > MAX_MATCH_LENGTH ? MAX_MATCH_LENGTH : best_length;
    std::size_t cost = 0;
    for (std::size_t k = 0; k < length; ++k) cost += rom[p + k] == ESCAPE_BYTE ? 2 : 1;
    // A back-reference takes 3 bytes, so it must replace at least 4: two 0xFF qualify, three plain
    // bytes do not.
    if (length >= 1 && cost >= 4) {
      const std::size_t distance = p - best_source - 1;
      out.push_back(ESCAPE_BYTE);
      // Length 5 and distance 300 give 5 + 64 * 1 = 69, then 44.
      out.push_back(static_cast<std::uint8_t>(length + 64 * (distance / 256)));
      out.push_back(static_cast<std::uint8_t>(distance % 256));
      p += length;
    } else {
      out.push_back(rom[p]);
      if (rom[p] == ESCAPE_BYTE) out.push_back(0x00);
      ++p;
    }
  }
  return out;
}

}  // namespace velmora::testing_support
