// The declaration of the tool's command line: its name, version, author line
// and argument table. Help, usage texts and the walk are all built from it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace velmora::cli {

struct ArgumentSpec {
  std::string_view id;          // "var-name"
  char short_letter;            // 'v', or 0 for the positional argument
  std::string_view long_name;   // "var-name", empty for the positional argument
  std::string_view value_name;  // "VAR_NAME", empty for a flag
  std::string_view help;
  bool required;
  std::optional<std::string_view> default_value;
  std::span<const std::string_view> possible_values;  // empty: any text

  bool is_positional() const { return long_name.empty(); }
  bool takes_value() const { return !value_name.empty(); }
};

struct CommandSpec {
  std::string_view name;
  std::string_view version;
  std::string_view author;
  std::span<const ArgumentSpec> arguments;  // in declaration order

  // The argument with this id; an unknown id is an internal fault.
  const ArgumentSpec& argument(std::string_view id) const;
};

// The velmora command: help and version first, then file, calc, var-name,
// folder and output.
const CommandSpec& velmora_command();

}  // namespace velmora::cli
