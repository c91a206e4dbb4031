// The parsed command line that the conversion works from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class Calculator : std::uint8_t { Ti89 = 0, Ti92p = 1, V200 = 2 };

inline constexpr std::array<Calculator, 3> ALL_CALCULATORS = {Calculator::Ti89, Calculator::Ti92p,
                                                              Calculator::V200};

// "ti89", "ti92p" or "v200", as typed on the command line.
constexpr std::string_view calculator_text(Calculator calc) {
  switch (calc) {
    case Calculator::Ti89:
      return "ti89";
    case Calculator::Ti92p:
      return "ti92p";
    case Calculator::V200:
      return "v200";
  }
  return "ti89";
}

inline constexpr std::string_view DEFAULT_FOLDER = "main";

struct Options {
  std::string file;
  Calculator calc = Calculator::Ti89;
  std::optional<std::string> var_name;
  std::string folder{DEFAULT_FOLDER};
  std::optional<std::string> output;
};

}  // namespace velmora
