// The record a conversion works from: the ROM's path, the model, and the
// names the user chose. The command line fills it; so does the web page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calculator.h"

namespace velmora {

inline constexpr std::string_view DEFAULT_FOLDER = "main";

struct Options {
  std::string file;
  Calculator calc = Calculator::Ti89;
  std::optional<std::string> var_name;
  std::string folder{DEFAULT_FOLDER};
  std::optional<std::string> output;
};

}  // namespace velmora
