// "Did you mean" proposals for mistyped option names and calculator values.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace velmora::cli {

inline constexpr double SUGGESTION_THRESHOLD = 0.8;

// A Jaro-like score in [0, 1]; `typed` comes first, the rule is not symmetric.
double similarity(std::string_view typed, std::string_view candidate);

// The best-scoring candidate above the threshold (the last among equals).
std::optional<std::string_view> suggest(std::string_view typed,
                                        std::span<const std::string_view> candidates);

}  // namespace velmora::cli
