// The argument walk: from the process arguments to Options, a help or
// version request, or the first usage error.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "options.h"
#include "os.h"
#include "usage_error.h"

namespace velmora::cli {

struct HelpRequest {};
struct VersionRequest {};

using ParseOutcome = std::variant<Options, HelpRequest, VersionRequest, UsageError>;

// Walks `arguments` (the program path excluded) with `program_name` for usage
// texts. Pure: reads nothing else and prints nothing.
ParseOutcome parse_arguments(const std::vector<std::string>& arguments,
                             std::string_view program_name);

// Takes the process's command line (os::command_line); returns well-formed
// Options, or the failure to write the help or version text; otherwise
// prints help, version or the usage error and ends the process.
Result<Options> parse_options(const std::vector<std::string>& command_line, os::Terminal& terminal);

}  // namespace velmora::cli
