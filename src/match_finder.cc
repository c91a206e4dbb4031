// The match search: chains over 3-byte strings, walked oldest first.
//
// A match worth a reference is three bytes or longer, or FF FF. Every match
// of three or more bytes starts at a position whose next three bytes equal
// p's, so it lies in p's chain. Once the best so far is L bytes long, a
// strictly longer match also holds p's three bytes at every offset k up to
// L - 3, so the walk may go on in the chain of offset k, whichever is rarest,
// from the best's own position plus k: every candidate it skips is one that
// cannot be longer. Candidates stay in ascending order throughout, so the
// first of the longest wins, as in the exhaustive scan.
#include "match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "compress.h"

namespace velmora {
namespace {

using Span = std::span<const std::uint8_t>;

// Past the last position of every chain, and beyond every window.
constexpr std::uint16_t kEnd = 0xFFFF;

// The oldest position a back-reference from p may start at.
std::size_t window_start(std::size_t p) { return p > WINDOW_SIZE ? p - WINDOW_SIZE : 0; }

std::uint64_t load8(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// The common prefix of the bytes from a and from b (a < b), eight per step.
std::size_t common_length(Span rom, std::size_t a, std::size_t b) {
  const std::size_t limit = rom.size() - b;
  std::size_t k = 0;
  for (; k + 8 <= limit; k += 8) {
    const std::uint64_t diff = load8(rom.data() + a + k) ^ load8(rom.data() + b + k);
    if (diff != 0) {
      const int zeros = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                   : std::countl_zero(diff);
      return k + static_cast<std::size_t>(zeros) / 8;
    }
  }
  while (k < limit && rom[a + k] == rom[b + k]) ++k;
  return k;
}

// Whether the match at j can be longer than `length` bytes (p + length is
// inside the ROM): it must hold p's byte at `length`, and the eight bytes up
// to it reject most that cannot.
bool may_be_longer(Span rom, std::size_t j, std::size_t p, std::size_t length) {
  if (length >= 7) return load8(rom.data() + j + length - 7) == load8(rom.data() + p + length - 7);
  return rom[j + length] == rom[p + length];
}

}  // namespace

MatchFinder::MatchFinder(Span rom) : rom_(rom), worth_searching_(rom.size() / 32 + 1) {
  if (rom.size() < 3) return;
  // About one hash per position: few collisions, and a small ROM gets small
  // tables.
  const std::size_t hashes = std::bit_ceil(rom.size());
  hash_bits_ = static_cast<unsigned>(std::countr_zero(hashes));
  next_.resize(rom.size() - 2);
  first_.assign(hashes, kEnd);
  // Counted on at most 255 positions spread over the ROM: that tells common
  // strings from rare ones, in a byte each, for a fraction of the work.
  count_.assign(hashes, 0);
  for (std::size_t i = 0; i + 3 <= rom.size(); i += rom.size() / 255 + 1)
    ++count_[hash(three_bytes(i))];
  // Backwards, so that each chain comes out ascending; `bytes` holds the
  // three bytes at i as three_bytes(i) does, rolled on by one per step.
  std::uint32_t bytes = 0;
  for (std::size_t i = rom.size(); i-- > 0;) {
    bytes = (bytes << 8 | rom[i]) & 0xFFFFFF;
    mark(i, i + 1 < rom.size() && (bytes & 0xFFFF) == 0xFFFF);
    if (i + 3 > rom.size()) continue;
    const std::size_t h = hash(bytes);
    const std::size_t later = first_[h];
    next_[i] = static_cast<std::uint16_t>(later);
    first_[h] = static_cast<std::uint16_t>(i);
    // The nearest later position in the window with the same three bytes
    // has a match; the chain holds others that merely hash alike, skipped
    // here, and the positions beyond it are marked from it in turn.
    std::size_t q = later;
    while (q < rom.size() && q - i <= WINDOW_SIZE && three_bytes(q) != bytes) q = next_[q];
    if (q < rom.size() && q - i <= WINDOW_SIZE) mark(q, true);
  }
}

void MatchFinder::mark(std::size_t p, bool worth) {
  worth_searching_[p / 32] |= std::uint32_t{worth} << (p % 32);
}

std::uint32_t MatchFinder::three_bytes(std::size_t i) const {
  return static_cast<std::uint32_t>(rom_[i]) | static_cast<std::uint32_t>(rom_[i + 1]) << 8 |
         static_cast<std::uint32_t>(rom_[i + 2]) << 16;
}

std::size_t MatchFinder::hash(std::uint32_t three_bytes) const {
  return (three_bytes * 0x9E3779B1u) >> (32 - hash_bits_);
}

Match MatchFinder::search(std::size_t p) {
  const std::size_t start = window_start(p);
  const std::size_t most = rom_.size() - p;
  if (most >= 3) {
    const std::size_t first = first_in_window(hash(three_bytes(p)), start);
    if (first < p) {
      const Match best = longest_in_chains(p, first, start);
      if (best.length > 2) return best;
    }
  }
  if (most >= 2 && rom_[p] == ESCAPE_BYTE && rom_[p + 1] == ESCAPE_BYTE) {
    const std::size_t j = oldest_escape_pair(start, p);
    if (j < p) return {2, j};
  }
  return {};
}

std::size_t MatchFinder::first_in_window(std::size_t hash, std::size_t start) {
  std::uint16_t& first = first_[hash];
  while (first < start) first = next_[first];
  return first;
}

// The walk starts in p's chain, at `first`; candidates shorter than three
// bytes (other strings with the same hash) never count.
Match MatchFinder::longest_in_chains(std::size_t p, std::size_t first, std::size_t start) {
  Match best{2, 0};
  // The chain walked is that of the three bytes at offset k from p, so its
  // positions less k are the candidates. The offsets below `scanned` have
  // been looked at for the rarest; the fewest positions any of them has is
  // `fewest`, at offset k.
  std::size_t k = 0;
  std::size_t scanned = 0;
  unsigned fewest = 256;
  std::size_t q = first;
  while (q < p + k) {
    const std::size_t j = q - k;
    if (may_be_longer(rom_, j, p, best.length)) {
      const std::size_t length = common_length(rom_, j, p);
      if (length > best.length) {
        best = {length, j};
        if (length == rom_.size() - p) break;
        // Offsets past the longest reference would only cost time in long runs.
        for (const std::size_t last = std::min(length, MAX_MATCH_LENGTH) - 2; scanned <= last;
             ++scanned) {
          const unsigned count = count_[hash(three_bytes(p + scanned))];
          if (count < fewest) {
            fewest = count;
            k = scanned;
          }
        }
        q = next_in_chain(j + k, p + k, start);
        continue;
      }
    }
    q = next_[q];
  }
  return best;
}

// The first position after i in the chain of the three bytes at `at`. When
// i holds them too, it is in that chain itself; otherwise the chain is entered
// at the window and walked up to i.
std::size_t MatchFinder::next_in_chain(std::size_t i, std::size_t at, std::size_t start) {
  if (three_bytes(i) == three_bytes(at)) return next_[i];
  std::size_t q = first_in_window(hash(three_bytes(at)), start);
  while (q <= i) q = next_[q];
  return q;
}

// The oldest FF FF in the window, or p when there is none. Both bounds only
// move forward, so the scan never goes over a position twice.
std::size_t MatchFinder::oldest_escape_pair(std::size_t start, std::size_t p) {
  escape_pair_ = std::max(escape_pair_, start);
  while (escape_pair_ < p &&
         (rom_[escape_pair_] != ESCAPE_BYTE || rom_[escape_pair_ + 1] != ESCAPE_BYTE))
    ++escape_pair_;
  return escape_pair_;
}

}  // namespace velmora
