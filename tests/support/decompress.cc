// The stream reader: literals, escaped 0xFF, and back-references copied one
// byte at a time so that an overlapping source repeats what it just wrote.
#include "decompress.h"

#include <cstddef>

namespace velmora::testing_support {

std::optional<std::vector<std::uint8_t>> decompress_rom(std::span<const std::uint8_t> stream) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < stream.size()) {
    const std::uint8_t first = stream[i++];
    if (first != 0xFF) {
      out.push_back(first);
      continue;
    }
    if (i >= stream.size()) return std::nullopt;
    const std::uint8_t b2 = stream[i++];
    if (b2 == 0x00) {
      out.push_back(0xFF);
      continue;
    }
    if (i >= stream.size()) return std::nullopt;
    const std::uint8_t b3 = stream[i++];
    const std::size_t length = b2 % 64;
    const std::size_t back = 256 * (b2 / 64) + b3 + 1;
    if (length < 2 || back > out.size()) return std::nullopt;
    for (std::size_t k = 0; k < length; ++k) out.push_back(out[out.size() - back]);
  }
  return out;
}

}  // namespace velmora::testing_support
