// The ROM compressor: a greedy LZ77 parse with an exact, fast match search.
//
// The search must pick what an exhaustive scan of the window picks: the
// candidate with the greatest uncut match length, the oldest one on equal
// lengths. Candidates come oldest first from per-byte position lists.
//
// Up to a hundred or so (noise, code) are measured from the list: one compare
// of eight bytes gives most of them their length without a branch, and once
// one matches all eight, the rest go through a careful scan where a later
// candidate can only be strictly longer if it also matches the eight bytes up
// to the best length so far, and nothing beats a match that reaches the end.
//
// Many candidates (0xFF-heavy data, small alphabets, runs) take one of two
// other ways. When one of the next few bytes is rare, its own positions, that
// far back, are all the candidates that can match past it, and they are few;
// if none does, that also bounds every other match.
// Otherwise the candidates are narrowed on bitsets: for every byte value the
// ROM's positions holding it form one bitset, and the candidates that match
// k + 1 bytes are those that matched k, intersected with the bitset of the
// byte at p + k shifted down by k. All candidates leave in the same step, so
// the set is always the longest matches so far and its lowest bit the oldest.
// Once few are likely left, or a step drops none (runs and repeats, where they
// all match far), the rest are measured one by one as above. A rare byte takes
// its step through its position list instead and gets no bitset, so only the
// few frequent values ever have one.
//
// On noise most bytes start a pair of bytes never seen before, and a bitset
// of the pairs seen settles them as literals before any search (PairFilter).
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
constexpr std::size_t kFewCandidates = 128;
// How far from p a rare byte is looked for, in dense data.
constexpr std::size_t kAnchorReach = 8;
// A byte value this rare in the ROM is handled by its position list, never
// by a bitset (a hundred or so in a window, on average).
constexpr std::size_t kRareValue = kFewCandidates * 4;
// Few enough candidates to measure one by one, in the middle of bitset steps.
constexpr double kListWorthy = 16;
// Bitset steps of one search at most, so that candidates leaving one per step
// over a long match cannot make it cost 17 words per byte of that match.
constexpr std::size_t kMostSteps = 64;
static_assert(kMostSteps <= 64, "bitset steps shift by less than a word");
// ROMs shorter than this are searched without the pair filter.
constexpr std::size_t kFilterWorthy = 512;
// The window spans at most this many words of the position bitsets.
constexpr std::size_t kWindowWords = WINDOW_SIZE / kWordBits + 1;

// The oldest position a back-reference from p may start at.
std::size_t window_start(std::size_t p) { return p > WINDOW_SIZE ? p - WINDOW_SIZE : 0; }

struct Match {
  std::size_t length = 0;
  std::size_t source = 0;
};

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

// The longest match among candidates offered oldest first: a later one can
// only be strictly longer if it also matches the bytes up to the best length
// so far, which the last eight of them nearly always tell, and nothing beats a
// match that reaches the end.
class LongestOf {
 public:
  // Every candidate offered matches the first `known` bytes at p.
  LongestOf(Span rom, std::size_t p, std::size_t known, Match best = {})
      : rom_(rom), p_(p), known_(known), most_(rom.size() - p), best_(best) {}

  // False once no later candidate can do better.
  bool offer(std::size_t j) {
    // Eight bytes up to the best length reject almost every candidate that
    // cannot be longer, where one byte would reject only some.
    const std::size_t best = best_.length;
    if (best >= 8) {
      if (load8(rom_.data() + j + best - 7) != load8(rom_.data() + p_ + best - 7)) return true;
    } else if (best != 0 && rom_[j + best] != rom_[p_ + best]) {
      return true;
    }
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
  explicit PositionLists(Span rom)
      : positions_(std::make_unique_for_overwrite<std::uint16_t[]>(rom.size() + 1)) {
    // The ROM in four quarters, each with its own counts and cursors, so that
    // a long run of one value is four short chains of dependent updates.
    const std::size_t n = rom.size();
    const std::array<std::size_t, 5> cut = {0, n / 4, n / 2, n / 2 + n / 4, n};
    std::array<std::array<std::uint16_t, 256>, 4> next{};
    for (std::size_t i = 0; i < cut[1]; ++i)
      for (std::size_t q = 0; q < 4; ++q) ++next[q][rom[cut[q] + i]];
    for (std::size_t q = 0; q < 4; ++q)
      for (std::size_t i = cut[q] + cut[1]; i < cut[q + 1]; ++i) ++next[q][rom[i]];
    std::uint16_t total = 0;
    for (std::size_t v = 0; v < 256; ++v) {
      first_[v] = window_[v] = now_[v] = total;
      for (std::size_t q = 0; q < 4; ++q) {
        const std::uint16_t count = next[q][v];
        next[q][v] = total;
        total = static_cast<std::uint16_t>(total + count);
      }
      end_[v] = total;
    }
    for (std::size_t i = 0; i < cut[1]; ++i) {
      positions_[next[0][rom[cut[0] + i]]++] = static_cast<std::uint16_t>(cut[0] + i);
      positions_[next[1][rom[cut[1] + i]]++] = static_cast<std::uint16_t>(cut[1] + i);
      positions_[next[2][rom[cut[2] + i]]++] = static_cast<std::uint16_t>(cut[2] + i);
      positions_[next[3][rom[cut[3] + i]]++] = static_cast<std::uint16_t>(cut[3] + i);
    }
    for (std::size_t q = 0; q < 4; ++q)
      for (std::size_t i = cut[q] + cut[1]; i < cut[q + 1]; ++i)
        positions_[next[q][rom[i]]++] = static_cast<std::uint16_t>(i);
  }

  // The positions holding `value` from `lo` up to `hi`, `hi` excluded.
  std::span<const std::uint16_t> between(std::uint8_t value, std::size_t lo, std::size_t hi) const {
    const std::span<const std::uint16_t> every = all(value);
    const auto from = std::ranges::lower_bound(every, lo);
    return {from, std::lower_bound(from, every.end(), hi)};
  }

  // Every position holding `value`.
  std::span<const std::uint16_t> all(std::uint8_t value) const {
    return {positions_.get() + first_[value], positions_.get() + end_[value]};
  }

  // The positions holding `value` from `start` up to p, p excluded.
  std::span<const std::uint16_t> window(std::uint8_t value, std::size_t start, std::size_t p) {
    // Moved in locals: stores into the cursor arrays could alias the
    // positions, which would make every step wait for the one before.
    std::uint16_t from = window_[value];
    std::uint16_t to = now_[value];
    const std::uint16_t end = end_[value];
    while (from < end && positions_[from] < start) ++from;
    while (to < end && positions_[to] < p) ++to;
    window_[value] = from;
    now_[value] = to;
    return {positions_.get() + from, positions_.get() + to};
  }

 private:
  std::unique_ptr<std::uint16_t[]> positions_;
  std::array<std::uint16_t, 256> first_;
  std::array<std::uint16_t, 256> end_;
  std::array<std::uint16_t, 256> window_;
  std::array<std::uint16_t, 256> now_;
};

// For a byte value, or a pair of frequent ones, the bitset of the positions
// holding it, made the first time it is asked for (most data needs few of
// them) and packed in that order, so that a fresh process touches as few
// memory pages as it can. A spare zero word lets a 64-bit read at any bit
// offset stay inside.
class PositionSets {
 public:
  PositionSets(Span rom, const PositionLists& lists)
      : lists_(lists), words_(rom.size() / kWordBits + 2) {
    slot_.fill(kNone);
    pair_slot_.fill(kNone);
    index_.fill(kNoIndex);
  }

  const std::uint64_t* of(std::uint8_t value) {
    return slot_[value] != kNone ? at(slot_[value]) : make(value);
  }

  // The bitset of the positions where `first` is followed by `second`, or
  // null once more values than kPairValues have asked for pairs.
  const std::uint64_t* of_pair(std::uint8_t first, std::uint8_t second) {
    const std::size_t a = pair_index(first);
    const std::size_t b = pair_index(second);
    if (a == kNoIndex || b == kNoIndex) return nullptr;
    std::uint16_t& slot = pair_slot_[a * kPairValues + b];
    if (slot != kNone) return at(slot);
    const std::uint64_t* one = of(first);
    const std::uint64_t* two = of(second);
    slot = made_++;
    std::uint64_t* set = fresh(slot);
    for (std::size_t w = 0; w + 1 < words_; ++w)
      set[w] = one[w] & ((two[w] >> 1) | (two[w + 1] << (kWordBits - 1)));
    set[words_ - 1] = 0;
    return set;
  }

 private:
  static constexpr std::uint16_t kNone = 0xFFFF;
  static constexpr std::size_t kNoIndex = 0xFF;
  // Values that may have pair bitsets; ROMs of 4 KiB have at most seven
  // values frequent enough to ask.
  static constexpr std::size_t kPairValues = 16;
  // Made in chunks of a few values, so that data with few distinct bytes
  // asks for little memory.
  static constexpr std::size_t kPerChunk = 16;
  static constexpr std::size_t kSlots = 256 + kPairValues * kPairValues;

  const std::uint64_t* make(std::uint8_t value) {
    const std::uint16_t slot = made_++;
    slot_[value] = slot;
    std::uint64_t* set = fresh(slot);
    std::fill_n(set, words_, 0);
    for (std::uint16_t i : lists_.all(value))
      set[i / kWordBits] |= std::uint64_t{1} << (i % kWordBits);
    return set;
  }

  std::size_t pair_index(std::uint8_t value) {
    if (index_[value] == kNoIndex && indexed_ < kPairValues)
      index_[value] = static_cast<std::uint8_t>(indexed_++);
    return index_[value];
  }

  std::uint64_t* fresh(std::size_t slot) {
    std::unique_ptr<std::uint64_t[]>& chunk = chunks_[slot / kPerChunk];
    if (!chunk) chunk = std::make_unique_for_overwrite<std::uint64_t[]>(kPerChunk * words_);
    return at(slot);
  }

  std::uint64_t* at(std::size_t slot) {
    return &chunks_[slot / kPerChunk][slot % kPerChunk * words_];
  }

  const PositionLists& lists_;
  std::size_t words_;
  std::array<std::unique_ptr<std::uint64_t[]>, kSlots / kPerChunk> chunks_;
  std::array<std::uint16_t, 256> slot_;
  std::array<std::uint16_t, kPairValues * kPairValues> pair_slot_;
  std::array<std::uint8_t, 256> index_;
  std::size_t indexed_ = 0;
  std::uint16_t made_ = 0;
};

class MatchFinder {
 public:
  explicit MatchFinder(Span rom)
      : rom_(rom),
        lists_(rom),
        sets_(rom, lists_),
        per_position_(1.0 / static_cast<double>(rom.size())) {}

  Match longest(std::size_t p) {
    if (p == 0) return {};
    const std::size_t start = window_start(p);
    const std::span<const std::uint16_t> candidates = lists_.window(rom_[p], start, p);
    if (candidates.size() > kFewCandidates) {
      const Anchored anchored = longest_anchored(p, start);
      if (anchored.best.length > anchored.bound) return anchored.best;
      return longest_of_many(p, start, candidates.size(), anchored.bound);
    }
    return longest_listed(p, candidates, 0, 1);
  }

 private:
  // The best match among the anchors, and a bound on the length of every
  // other candidate's match.
  struct Anchored {
    Match best;
    std::size_t bound;
  };

  // In dense data the byte at p starts hundreds of candidates, but one of the
  // next few bytes is often rare. A match longer than that byte's offset holds
  // it there, so its positions, that far back, are all the candidates that
  // can be longer than the offset; when the best of them is, it is the answer.
  Anchored longest_anchored(std::size_t p, std::size_t start) {
    const std::size_t most = rom_.size() - p;
    const std::size_t reach = std::min(kAnchorReach, most);
    // The nearest rare byte: the bound it gives is then the tightest, and
    // no rarer one is ever stepped over.
    std::size_t offset = 1;
    while (offset < reach && !rare(rom_[p + offset])) ++offset;
    if (offset == reach) return {{}, most};
    const std::span<const std::uint16_t> anchors =
        lists_.between(rom_[p + offset], start + offset, p + offset);
    if (anchors.size() > kFewCandidates) return {{}, most};
    // When none of them is longer than the offset, no candidate is.
    return {longest_listed(p, anchors, offset, 0), offset};
  }

  // Most listed candidates match fewer than eight bytes: one compare of eight
  // bytes gives each its length without a branch per byte, and once one
  // matches all eight, the rest go through the careful scan. Candidates are
  // the listed positions less `back`; each matches the first `known` bytes.
  Match longest_listed(std::size_t p, std::span<const std::uint16_t> candidates, std::size_t back,
                       std::size_t known) {
    std::size_t i = 0;
    Match best;
    if (rom_.size() - p >= 8) {
      const std::uint64_t here = load8(rom_.data() + p);
      std::size_t best_length = 0;
      std::size_t best_source = 0;
      for (; i < candidates.size(); ++i) {
        const std::size_t j = candidates[i] - back;
        const std::uint64_t diff = load8(rom_.data() + j) ^ here;
        if (diff == 0) break;
        const std::size_t length = equal_bytes(diff);
        // Selects rather than branches: which candidate is longer is noise.
        const bool longer = length > best_length;
        best_length = longer ? length : best_length;
        best_source = longer ? j : best_source;
      }
      best = {best_length, best_source};
    }
    LongestOf longest(rom_, p, known, best);
    for (; i < candidates.size(); ++i)
      if (!longest.offer(candidates[i] - back)) break;
    return longest.best();
  }

  // No candidate matches more than `bound` bytes.
  Match longest_of_many(std::size_t p, std::size_t start, std::size_t count, std::size_t bound) {
    base_ = start / kWordBits;
    lo_ = 0;
    hi_ = (p - 1) / kWordBits - base_;
    const std::uint64_t* first = sets_.of(rom_[p]);
    const std::size_t most = std::min(rom_.size() - p, bound);
    if (most == 1) return {1, oldest_in(first, start)};
    const std::uint8_t next = rom_[p + 1];
    if (rare(next)) {
      for (std::size_t w = lo_; w <= hi_; ++w) set_[w] = first[base_ + w];
      mask_window(start, p);
      trim();
      return longest_after_rare_step(p, start, next, 1);
    }
    // The copy of the first byte's candidates takes the first step too.
    if (const std::uint64_t* pair = rare(rom_[p]) ? nullptr : sets_.of_pair(rom_[p], next)) {
      for (std::size_t w = lo_; w <= hi_; ++w) set_[w] = pair[base_ + w];
    } else {
      const std::uint64_t* second = sets_.of(next);
      for (std::size_t w = lo_; w <= hi_; ++w) set_[w] = first[base_ + w] & shifted(second, w, 1);
    }
    mask_window(start, p);
    if (!trim()) return {1, oldest_in(first, start)};

    // Here every member of the set matches k bytes.
    std::size_t k = 2;
    // How many candidates are likely left, were the bytes independent: once
    // few, measuring each beats further steps over the whole window.
    double expected = static_cast<double>(count) * share(rom_[p + 1]);
    if (expected <= kListWorthy) return longest_in_set(p, k);
    for (bool narrowing = true; narrowing && k < most && k < kMostSteps; ++k) {
      const std::uint8_t byte = rom_[p + k];
      // A rare byte's own positions take the step; it gets no bitset.
      if (rare(byte)) return longest_after_rare_step(p, start, byte, k);
      expected *= share(byte);
      // The last two steps, on the bitset of the two bytes together, unless
      // one step already leaves very few.
      if (expected > kListWorthy / 4 && k + 1 < most && !rare(rom_[p + k + 1]) &&
          expected * share(rom_[p + k + 1]) <= kListWorthy) {
        if (const std::uint64_t* pair = sets_.of_pair(byte, rom_[p + k + 1]))
          return longest_after_pair_step(p, pair, k);
      }
      // One pass both takes the last step and lists what is left.
      if (expected <= kListWorthy) return longest_after_step(p, sets_.of(byte), k);
      const std::size_t oldest = lowest();
      const std::uint64_t dropped = narrow(sets_.of(byte), k);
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

  // The share of the ROM's positions that hold `value`.
  double share(std::uint8_t value) const {
    return static_cast<double>(lists_.all(value).size()) * per_position_;
  }

  // The oldest window position in a position bitset, given that there is one.
  std::size_t oldest_in(const std::uint64_t* bits, std::size_t start) const {
    std::uint64_t word = bits[base_] & (~std::uint64_t{0} << (start % kWordBits));
    std::size_t w = 0;
    while (word == 0) word = bits[base_ + ++w];
    return word_start(w) + static_cast<std::size_t>(std::countr_zero(word));
  }

  // The longest match among the members of the set, which all match `known`
  // bytes.
  Match longest_in_set(std::size_t p, std::size_t known) {
    return longest_listed(p, std::span(listed_).first(list_members()), 0, known);
  }

  // Lists the members of the set, only those that `bits`, read k bits on,
  // also holds when it is given; returns how many.
  std::size_t list_members(const std::uint64_t* bits = nullptr, std::size_t k = 0) {
    std::size_t count = 0;
    for (std::size_t w = lo_; w <= hi_; ++w)
      for (std::uint64_t word = bits != nullptr ? set_[w] & shifted(bits, w, k) : set_[w];
           word != 0; word &= word - 1)
        listed_[count++] = static_cast<std::uint16_t>(
            word_start(w) + static_cast<std::size_t>(std::countr_zero(word)));
    return count;
  }

  // Clears the bits of the set's end words that fall outside the window.
  void mask_window(std::size_t start, std::size_t p) {
    set_[lo_] &= ~std::uint64_t{0} << (start % kWordBits);
    set_[hi_] &= ~std::uint64_t{0} >> (kWordBits - 1 - (p - 1) % kWordBits);
  }

  // Whether `value` is rare enough in the ROM for its position list to beat
  // a bitset.
  bool rare(std::uint8_t value) const { return lists_.all(value).size() <= kRareValue; }

  // The longest match among the members of the set that hold `byte` at j + k;
  // they all match k + 1 bytes.
  Match longest_after_rare_step(std::size_t p, std::size_t start, std::uint8_t byte,
                                std::size_t k) {
    std::size_t count = 0;
    for (std::uint16_t i : lists_.between(byte, start + k, p + k)) {
      const std::size_t j = i - k;
      const std::size_t w = j / kWordBits - base_;
      if (w >= lo_ && w <= hi_ && (set_[w] >> (j % kWordBits) & 1) != 0)
        listed_[count++] = static_cast<std::uint16_t>(j);
    }
    if (count == 0) return {k, lowest()};
    return longest_listed(p, std::span(listed_).first(count), 0, k + 1);
  }

  // The longest match among the members of the set whose byte at j + k is in
  // `next`; they all match k + 1 bytes.
  Match longest_after_step(std::size_t p, const std::uint64_t* next, std::size_t k) {
    const std::size_t count = list_members(next, k);
    if (count == 0) return {k, lowest()};
    return longest_listed(p, std::span(listed_).first(count), 0, k + 1);
  }

  // The same for the members whose two bytes at j + k are those of `pair`;
  // when there are none, the best match is shorter than k + 2.
  Match longest_after_pair_step(std::size_t p, const std::uint64_t* pair, std::size_t k) {
    const std::size_t count = list_members(pair, k);
    if (count == 0) return longest_after_step(p, sets_.of(rom_[p + k]), k);
    return longest_listed(p, std::span(listed_).first(count), 0, k + 2);
  }

  // Keeps the candidates j whose byte at j + k is in `next`; returns the
  // bits of those dropped.
  std::uint64_t narrow(const std::uint64_t* next, std::size_t k) {
    std::uint64_t dropped = 0;
    for (std::size_t w = lo_; w <= hi_; ++w) {
      const std::uint64_t bits = shifted(next, w, k);
      dropped |= set_[w] & ~bits;
      set_[w] &= bits;
    }
    return dropped;
  }

  // Word w of the window in a position bitset, read k bits on: bit i tells
  // position i + k. Steps stay below kMostSteps, so 0 < k < 64.
  std::uint64_t shifted(const std::uint64_t* bits, std::size_t w, std::size_t k) const {
    const std::uint64_t* from = bits + base_ + w;
    return (from[0] >> k) | (from[1] << (kWordBits - k));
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
  std::array<std::uint16_t, WINDOW_SIZE> listed_;
  double per_position_;   // the share of the ROM one position is
  std::size_t base_ = 0;  // the first word of the window in the position sets
  std::size_t lo_ = 0;    // the set's first and last non-empty words
  std::size_t hi_ = 0;
};

// Tells, before any search, that the two bytes at p never occurred before
// p, so no match is longer than one byte and the byte goes out as a literal
// whatever the search would pick (a back-reference is never worth it for one
// byte). One bit per pair of byte values, set as positions are passed; a pair
// seen only outside the window merely sends p on to the real search, so the
// answer never changes. On noise almost every byte is settled here.
class PairFilter {
 public:
  explicit PairFilter(Span rom) : rom_(rom) {}

  // Adds p's own pair on the way, after the lookup.
  bool may_match(std::size_t p) {
    if (p + 2 > rom_.size()) return false;
    for (std::size_t at = added_; at < p; ++at) seen(at);
    const bool before = seen(p);
    added_ = p + 1;
    return before;
  }

 private:
  // Marks the pair at `at` as seen; tells whether it was already.
  bool seen(std::size_t at) {
    const std::size_t pair = static_cast<std::size_t>(rom_[at]) << 8 | rom_[at + 1];
    const std::uint64_t bit = std::uint64_t{1} << (pair % kWordBits);
    const bool before = (seen_[pair / kWordBits] & bit) != 0;
    seen_[pair / kWordBits] |= bit;
    return before;
  }

  Span rom_;
  std::size_t added_ = 0;  // pairs starting before this position are marked
  std::array<std::uint64_t, 65536 / kWordBits> seen_{};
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
  // The filter's 8 KiB only pay for themselves on ROMs of some size.
  const auto filter = rom.size() >= kFilterWorthy ? std::make_unique<PairFilter>(rom) : nullptr;
  for (std::size_t p = 0; p < rom.size();) {
    if (filter && !filter->may_match(p)) {
      append_literal(out, rom[p]);
      ++p;
      continue;
    }
    const Match match = finder.longest(p);
    const std::size_t length = std::min(match.length, MAX_MATCH_LENGTH);
    // A reference is three bytes: worth it only for what costs four or more.
    if (length >= 4 || (length > 0 && literal_cost(rom.subspan(p, length)) >= 4)) {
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
