// Help screen, version line and usage text. (Placeholder.)
#include "cli/help.h"

namespace velmora::cli {

StyledText format_help(const CommandSpec& command, std::string_view) {
  StyledText t;
  t.add(std::string(command.name) + " " + std::string(command.version) + "\n");
  return t;
}

StyledText format_version(const CommandSpec& command, std::string_view) {
  StyledText t;
  t.add(std::string(command.name) + " " + std::string(command.version) + "\n");
  return t;
}

std::string format_usage(const CommandSpec&, std::string_view program_name,
                         const std::optional<std::vector<std::string_view>>&) {
  return std::string(program_name) + " [OPTIONS] --calc <CALC> <FILE>";
}

std::string display_form(const ArgumentSpec& argument) { return std::string(argument.id); }

std::string program_name_from(std::string_view, std::string_view command_name) {
  return std::string(command_name);
}

}  // namespace velmora::cli
