// A malformed command line, its report and the exit step shared with help
// and version output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "os.h"
#include "styled_text.h"

namespace velmora::cli {

enum class UsageErrorKind {
  RequiredMissing,
  UnexpectedArgument,
  ValueNotPossible,
  ValueMissing,
  ValueOnFlag,
  ArgumentNotUnicode,
};

inline constexpr int USAGE_ERROR_STATUS = 2;

struct UsageError {
  UsageErrorKind kind = UsageErrorKind::RequiredMissing;
  // The display form of the argument concerned; for UnexpectedArgument the
  // offending text ("--outpt", "-x", "b.ch8"); for ValueOnFlag "--help" or
  // "--version".
  std::string argument;
  std::string value;  // ValueNotPossible, ValueOnFlag (valid UTF-8, lossy if need be)
  std::vector<std::string> possible_values;
  std::optional<std::string> suggestion;  // long name without "--", or a value
  std::vector<std::string> missing;       // display forms, RequiredMissing
  std::optional<std::string> usage;       // heading included where the kind has one
};

StyledText render_usage_error(const UsageError& error);

// Writes the report to standard error and exits with 2.
[[noreturn]] void report_usage_error(const UsageError& error, os::Terminal& terminal);

// Writes help or version to standard output and exits with 0; returns only
// when the write failed, with the failure for the entry point to report as
// it reports any other.
IoError finish_with_output(const StyledText& text, os::Terminal& terminal);

}  // namespace velmora::cli
