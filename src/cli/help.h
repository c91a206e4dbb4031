// The help screen, the version line and the usage text, built from the
// command declaration.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "os.h"
#include "styled_text.h"

namespace velmora::cli {

StyledText format_help(const CommandSpec& command, std::string_view program_name);
StyledText format_version(const CommandSpec& command, std::string_view program_name);

// The full form without a list, the context form for a list of argument ids.
std::string format_usage(const CommandSpec& command, std::string_view program_name,
                         const std::optional<std::vector<std::string_view>>& ids);

// The columns a text takes: a character from U+1100 up takes two, a terminal
// sequence (ESC "[" up to its final byte) none.
std::size_t display_width(std::string_view text);

// The display form of an argument: "--calc <CALC>", "--help", "<FILE>".
std::string display_form(const ArgumentSpec& argument);

// The name that starts usage texts: the last component of the program path
// (a drive prefix, empty and "." components skipped) when there is one, it is
// not "..", and it is valid UTF-8; otherwise the command name.
std::string program_name_from(std::string_view program_path, std::string_view command_name);
// The same with the path syntax given, so that each platform's rule can be
// checked on any host.
std::string program_name_from(std::string_view program_path, std::string_view command_name,
                              os::PathSyntax syntax);

}  // namespace velmora::cli
