// The compressor's match search, apart from the stream format because it is
// the only part where speed matters. It must choose exactly what the
// exhaustive scan in tests/support/reference_compressor.cc chooses; the
// differential tests in src/core/compress_test.cc and the fuzz target
// fuzz/fuzz_compress.cc compare the two streams byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "stream_format.h"

namespace velmora {

struct Match {
  std::size_t length = 0;  // uncut
  std::size_t source = 0;
};

// Finds matches through chains of the positions whose next KEY_LENGTH bytes
// hash alike, each chain ascending, so that it is walked oldest first.
template <std::size_t KEY_LENGTH>
class MatchFinder {
 public:
  // Positions are 16 bits wide: the ROM is at most 65535 bytes long.
  explicit MatchFinder(std::span<const std::uint8_t> rom);

  // The longest match for position p, the oldest on equal lengths, among the
  // matches of KEY_LENGTH or more bytes; failing those, the oldest FF FF when
  // p starts with FF FF, the only shorter match ever worth a reference.
  // Otherwise a length below KEY_LENGTH.
  Match longest(std::size_t p) {
    // Most positions of noise hold no 0xFF and no earlier position in their
    // window hashes alike: they are settled here, without a call.
    if (!may_match(p) && rom_[p] != ESCAPE_BYTE) return {};
    return search(p);
  }

 private:
  // Whether an earlier position in p's window hashes like p's key.
  bool may_match(std::size_t p) const { return may_match_[p] != 0; }

  static std::size_t window_start(std::size_t p) { return p > WINDOW_SIZE ? p - WINDOW_SIZE : 0; }

  // The KEY_LENGTH bytes at i. Four are loaded at once; three are put
  // together byte by byte, since copying three bytes into a word would make
  // the next load of the word wait for the partial store.
  std::uint32_t key(std::size_t i) const {
    std::uint32_t key;
    if constexpr (KEY_LENGTH == 4) {
      std::memcpy(&key, rom_.data() + i, 4);
    } else {
      key = static_cast<std::uint32_t>(rom_[i]) | static_cast<std::uint32_t>(rom_[i + 1]) << 8 |
            static_cast<std::uint32_t>(rom_[i + 2]) << 16;
    }
    return key;
  }

  // The key at i hashed to `bits` bits, by Fibonacci hashing: the multiplier
  // (2^32 over the golden ratio) spreads nearby keys over the top bits, which
  // are the ones kept.
  std::size_t hash(std::size_t i, unsigned bits) const {
    return (key(i) * 0x9E3779B1u) >> (32 - bits);
  }

  // The first position, from the start of p's window on, in the chain of the
  // key at i. The window only moves forward, so neither does that.
  std::size_t first_in_window(std::size_t i, std::size_t p) {
    std::uint16_t& first = first_[hash(i, hash_bits_)];
    while (first < window_start(p)) first = next_[first];
    return first;
  }

  Match search(std::size_t p);
  Match longest_in_chains(std::size_t p);
  std::size_t next_after(std::size_t i, std::size_t at, std::size_t p);
  std::size_t oldest_escape_pair(std::size_t p);

  std::span<const std::uint8_t> rom_;
  unsigned hash_bits_ = 0;
  // Per position, the next one in its chain; per hash, the first position in
  // the window; per shorter hash, about how common its strings are.
  std::vector<std::uint16_t> next_;
  std::vector<std::uint16_t> first_;
  std::array<std::uint8_t, 256> count_{};
  std::vector<std::uint8_t> may_match_;  // one per position
  std::size_t escape_pair_ = 0;          // no FF FF lies in the window before this
};

extern template class MatchFinder<3>;
extern template class MatchFinder<4>;

// Calls parse with the finder that suits the ROM. Chains over three bytes are
// needed because a 3-byte match holding 0xFF is worth a reference; a ROM
// without 0xFF has none, so chains over four bytes, which are shorter on
// data of few distinct bytes, find all it needs.
template <class Parse>
auto with_match_finder(std::span<const std::uint8_t> rom, Parse parse) {
  if (rom.empty() || std::memchr(rom.data(), ESCAPE_BYTE, rom.size()) == nullptr) {
    MatchFinder<4> finder(rom);
    return parse(finder);
  }
  MatchFinder<3> finder(rom);
  return parse(finder);
}

}  // namespace velmora
