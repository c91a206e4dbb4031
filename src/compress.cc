// The ROM compressor: a greedy LZ77 parse with an exact, fast match search.
//
// The search must pick what an exhaustive scan of the window picks: the
// candidate with the greatest uncut match length, the oldest one on equal
// lengths. Up to a few hundred candidates (noise, code) are measured one by
// one, oldest first, from per-byte position lists read in order:
// a later one can only be strictly longer if it also matches at the best
// length so far, which one byte tells, and nothing beats a match that
// reaches the end of the ROM.
//
// Many candidates (0xFF-heavy data, small alphabets) are narrowed on
// bitsets instead. For every byte value the ROM's positions holding it form
// one bitset; the candidates that match k + 1 bytes are those that matched k,
// intersected with the bitset of the byte at p + k shifted down by k. A
// window of 1024 candidates is 16 or 17 words, words that fall empty are
// trimmed from both ends, and all candidates leave in the same step, so the
// set is always the longest matches so far and its lowest bit the oldest.
//
// Runs and repeats keep every candidate step after step, all matching far,
// so as soon as a step drops none (or after 64 steps) the rest are measured
// one by one as above.
// There the first (oldest) one usually reaches the end or its equals are
// rejected by their single byte, and each such search is followed by a
// back-reference of 63 bytes: at most n / 63 of them.
//
// On noise most bytes have no earlier pair at all, and a table of the pairs
// seen settles them as literals before any search (PairFilter).
#include "compress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace velmora {
namespace {

using Span = std::span<const std::uint8_t>;

constexpr std::size_t kWordBits = 64;
// Up to this many candidates, measuring each is cheaper than bitset steps.
constexpr std::size_t kFewCandidates = 256;
// Bitset steps of one search at most, so that candidates leaving one per step
// over a long match cannot make it cost 17 words per byte of that match.
constexpr std::size_t kMostSteps = 64;
// The window spans at most this many words of the position bitsets.
constexpr std::size_t kWindowWords = WINDOW_SIZE / kWordBits + 1;

// The oldest position a back-reference from p may start at.
std::size_t window_start(std::size_t p) { return p > WINDOW_SIZE ? p - WINDOW_SIZE : 0; }

struct Match {
  std::size_t length = 0;
  std::size_t source = 0;
};

// The common prefix of the bytes from a and from b (a < b), eight per step.
std::size_t common_length(Span rom, std::size_t a, std::size_t b) {
  const std::size_t limit = rom.size() - b;
  std::size_t k = 0;
  for (; k + 8 <= limit; k += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, rom.data() + a + k, 8);
    std::memcpy(&y, rom.data() + b + k, 8);
    if (x != y) {
      const std::uint64_t diff = x ^ y;
      const int zeros = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                   : std::countl_zero(diff);
      return k + static_cast<std::size_t>(zeros) / 8;
    }
  }
  while (k < limit && rom[a + k] == rom[b + k]) ++k;
  return k;
}

// The longest match among candidates offered oldest first: a later one can
// only be strictly longer if it also matches at the best length so far,
// which one byte tells, and nothing beats a match that reaches the end.
class LongestOf {
 public:
  // Every candidate offered matches the first `known` bytes at p.
  LongestOf(Span rom, std::size_t p, std::size_t known)
      : rom_(rom), p_(p), known_(known), most_(rom.size() - p) {}

  // False once no later candidate can do better.
  bool offer(std::size_t j) {
    if (best_.length != 0 && rom_[j + best_.length] != rom_[p_ + best_.length]) return true;
    // Most candidates in noise end right here; spare them the long compare.
    const std::size_t length = known_ == most_ || rom_[j + known_] != rom_[p_ + known_]
                                   ? known_
                                   : known_ + common_length(rom_, j + known_, p_ + known_);
    if (length > best_.length) best_ = {length, j};
    return best_.length < most_;
  }

  Match best() const { return best_; }

 private:
  Span rom_;
  std::size_t p_;
  std::size_t known_;
  std::size_t most_;
  Match best_;
};

// The ROM's positions grouped by byte value, ascending in each group (so a
// scan of candidates reads memory in order instead of chasing links), with
// two cursors per value: the first position inside the window and the first
// at or after the current position. Both only move forward, as the window
// does.
class PositionLists {
 public:
  explicit PositionLists(Span rom) : positions_(rom.size() + 1) {
    std::array<std::uint32_t, 257> begin{};
    for (std::uint8_t b : rom) ++begin[b + 1];
    for (std::size_t v = 1; v <= 256; ++v) begin[v] += begin[v - 1];
    std::copy_n(begin.begin(), 256, first_.begin());
    std::copy_n(begin.begin(), 256, window_.begin());
    std::copy_n(begin.begin(), 256, now_.begin());
    std::copy_n(begin.begin() + 1, 256, end_.begin());
    std::array<std::uint32_t, 256> next = first_;
    for (std::size_t i = 0; i < rom.size(); ++i)
      positions_[next[rom[i]]++] = static_cast<std::uint32_t>(i);
  }

  // Every position holding `value`.
  std::span<const std::uint32_t> all(std::uint8_t value) const {
    return std::span(positions_).subspan(first_[value], end_[value] - first_[value]);
  }

  // The positions holding `value` from `start` up to p, p excluded.
  std::span<const std::uint32_t> window(std::uint8_t value, std::size_t start, std::size_t p) {
    std::uint32_t& from = window_[value];
    std::uint32_t& to = now_[value];
    while (from < end_[value] && positions_[from] < start) ++from;
    while (to < end_[value] && positions_[to] < p) ++to;
    return std::span(positions_).subspan(from, to - from);
  }

 private:
  std::vector<std::uint32_t> positions_;
  std::array<std::uint32_t, 256> first_;
  std::array<std::uint32_t, 256> end_;
  std::array<std::uint32_t, 256> window_;
  std::array<std::uint32_t, 256> now_;
};

// For each byte value, the bitset of its positions, made the first time it
// is asked for (noise never needs most of them) and packed in that order, so
// that a fresh process touches as few memory pages as it can. A spare zero
// word lets a 64-bit read at any bit offset stay inside.
class PositionSets {
 public:
  PositionSets(Span rom, const PositionLists& lists)
      : lists_(lists),
        words_(rom.size() / kWordBits + 2),
        bits_(std::make_unique_for_overwrite<std::uint64_t[]>(256 * words_)) {
    slot_.fill(kNone);
  }

  const std::uint64_t* of(std::uint8_t value) {
    if (slot_[value] != kNone) return &bits_[slot_[value] * words_];
    slot_[value] = made_++;
    std::uint64_t* set = &bits_[slot_[value] * words_];
    std::fill_n(set, words_, 0);
    for (std::uint32_t i : lists_.all(value))
      set[i / kWordBits] |= std::uint64_t{1} << (i % kWordBits);
    return set;
  }

 private:
  static constexpr std::size_t kNone = 256;
  const PositionLists& lists_;
  std::size_t words_;
  std::unique_ptr<std::uint64_t[]> bits_;
  std::array<std::size_t, 256> slot_;
  std::size_t made_ = 0;
};

class MatchFinder {
 public:
  explicit MatchFinder(Span rom) : rom_(rom), lists_(rom), sets_(rom, lists_) {}

  Match longest(std::size_t p) {
    if (p == 0) return {};
    const std::size_t start = window_start(p);
    const std::span<const std::uint32_t> candidates = lists_.window(rom_[p], start, p);
    if (candidates.size() > kFewCandidates) return longest_of_many(p, start);
    LongestOf longest(rom_, p, 1);
    for (std::uint32_t j : candidates)
      if (!longest.offer(j)) break;
    return longest.best();
  }

 private:
  Match longest_of_many(std::size_t p, std::size_t start) {
    base_ = start / kWordBits;
    lo_ = 0;
    hi_ = (p - 1) / kWordBits - base_;
    const std::uint64_t* first = sets_.of(rom_[p]);
    for (std::size_t w = lo_; w <= hi_; ++w) set_[w] = first[base_ + w];
    set_[lo_] &= ~std::uint64_t{0} << (start % kWordBits);
    set_[hi_] &= ~std::uint64_t{0} >> (kWordBits - 1 - (p - 1) % kWordBits);
    trim();

    // Here every member of the set matches k bytes.
    const std::size_t most = rom_.size() - p;
    std::size_t k = 1;
    for (bool narrowing = true; narrowing && k < most && k < kMostSteps; ++k) {
      const std::size_t oldest = lowest();
      const std::uint64_t dropped = narrow(sets_.of(rom_[p + k]), k);
      if (!trim()) return {k, oldest};
      // A step that drops no candidate suggests runs or repeats, where
      // the candidates match long: measure them instead.
      narrowing = dropped != 0;
    }
    if (k == most) return {k, lowest()};
    LongestOf longest(rom_, p, k);
    for (std::size_t w = lo_; w <= hi_; ++w) {
      for (std::uint64_t bits = set_[w]; bits != 0; bits &= bits - 1)
        if (!longest.offer(word_start(w) + static_cast<std::size_t>(std::countr_zero(bits))))
          return longest.best();
    }
    return longest.best();
  }

  // Keeps the candidates j whose byte at j + k is in `next`; returns the
  // bits of those dropped.
  std::uint64_t narrow(const std::uint64_t* next, std::size_t k) {
    const std::uint64_t* from = next + base_ + k / kWordBits;
    const unsigned shift = k % kWordBits;
    std::uint64_t dropped = 0;
    for (std::size_t w = lo_; w <= hi_; ++w) {
      const std::uint64_t bits =
          shift == 0 ? from[w] : (from[w] >> shift) | (from[w + 1] << (kWordBits - shift));
      dropped |= set_[w] & ~bits;
      set_[w] &= bits;
    }
    return dropped;
  }

  std::size_t word_start(std::size_t w) const { return (base_ + w) * kWordBits; }

  std::size_t lowest() const {
    return word_start(lo_) + static_cast<std::size_t>(std::countr_zero(set_[lo_]));
  }

  // Drops empty words from both ends; false when the set is empty.
  bool trim() {
    while (lo_ <= hi_ && set_[lo_] == 0) ++lo_;
    while (hi_ > lo_ && set_[hi_] == 0) --hi_;
    return lo_ <= hi_;
  }

  Span rom_;
  PositionLists lists_;
  PositionSets sets_;
  std::array<std::uint64_t, kWindowWords> set_{};
  std::size_t base_ = 0;  // the first word of the window in the position sets
  std::size_t lo_ = 0;    // the set's first and last non-empty words
  std::size_t hi_ = 0;
};

// Tells, before any search, that no window position starts a match of two
// bytes or more with p, so the byte goes out as a literal whatever the search
// would pick (a back-reference is never worth it for one byte). A table holds,
// by a hash of the two bytes, the last position whose pair had that hash:
// when it is empty or older than the window, no position in the window starts
// that pair. A hit or a collision only sends p on to the real search, so the
// answer never changes; on noise almost every byte is settled here.
class PairFilter {
 public:
  explicit PairFilter(Span rom) : rom_(rom) {}

  bool may_match(std::size_t p, std::size_t start) {
    if (p + 2 > rom_.size()) return false;
    for (; added_ < p; ++added_) last_[hash(added_)] = static_cast<std::uint16_t>(added_ + 1);
    const std::size_t last = last_[hash(p)];
    return last != 0 && last - 1 >= start;
  }

 private:
  static constexpr unsigned kHashBits = 13;

  std::size_t hash(std::size_t at) const {
    const std::uint32_t pair = static_cast<std::uint32_t>(rom_[at]) << 8 | rom_[at + 1];
    return (pair * 0x9E3779B1u) >> (32 - kHashBits);
  }

  Span rom_;
  std::size_t added_ = 0;  // pairs starting before this position are in the table
  std::array<std::uint16_t, 1u << kHashBits> last_{};
};

// What the bytes would cost as literals: 0xFF needs two.
std::size_t literal_cost(Span bytes) {
  return bytes.size() + static_cast<std::size_t>(std::ranges::count(bytes, ESCAPE_BYTE));
}

void append_literal(std::vector<std::uint8_t>& out, std::uint8_t byte) {
  out.push_back(byte);
  if (byte == ESCAPE_BYTE) out.push_back(0x00);
}

// Length in the low six bits, the distance field's top two bits above them.
void append_reference(std::vector<std::uint8_t>& out, std::size_t length, std::size_t distance) {
  out.push_back(ESCAPE_BYTE);
  out.push_back(static_cast<std::uint8_t>(length | (distance >> 8) << 6));
  out.push_back(static_cast<std::uint8_t>(distance));
}

}  // namespace

std::vector<std::uint8_t> compress_rom(Span rom) {
  std::vector<std::uint8_t> out;
  out.reserve(2 * rom.size());
  MatchFinder finder(rom);
  auto filter = std::make_unique<PairFilter>(rom);
  for (std::size_t p = 0; p < rom.size();) {
    if (!filter->may_match(p, window_start(p))) {
      append_literal(out, rom[p]);
      ++p;
      continue;
    }
    const Match match = finder.longest(p);
    const std::size_t length = std::min(match.length, MAX_MATCH_LENGTH);
    // A reference is three bytes: worth it only for what costs four or more.
    if (length > 0 && literal_cost(rom.subspan(p, length)) >= 4) {
      append_reference(out, length, p - match.source - 1);
      p += length;
    } else {
      append_literal(out, rom[p]);
      ++p;
    }
  }
  return out;
}

}  // namespace velmora
