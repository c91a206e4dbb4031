// "Did you mean" proposals: a Jaro-like score over Unicode characters, and
// the pick among candidates.
#include "suggest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "utf8.h"

namespace velmora::cli {

double similarity(std::string_view typed, std::string_view candidate) {
  const std::u32string a = decode_utf8(typed);
  const std::u32string b = decode_utf8(candidate);
  const std::ptrdiff_t la = static_cast<std::ptrdiff_t>(a.size());
  const std::ptrdiff_t lb = static_cast<std::ptrdiff_t>(b.size());
  if (la == 0 && lb == 0) return 1.0;
  if (la == 0 || lb == 0) return 0.0;
  if (la == 1 && lb == 1) return a[0] == b[0] ? 1.0 : 0.0;

  const std::ptrdiff_t window = std::max(la, lb) / 2 - 1;
  std::vector<bool> matched(b.size(), false);
  int m = 0;
  int t = 0;
  std::ptrdiff_t prev = 0;
  for (std::ptrdiff_t i = 0; i < la; ++i) {
    const std::ptrdiff_t last = std::min(lb - 1, i + window);
    for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - window); j <= last; ++j) {
      if (matched[static_cast<std::size_t>(j)] ||
          b[static_cast<std::size_t>(j)] != a[static_cast<std::size_t>(i)])
        continue;
      matched[static_cast<std::size_t>(j)] = true;
      ++m;
      // Every match left of the previous one counts fully, unlike textbook
      // Jaro's half of the out-of-order pairs; suggestions depend on it.
      if (j < prev) ++t;
      prev = j;
      break;
    }
  }
  if (m == 0) return 0.0;
  const double md = m;
  // Multiplying by the nearest double to a third (not dividing by 3) decides
  // the last bit, and so whether "ti" is close enough to "ti92p".
  return (md / static_cast<double>(la) + md / static_cast<double>(lb) + (md - t) / md) *
         (1.0 / 3.0);
}

std::optional<std::string_view> suggest(std::string_view typed,
                                        std::span<const std::string_view> candidates) {
  std::optional<std::string_view> best;
  double best_score = 0.0;
  for (std::string_view candidate : candidates) {
    const double score = similarity(typed, candidate);
    if (score > SUGGESTION_THRESHOLD && (!best || score >= best_score)) {
      best = candidate;
      best_score = score;
    }
  }
  return best;
}

}  // namespace velmora::cli
