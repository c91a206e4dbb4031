// The compressor's match search, apart from the stream format because it is
// the only part where speed matters. It must choose exactly what the
// exhaustive scan in tests/support/reference_compressor.cc chooses; the
// differential tests in src/compress_test.cc and the fuzz target
// fuzz/fuzz_compress.cc compare the two streams byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

struct Match {
  std::size_t length = 0;  // uncut
  std::size_t source = 0;
};

// Finds matches through chains of the positions whose next three bytes hash
// alike, each chain ascending, so that it is walked oldest first.
class MatchFinder {
 public:
  // Positions are 16 bits wide: the ROM is shorter than 65535 bytes.
  explicit MatchFinder(std::span<const std::uint8_t> rom);

  // The longest match for position p, the oldest on equal lengths, among the
  // matches of three or more bytes; failing those, the oldest FF FF when p
  // starts with FF FF, the only shorter match ever worth a reference.
  // Otherwise a length below 2.
  Match longest(std::size_t p) {
    return (worth_searching_[p / 32] >> (p % 32) & 1) != 0 ? search(p) : Match{};
  }

 private:
  void mark(std::size_t p, bool worth);
  Match search(std::size_t p);
  std::uint32_t three_bytes(std::size_t i) const;
  std::size_t hash(std::uint32_t three_bytes) const;
  std::size_t first_in_window(std::size_t hash, std::size_t start);
  Match longest_in_chains(std::size_t p, std::size_t first, std::size_t start);
  std::size_t next_in_chain(std::size_t i, std::size_t at, std::size_t start);
  std::size_t oldest_escape_pair(std::size_t start, std::size_t p);

  std::span<const std::uint8_t> rom_;
  unsigned hash_bits_ = 0;
  // Per position, the next one in its chain; per hash, the first position in
  // the window (moved on as the window slides) and about how common it is.
  std::vector<std::uint16_t> next_;
  std::vector<std::uint16_t> first_;
  std::vector<std::uint8_t> count_;
  // One bit per position: whether an earlier position in the window shares its
  // hash, or it starts FF FF. Most positions of noise are settled by that.
  std::vector<std::uint32_t> worth_searching_;
  std::size_t escape_pair_ = 0;  // no FF FF lies in the window before this
};

}  // namespace velmora
