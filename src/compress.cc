// The ROM compressor. (Placeholder: literals only, until the match search lands.)
#include "compress.h"

namespace velmora {

std::vector<std::uint8_t> compress_rom(std::span<const std::uint8_t> rom) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t b : rom) {
    out.push_back(b);
    if (b == ESCAPE_BYTE) out.push_back(0);
  }
  return out;
}

}  // namespace velmora
