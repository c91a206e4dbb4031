// The "did you mean" proposal: the similarity score of a typed text and a
// candidate (counted in characters, the typed text first), and the proposal
// of the best candidate above the threshold, the last among equals.
#include "suggest.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "fixtures.h"

namespace velmora::cli {
namespace {

using testing_support::CALC_VALUES;
constexpr std::array<std::string_view, 6> kLongNames = {"help",     "version", "calc",
                                                        "var-name", "folder",  "output"};

struct Score {
  std::string_view typed;
  std::string_view candidate;
  double score;
};

TEST(SimilarityTest, ScoresOfThisCommandLine) {
  for (const Score& s :
       {Score{"ti92", "ti89", 0.8333}, Score{"ti92", "ti92p", 0.9333}, Score{"ti", "ti89", 0.8333},
        Score{"TI89", "ti89", 0.6667}, Score{"calx", "calc", 0.8333},
        Score{"var", "var-name", 0.7917}, Score{"outpt", "output", 0.9444}})
    EXPECT_NEAR(similarity(s.typed, s.candidate), s.score, 0.00005)
        << s.typed << " against " << s.candidate;
}

TEST(SimilarityTest, LastBitComesFromMultiplyingByAThird) {
  // Dividing by 3 would give 0.8 and 0.8333333333333334: "ti" would then be
  // proposed as "ti92p" instead of "ti89".
  EXPECT_EQ(similarity("ti", "ti92p"), 0.7999999999999999);
  EXPECT_EQ(similarity("ti", "ti89"), 0.8333333333333333);
}

TEST(SimilarityTest, EdgeLengths) {
  for (const Score& s :
       {Score{"", "", 1.0}, Score{"", "a", 0.0}, Score{"a", "", 0.0}, Score{"a", "a", 1.0},
        Score{"a", "b", 0.0}, Score{"ab", "cd", 0.0}, Score{"a", "ab", 0.8333333333333333}})
    EXPECT_EQ(similarity(s.typed, s.candidate), s.score) << s.typed << " against " << s.candidate;
}

TEST(SimilarityTest, EveryMatchLeftOfThePreviousCounts) {
  // Textbook Jaro scores this pair 0.8056 (half of the two out-of-order
  // matches); here both count.
  EXPECT_NEAR(similarity("aacb", "abcabc"), 0.7222, 0.00005);
}

TEST(SimilarityTest, TypedTextComesFirst) {
  EXPECT_NEAR(similarity("caab", "abcabc"), 0.7222, 0.00005);
  EXPECT_NEAR(similarity("abcabc", "caab"), 0.8056, 0.00005);
}

TEST(SimilarityTest, CountsCharactersNotBytes) {
  // "é" is two bytes; as bytes neither pair would score like this.
  EXPECT_EQ(similarity("\xc3\xa9", "\xc3\xa9"), 1.0);
  EXPECT_EQ(similarity("\xc3\xa9", "e"), 0.0);
  EXPECT_NEAR(similarity("cal\xc3\xa9", "calc"), 0.8333, 0.00005);
}

// Fifteen characters, all found in a candidate of 25, three of them left of
// the match before: (1 + 0.6 + 0.8) / 3, exactly the threshold.
constexpr std::string_view kAtThreshold = "abcdefghijklmno";
constexpr std::array<std::string_view, 1> kAtThresholdCandidate = {"bacdfeghjiklmnozzzzzzzzzz"};

TEST(SuggestTest, ProposesTheBestAboveTheThreshold) {
  ASSERT_EQ(similarity(kAtThreshold, kAtThresholdCandidate[0]), SUGGESTION_THRESHOLD);
  EXPECT_EQ(suggest("ti92", CALC_VALUES), "ti92p");
  EXPECT_EQ(suggest("ti", CALC_VALUES), "ti89");
  // ti89 scores 0.889, ti92p after it 0.822: the later, weaker one is not taken.
  EXPECT_EQ(suggest("tti892", CALC_VALUES), "ti89");
  EXPECT_EQ(suggest(kAtThreshold, kAtThresholdCandidate), std::nullopt);
  EXPECT_EQ(suggest("TI89", CALC_VALUES), std::nullopt);
  EXPECT_EQ(suggest("", CALC_VALUES), std::nullopt);
  EXPECT_EQ(suggest("outpt", kLongNames), "output");
  EXPECT_EQ(suggest("hlep", kLongNames), "help");
  EXPECT_EQ(suggest("var", kLongNames), std::nullopt);
  EXPECT_EQ(suggest("colour", kLongNames), std::nullopt);
}

TEST(SuggestTest, LastAmongEqualBestWins) {
  constexpr std::array<std::string_view, 3> tied = {"abcx", "abcy", "abzz"};
  EXPECT_EQ(suggest("abc", tied), "abcy");
}

}  // namespace
}  // namespace velmora::cli
