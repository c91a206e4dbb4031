// Fuzzes the ROM compressor: every ROM's stream must read back as the ROM, be
// at most twice as long, and equal the exhaustive search's stream byte for
// byte. Inputs beyond the largest ROM are cut to it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compress.h"
#include "decompress.h"
#include "fuzz_check.h"
#include "reference_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  constexpr std::size_t kMaxRomSize = 4096;
  std::span<const std::uint8_t> rom(data, size < kMaxRomSize ? size : kMaxRomSize);
  std::vector<std::uint8_t> stream = compress_rom(rom);
  fuzz::require(stream.size() <= 2 * rom.size(), "stream longer than twice the ROM");
  std::optional<std::vector<std::uint8_t>> back = testing_support::decompress_rom(stream);
  fuzz::require(back.has_value(), "stream does not decode");
  fuzz::require(std::equal(back->begin(), back->end(), rom.begin(), rom.end()),
                "stream decodes to another ROM");
  fuzz::require(stream == testing_support::compress_rom_exhaustive(rom),
                "stream differs from the exhaustive search's");
  return 0;
}
