// The calculator models the tool writes for, and every fact that differs
// between them: one table row per model. A new model, or a new fact about
// the models, is a row or a column here and nowhere else.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The enumerators number the rows of CALCULATOR_MODELS.
enum class Calculator : std::uint8_t { Ti89 = 0, Ti92p = 1, V200 = 2 };

struct CalculatorModel {
  Calculator calc;
  std::string_view text;             // as typed on the command line and given by the page
  std::string_view name;             // the model as the page's list shows it
  std::string_view extension;        // of the single-variable link file
  std::string_view group_extension;  // of a group file, which holds several variables
  std::string_view signature;        // the link file's first 8 bytes
};

// The TI-92 Plus and the Voyage 200 share a signature: their files differ in
// the extension alone.
inline constexpr std::array<CalculatorModel, 3> CALCULATOR_MODELS = {{
    {Calculator::Ti89, "ti89", "TI-89 / TI-89 Titanium", ".89y", ".89g", "**TI89**"},
    {Calculator::Ti92p, "ti92p", "TI-92 Plus", ".9xy", ".9xg", "**TI92P*"},
    {Calculator::V200, "v200", "Voyage 200", ".v2y", ".v2g", "**TI92P*"},
}};

// The RAM each of the models gives variables, about 188 KB: a group file
// larger than this cannot be sent in one go.
inline constexpr std::size_t VARIABLE_RAM = 188'000;

static_assert(
    [] {
      for (std::size_t row = 0; row < CALCULATOR_MODELS.size(); ++row)
        if (static_cast<std::size_t>(CALCULATOR_MODELS[row].calc) != row) return false;
      return true;
    }(),
    "row i of CALCULATOR_MODELS is the Calculator numbered i");

// Every model, in the order of the table.
inline constexpr std::array<Calculator, CALCULATOR_MODELS.size()> ALL_CALCULATORS = [] {
  std::array<Calculator, CALCULATOR_MODELS.size()> all{};
  for (std::size_t row = 0; row < all.size(); ++row) all[row] = CALCULATOR_MODELS[row].calc;
  return all;
}();

// Every model's text, in the order of the table: the command line's possible values.
inline constexpr std::array<std::string_view, CALCULATOR_MODELS.size()> CALCULATOR_TEXTS = [] {
  std::array<std::string_view, CALCULATOR_MODELS.size()> texts{};
  for (std::size_t row = 0; row < texts.size(); ++row) texts[row] = CALCULATOR_MODELS[row].text;
  return texts;
}();

constexpr const CalculatorModel& calculator_model(Calculator calc) {
  return CALCULATOR_MODELS[static_cast<std::size_t>(calc)];
}

// "ti89", "ti92p" or "v200".
constexpr std::string_view calculator_text(Calculator calc) { return calculator_model(calc).text; }

// ".89y", ".9xy" or ".v2y".
constexpr std::string_view model_extension(Calculator calc) {
  return calculator_model(calc).extension;
}

// "**TI89**" or "**TI92P*".
constexpr std::string_view model_signature(Calculator calc) {
  return calculator_model(calc).signature;
}

// The model whose text this is, exactly (no case folding); none for any other text.
constexpr std::optional<Calculator> calculator_from_text(std::string_view text) {
  for (const CalculatorModel& model : CALCULATOR_MODELS)
    if (model.text == text) return model.calc;
  return std::nullopt;
}

}  // namespace velmora
