// Usage-error reports. (Placeholder.)
#include "cli/usage_error.h"

namespace velmora::cli {

StyledText render_usage_error(const UsageError&) {
  StyledText t;
  t.stream = os::StdStream::Error;
  t.add("error:", TextStyle::Error).add(" invalid command line\n");
  return t;
}

[[noreturn]] static void finish(const StyledText& text, os::Terminal& terminal, int status) {
  write_styled(text, terminal);
  terminal.flush(os::StdStream::Output);
  terminal.flush(os::StdStream::Error);
  os::exit_process(status);
}

void report_usage_error(const UsageError& error, os::Terminal& terminal) {
  finish(render_usage_error(error), terminal, USAGE_ERROR_STATUS);
}

void finish_with_output(const StyledText& text, os::Terminal& terminal) {
  finish(text, terminal, 0);
}

}  // namespace velmora::cli
