// The match search: chains over keys of KEY_LENGTH bytes, walked oldest
// first.
//
// A match worth a reference is three bytes or longer, or FF FF; in a ROM
// without 0xFF it is four bytes or longer, so there keys are four bytes.
// Every match at least as long as a key starts at a position whose key equals
// p's, so it lies in p's chain. Once the best so far is L bytes long, a
// strictly longer match also holds p's key at every offset k up to
// L + 1 - KEY_LENGTH, so the walk may go on in the chain of offset k,
// whichever is rarest: from the best's own position plus k when the best
// holds that key too, else from the window's start up to there. Every
// candidate it skips is one that cannot be longer, and candidates stay in
// ascending order throughout, so the first of the longest wins, as in the
// exhaustive scan. When there is no match as long as a key, the oldest FF FF
// in the window is the answer.
//
// For example, with keys of four bytes (the ROM holds no 0xFF), at p = 15 of
//
//   position  0    5    10   15
//   ROM       abcdXabcdZabcdYabcdY
//
// p's key "abcd" has the chain 0, 5, 10, 15. The walk meets 0 first: a match
// of 4 bytes, as X is not Y. A longer one must also hold p's key at offset
// 1, "bcdY", whose chain 11, 16 is the rarer (two positions against four).
// The best does not hold "bcdY", so the walk goes on in that chain from the
// window's start, past 0 + 1: at 11, the candidate 11 - 1 = 10. It has
// skipped 5, which cannot be longer. At 10 the match runs to the ROM's end:
// 5 bytes, the answer.
#include "match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora {
namespace {

using Span = std::span<const std::uint8_t>;

std::uint64_t load8(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

// How many leading bytes (in memory order) two words share, given their xor.
std::size_t equal_bytes(std::uint64_t diff) {
  const int zeros =
      std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
  return static_cast<std::size_t>(zeros) / 8;
}

// The common prefix of the bytes from a and from b (a < b), eight per step.
std::size_t common_length(Span rom, std::size_t a, std::size_t b) {
  const std::size_t limit = rom.size() - b;
  std::size_t k = 0;
  for (; k + 8 <= limit; k += 8) {
    const std::uint64_t diff = load8(rom.data() + a + k) ^ load8(rom.data() + b + k);
    if (diff != 0) return k + equal_bytes(diff);
  }
  while (k < limit && rom[a + k] == rom[b + k]) ++k;
  return k;
}

// The length of the match at j, or less when it cannot be longer than `best`
// bytes (p + best is inside the ROM): eight bytes up to `best` tell most that
// cannot. Below eight bytes, the first eight tell the length itself.
// Inline, as the walk calls it for every candidate.
inline std::size_t length_if_longer(Span rom, std::size_t j, std::size_t p, std::size_t best) {
  if (best >= 7) {
    if (load8(rom.data() + j + best - 7) != load8(rom.data() + p + best - 7)) return 0;
  } else if (p + 8 <= rom.size()) {
    const std::uint64_t diff = load8(rom.data() + j) ^ load8(rom.data() + p);
    if (diff != 0) return equal_bytes(diff);
  }
  return common_length(rom, j, p);
}

}  // namespace

template <std::size_t KEY_LENGTH>
MatchFinder<KEY_LENGTH>::MatchFinder(Span rom) : rom_(rom), may_match_(rom.size() + 1) {
  if (rom.size() < KEY_LENGTH) return;
  // About two hashes per position: few collisions, and a small ROM gets small
  // tables.
  const std::size_t hashes = 2 * std::bit_ceil(rom.size());
  hash_bits_ = static_cast<unsigned>(std::countr_zero(hashes));
  next_.resize(rom.size() - KEY_LENGTH + 1);
  // Chains end in the ROM's size, a position past every window.
  first_.assign(hashes, static_cast<std::uint16_t>(rom.size()));
  // Backwards, so that each chain comes out ascending.
  for (std::size_t i = rom.size() - KEY_LENGTH + 1; i-- > 0;) {
    const std::size_t h = hash(i, hash_bits_);
    const std::size_t later = first_[h];
    next_[i] = static_cast<std::uint16_t>(later);
    first_[h] = static_cast<std::uint16_t>(i);
    // i is later's only predecessor in its chain, so this is later's one
    // store, and it needs no branch.
    may_match_[later] = later - i <= WINDOW_SIZE;
  }
  // Counted on at most 255 positions spread over the ROM, in 256 hashes: that
  // tells common strings from rare ones, in a byte each, for a fraction of
  // the work and the memory.
  for (std::size_t i = 0; i + KEY_LENGTH <= rom.size(); i += rom.size() / 255 + 1)
    ++count_[hash(i, 8)];
}

template <std::size_t KEY_LENGTH>
Match MatchFinder<KEY_LENGTH>::search(std::size_t p) {
  const std::size_t most = rom_.size() - p;
  if (may_match(p)) {
    const Match best = longest_in_chains(p);
    if (best.length >= KEY_LENGTH) return best;
  }
  if (most >= 2 && rom_[p] == ESCAPE_BYTE && rom_[p + 1] == ESCAPE_BYTE) {
    const std::size_t j = oldest_escape_pair(p);
    if (j < p) return {2, j};
  }
  return {};
}

// The walk starts in p's chain; candidates shorter than a key (other keys
// with the same hash) never count.
template <std::size_t KEY_LENGTH>
Match MatchFinder<KEY_LENGTH>::longest_in_chains(std::size_t p) {
  Match best{KEY_LENGTH - 1, 0};
  // The chain walked is that of the key at `chain_offset` from p, so its
  // positions less `chain_offset` are the candidates; it is the rarest offset
  // looked at, with `fewest_sampled` sampled positions. The offsets below
  // `offsets_seen` have been looked at; `in_chain` is the walk's place.
  std::size_t chain_offset = 0;
  std::size_t offsets_seen = 0;
  unsigned fewest_sampled = 256;
  const auto look_at = [&](std::size_t offset) {
    const unsigned sampled = count_[hash(p + offset, 8)];
    if (sampled < fewest_sampled) {
      fewest_sampled = sampled;
      chain_offset = offset;
    }
  };
  std::size_t in_chain = first_in_window(p, p);
  while (in_chain < p + chain_offset) {
    const std::size_t candidate = in_chain - chain_offset;
    const std::size_t length = length_if_longer(rom_, candidate, p, best.length);
    if (length > best.length) {
      best = {length, candidate};
      if (length == rom_.size() - p) break;
      // Every offset up to the longest reference, and the last one, whose
      // key holds the byte the best failed on: the ones between would only
      // cost time in long runs, and past a run the last is the rare one.
      for (const std::size_t last = std::min(length, MAX_MATCH_LENGTH) + 1 - KEY_LENGTH;
           offsets_seen <= last; ++offsets_seen)
        look_at(offsets_seen);
      if (length > MAX_MATCH_LENGTH) look_at(length + 1 - KEY_LENGTH);
      // The best holds p's key at `chain_offset` when it matches past it;
      // else the chain is entered at p's window and walked up to the best's.
      in_chain = chain_offset + KEY_LENGTH <= length
                     ? next_[candidate + chain_offset]
                     : next_after(candidate + chain_offset, p + chain_offset, p);
      continue;
    }
    in_chain = next_[in_chain];
  }
  return best;
}

// The first position after i in the chain of the key at `at`, walked from
// the start of p's window.
template <std::size_t KEY_LENGTH>
std::size_t MatchFinder<KEY_LENGTH>::next_after(std::size_t i, std::size_t at, std::size_t p) {
  std::size_t q = first_in_window(at, p);
  while (q <= i) q = next_[q];
  return q;
}

// The oldest FF FF in p's window, or p when there is none. Both bounds only
// move forward, so the scan never goes over a position twice.
template <std::size_t KEY_LENGTH>
std::size_t MatchFinder<KEY_LENGTH>::oldest_escape_pair(std::size_t p) {
  escape_pair_ = std::max(escape_pair_, window_start(p));
  while (escape_pair_ < p &&
         (rom_[escape_pair_] != ESCAPE_BYTE || rom_[escape_pair_ + 1] != ESCAPE_BYTE))
    ++escape_pair_;
  return escape_pair_;
}

template class MatchFinder<3>;
template class MatchFinder<4>;

}  // namespace velmora
