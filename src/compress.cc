// The ROM compressor: a greedy LZ77 parse with an exact, fast match search.
//
// The search must pick what an exhaustive scan of the window picks: the
// candidate with the greatest uncut match length, the oldest one on equal
// lengths. It runs in two stages. First a scan of per-byte chains (see
// ChainScanner), which is fast on noise, runs and periodic data but not on a
// window full of equally long matches; it draws on a work budget for the whole
// ROM, and once that is spent the exact search below, over the suffix order,
// takes over for the rest of the ROM. Both choose the same match, so the
// stream does not depend on where the switch happens.
//
// A match length is the common prefix of two suffixes of the ROM
// (the source always starts before the current position, so counting "to the
// end of the input" is counting to the end of the later suffix). So the search
// works on the suffix array of the whole ROM:
//
// - In suffix order, the common prefix of the current suffix with another one
//   only shrinks as that one lies farther away. The longest match is therefore
//   with the nearest window position below or above the current rank; a bitset
//   over ranks finds both in a few word operations.
// - Every suffix sharing at least that many bytes lies in one contiguous rank
//   interval around the current rank, bounded where the LCP array drops below
//   the length. Every window position inside it matches exactly that long (no
//   longer, or it would have been found), so the oldest candidate is the
//   smallest position in the interval that is still inside the window. Any
//   position in the interval at or after the window start will do: the later
//   ones (the current position, the ROM ahead) are all younger than the one we
//   know is there.
// - Interval bounds and that minimum come from blocks of 16, 256, 4096, ...
//   ranks holding their smallest LCP value and their positions in ascending
//   order with a cursor past those that left the window. Positions leave in
//   ascending order, so each one is the block's front when it goes: one cursor
//   step per level, and a query touches at most 2 * 15 blocks per level.
//
// Work of that search: the suffix array by prefix doubling, O(n log n); then O(1) window
// updates per byte and, per search, two direct comparisons plus O(levels * 16).
// A comparison costs its match length in 8-byte steps; a match of 63 bytes or
// more advances the parse by 63, so these sum to O(n + n * n / (63 * 8)).
// With the scan's budget of 64 steps per byte in front of it, no input makes
// the whole search examine the window byte by byte.
#include "compress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace velmora {
namespace {

using Span = std::span<const std::uint8_t>;

// Candidate visits and 8-byte comparisons the chain scan may spend per ROM
// byte before the suffix-order search takes over.
constexpr std::size_t SCAN_BUDGET_PER_BYTE = 64;

// The common prefix of the suffixes at a and b, eight bytes per step.
std::size_t common_length(Span rom, std::size_t a, std::size_t b) {
  const std::size_t limit = rom.size() - std::max(a, b);
  std::size_t k = 0;
  while (k + 8 <= limit) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, rom.data() + a + k, 8);
    std::memcpy(&y, rom.data() + b + k, 8);
    if (x != y) {
      const std::uint64_t diff = x ^ y;
      if constexpr (std::endian::native == std::endian::little) {
        return k + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
      } else {
        return k + static_cast<std::size_t>(std::countl_zero(diff)) / 8;
      }
    }
    k += 8;
  }
  while (k < limit && rom[a + k] == rom[b + k]) ++k;
  return k;
}

struct SuffixOrder {
  std::vector<std::uint32_t> sa;        // rank -> position
  std::vector<std::uint32_t> rank;      // position -> rank
  std::vector<std::uint32_t> lcp_prev;  // rank -> common prefix with the rank before (0 for rank 0)
};

// Prefix doubling with counting sorts: each round orders the suffixes by
// their first 2h bytes, and stops as soon as all ranks differ.
SuffixOrder sort_suffixes(Span rom) {
  const std::size_t n = rom.size();
  SuffixOrder order{std::vector<std::uint32_t>(n), std::vector<std::uint32_t>(n),
                    std::vector<std::uint32_t>(n)};
  std::vector<std::uint32_t>& sa = order.sa;
  std::vector<std::uint32_t>& rank = order.rank;
  std::vector<std::uint32_t> next(n);
  std::vector<std::uint32_t> count(std::max<std::size_t>(n, 256) + 1);

  for (std::uint8_t b : rom) ++count[b + 1];
  for (std::size_t v = 1; v <= 256; ++v) count[v] += count[v - 1];
  for (std::size_t i = 0; i < n; ++i) sa[count[rom[i]]++] = static_cast<std::uint32_t>(i);
  std::size_t classes = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0 && rom[sa[k]] != rom[sa[k - 1]]) ++classes;
    rank[sa[k]] = static_cast<std::uint32_t>(classes);
  }
  if (n > 0) ++classes;

  for (std::size_t h = 1; classes < n; h *= 2) {
    // Order by the second half first: suffixes too short to have one come
    // first, then the others in the order of the suffix h bytes on.
    std::size_t k = 0;
    for (std::size_t i = n - h; i < n; ++i) next[k++] = static_cast<std::uint32_t>(i);
    for (std::uint32_t x : sa) {
      if (x >= h) next[k++] = static_cast<std::uint32_t>(x - h);
    }
    std::fill(count.begin(), count.begin() + static_cast<std::ptrdiff_t>(classes) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++count[rank[i] + 1];
    for (std::size_t c = 1; c <= classes; ++c) count[c] += count[c - 1];
    for (std::uint32_t x : next) sa[count[rank[x]]++] = x;

    auto second = [&](std::size_t x) { return x + h < n ? rank[x + h] + 1 : 0; };
    classes = 0;
    next[sa[0]] = 0;
    for (std::size_t i = 1; i < n; ++i) {
      const std::size_t a = sa[i - 1];
      const std::size_t b = sa[i];
      if (rank[a] != rank[b] || second(a) != second(b)) ++classes;
      next[b] = static_cast<std::uint32_t>(classes);
    }
    ++classes;
    rank.swap(next);
  }

  // Kasai: walking positions in text order, each common prefix is at most one
  // shorter than the previous one.
  std::size_t h = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t r = rank[i];
    if (r == 0) {
      h = 0;
      continue;
    }
    const std::size_t j = sa[r - 1];
    while (i + h < n && j + h < n && rom[i + h] == rom[j + h]) ++h;
    order.lcp_prev[r] = static_cast<std::uint32_t>(h);
    if (h > 0) --h;
  }
  return order;
}

// Blocks of ranks at one level: the smallest LCP value of each block, and the
// positions of each block in ascending order with a cursor to the first one
// still in the window.
struct Level {
  unsigned shift;  // blocks of 1 << shift ranks
  std::size_t size;
  std::vector<std::uint32_t> min_lcp;
  std::vector<std::uint32_t> positions;
  std::vector<std::uint32_t> cursor;
};

// Window positions as a bitset over ranks, with a summary bit per word.
class RankSet {
 public:
  explicit RankSet(std::size_t n) : words_((n + 63) / 64), summary_((words_.size() + 63) / 64) {}

  void insert(std::size_t r) {
    words_[r / 64] |= std::uint64_t{1} << (r % 64);
    summary_[r / 4096] |= std::uint64_t{1} << (r / 64 % 64);
  }
  void erase(std::size_t r) {
    words_[r / 64] &= ~(std::uint64_t{1} << (r % 64));
    if (words_[r / 64] == 0) summary_[r / 4096] &= ~(std::uint64_t{1} << (r / 64 % 64));
  }

  // The greatest member below r, or npos.
  std::size_t before(std::size_t r) const {
    std::size_t w = r / 64;
    if (std::uint64_t bits = words_[w] & ((std::uint64_t{1} << (r % 64)) - 1)) return top(w, bits);
    std::size_t s = w / 64;
    std::uint64_t bits = summary_[s] & ((std::uint64_t{1} << (w % 64)) - 1);
    while (bits == 0) {
      if (s == 0) return npos;
      bits = summary_[--s];
    }
    w = top(s, bits);
    return top(w, words_[w]);
  }

  // The smallest member above r, or npos.
  std::size_t after(std::size_t r) const {
    const std::size_t q = r + 1;
    std::size_t w = q / 64;
    if (w >= words_.size()) return npos;
    if (std::uint64_t bits = words_[w] & (~std::uint64_t{0} << (q % 64))) return bottom(w, bits);
    std::size_t s = w / 64;
    std::uint64_t bits = w % 64 == 63 ? 0 : summary_[s] & (~std::uint64_t{0} << (w % 64 + 1));
    while (bits == 0) {
      if (++s >= summary_.size()) return npos;
      bits = summary_[s];
    }
    w = bottom(s, bits);
    return bottom(w, words_[w]);
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  static std::size_t top(std::size_t word, std::uint64_t bits) {
    return word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
  }
  static std::size_t bottom(std::size_t word, std::uint64_t bits) {
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }

  std::vector<std::uint64_t> words_;
  std::vector<std::uint64_t> summary_;
};

// The chosen match at a position: its uncut length and its source.
struct Match {
  std::size_t length;
  std::size_t source;
};

std::size_t literal_cost(Span bytes) {
  std::size_t cost = 0;
  for (std::uint8_t b : bytes) cost += b == ESCAPE_BYTE ? 2 : 1;
  return cost;
}

// Whether the match (uncut length) is written as a back-reference: only when
// its three bytes are fewer than the literal bytes it stands for.
bool takes_reference(Span rom, std::size_t p, std::size_t longest) {
  const std::size_t length = std::min(longest, MAX_MATCH_LENGTH);
  return length >= 1 && (length >= 4 || literal_cost(rom.subspan(p, length)) >= 4);
}

// The first search: candidates along per-byte chains, oldest first. A later
// candidate can only be strictly longer if it agrees with the current one at
// offset `best`, so one byte rejects most; the scan ends when a match reaches
// the end of the input. This is fast on noise, runs and periodic data (the
// oldest candidate reaches the end), but a window full of equally long
// matches makes it visit them all, so it spends from a budget shared by the
// whole ROM and gives up when that is gone.
class ChainScanner {
 public:
  ChainScanner(Span rom, std::size_t budget) : rom_(rom), next_(rom.size()), budget_(budget) {
    const auto n = static_cast<std::uint32_t>(rom.size());
    head_.fill(n);
    for (std::size_t i = rom.size(); i-- > 0;) {
      next_[i] = head_[rom[i]];
      head_[rom[i]] = static_cast<std::uint32_t>(i);
    }
  }

  // The best match at p (length 0 when there is none), or nothing once the
  // budget is spent.
  std::optional<Match> find(std::size_t p, std::size_t start) {
    std::uint32_t& head = head_[rom_[p]];
    while (head < start) head = next_[head];  // p itself stops it
    const std::size_t limit = rom_.size() - p;
    Match best{0, 0};
    std::size_t budget = budget_;
    for (std::size_t j = head; j < p; j = next_[j]) {
      if (budget == 0) {
        budget_ = 0;
        return std::nullopt;
      }
      --budget;
      if (rom_[j + best.length] != rom_[p + best.length]) continue;
      const std::size_t length = common_length(rom_, j, p);
      budget -= std::min(budget, length / 8);
      if (length > best.length) {
        best = {length, j};
        if (length == limit) break;
      }
    }
    budget_ = budget;
    return best;
  }

 private:
  Span rom_;
  std::vector<std::uint32_t> next_;      // next position holding the same byte
  std::array<std::uint32_t, 256> head_;  // per byte, the oldest one not yet left behind
  std::size_t budget_;
};

// The exact search of last resort, over the suffix order (see the top).
class MatchFinder {
 public:
  explicit MatchFinder(Span rom) : rom_(rom), order_(sort_suffixes(rom)), window_(rom.size()) {
    const std::size_t n = rom.size();
    for (unsigned shift = 4;; shift += 4) {
      const std::size_t size = std::size_t{1} << shift;
      const std::size_t blocks = (n + size - 1) >> shift;
      Level level{shift, size, std::vector<std::uint32_t>(blocks, UINT32_MAX),
                  std::vector<std::uint32_t>(n), std::vector<std::uint32_t>(blocks)};
      for (std::size_t k = 0; k < blocks; ++k)
        level.cursor[k] = static_cast<std::uint32_t>(k * size);
      std::vector<std::uint32_t> fill = level.cursor;
      for (std::size_t r = 0; r < n; ++r) {
        level.min_lcp[r >> shift] = std::min(level.min_lcp[r >> shift], order_.lcp_prev[r]);
      }
      for (std::size_t x = 0; x < n; ++x)
        level.positions[fill[order_.rank[x] >> shift]++] = static_cast<std::uint32_t>(x);
      levels_.push_back(std::move(level));
      if (size >= n) break;
    }
    std::reverse(levels_.begin(), levels_.end());  // largest blocks first
  }

  // Makes the window the positions from start up to (not including) p.
  void slide(std::size_t start, std::size_t p) {
    for (; entered_ < p; ++entered_) window_.insert(order_.rank[entered_]);
    for (; start_ < start; ++start_) {
      const std::size_t r = order_.rank[start_];
      window_.erase(r);
      for (Level& level : levels_) ++level.cursor[r >> level.shift];
    }
  }

  Match find(std::size_t p) const {
    const std::size_t length = longest(p);
    return {length, takes_reference(rom_, p, length) ? oldest(p, length) : 0};
  }

  // The greatest match length of any window position with p (0 when none).
  std::size_t longest(std::size_t p) const {
    const std::size_t r = order_.rank[p];
    std::size_t best = 0;
    if (std::size_t below = window_.before(r); below != RankSet::npos) {
      best = common_length(rom_, order_.sa[below], p);
    }
    if (std::size_t above = window_.after(r); above != RankSet::npos) {
      best = std::max(best, common_length(rom_, order_.sa[above], p));
    }
    return best;
  }

  // The oldest window position whose match with p is `length` long, given
  // that `length` (at least 1) is the greatest one.
  std::size_t oldest(std::size_t p, std::size_t length) const {
    const std::size_t r = order_.rank[p];
    return smallest_position(first_rank_down(r, length), last_rank_up(r, length));
  }

 private:
  // The lowest rank whose suffix shares `length` bytes with rank r's.
  std::size_t first_rank_down(std::size_t r, std::size_t length) const {
    std::size_t t = r;
    while (t > 0) {
      if (!skip_block(t + 1, length, t)) {
        if (order_.lcp_prev[t] < length) return t;
        --t;
      }
    }
    return 0;
  }

  // Jumps t down over the block that ends just before `end` when the whole
  // block shares `length` bytes with its predecessor ranks.
  bool skip_block(std::size_t end, std::size_t length, std::size_t& t) const {
    for (const Level& level : levels_) {
      if ((end & (level.size - 1)) == 0 && level.min_lcp[t >> level.shift] >= length) {
        t -= level.size;  // block 0 holds lcp_prev[0] == 0, so never skipped
        return true;
      }
    }
    return false;
  }

  // The highest rank whose suffix shares `length` bytes with rank r's.
  std::size_t last_rank_up(std::size_t r, std::size_t length) const {
    const std::size_t n = rom_.size();
    std::size_t t = r + 1;
    while (t < n) {
      bool skipped = false;
      for (const Level& level : levels_) {
        if ((t & (level.size - 1)) == 0 && t + level.size <= n &&
            level.min_lcp[t >> level.shift] >= length) {
          t += level.size;
          skipped = true;
          break;
        }
      }
      if (!skipped) {
        if (order_.lcp_prev[t] < length) return t - 1;
        ++t;
      }
    }
    return n - 1;
  }

  // The smallest position at or after the window start among ranks a to b.
  std::size_t smallest_position(std::size_t a, std::size_t b) const {
    std::size_t best = rom_.size();
    std::size_t i = a;
    while (i <= b) {
      bool whole = false;
      for (const Level& level : levels_) {
        if ((i & (level.size - 1)) == 0 && i + level.size - 1 <= b) {
          const std::size_t block = i >> level.shift;
          const std::size_t end = std::min((block + 1) * level.size, rom_.size());
          if (level.cursor[block] < end)
            best = std::min<std::size_t>(best, level.positions[level.cursor[block]]);
          i += level.size;
          whole = true;
          break;
        }
      }
      if (!whole) {
        if (order_.sa[i] >= start_) best = std::min<std::size_t>(best, order_.sa[i]);
        ++i;
      }
    }
    return best;
  }

  Span rom_;
  SuffixOrder order_;
  RankSet window_;
  std::vector<Level> levels_;
  std::size_t entered_ = 0;
  std::size_t start_ = 0;
};

}  // namespace

std::vector<std::uint8_t> compress_rom(std::span<const std::uint8_t> rom) {
  return detail::compress_rom_with_scan_budget(rom, SCAN_BUDGET_PER_BYTE);
}

std::vector<std::uint8_t> detail::compress_rom_with_scan_budget(std::span<const std::uint8_t> rom,
                                                                std::size_t steps_per_byte) {
  std::vector<std::uint8_t> out;
  out.reserve(2 * rom.size());
  if (rom.empty()) return out;
  ChainScanner scanner(rom, steps_per_byte * rom.size());
  std::optional<MatchFinder> finder;
  std::size_t p = 0;
  while (p < rom.size()) {
    const std::size_t start = p >= WINDOW_SIZE ? p - WINDOW_SIZE : 0;
    std::optional<Match> match;
    if (!finder) match = scanner.find(p, start);
    if (!match) {
      if (!finder) finder.emplace(rom);
      finder->slide(start, p);
      match = finder->find(p);
    }
    if (takes_reference(rom, p, match->length)) {
      const std::size_t length = std::min(match->length, MAX_MATCH_LENGTH);
      const std::size_t distance = p - match->source - 1;
      out.push_back(ESCAPE_BYTE);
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

}  // namespace velmora
