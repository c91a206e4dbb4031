// Usage-error reports: the styled text of each kind, and the exit step that
// help and version output share.
#include "usage_error.h"

#include "quote_text.h"

namespace velmora::cli {
namespace {

void add_possible_values(StyledText& t, const std::vector<std::string>& values) {
  if (values.empty()) return;
  t.add("\n\t[possible values: ");
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) t.add(", ");
    // A value with white space would be ambiguous in the list; none of the
    // calculator names has any, but the rule costs nothing.
    const bool spaced = values[i].find_first_of(" \t\n\r") != std::string::npos;
    t.add(spaced ? quote_text(values[i]) : values[i], TextStyle::Good);
  }
  t.add("]");
}

void add_tip(StyledText& t, const std::string& argument) {
  std::string tip = "\n\n\tIf you tried to supply `";
  tip += argument;
  tip += "` as a value rather than a flag, use `-- ";
  tip += argument;
  tip += "`";
  t.add(tip);
}

void add_message(StyledText& t, const UsageError& e) {
  switch (e.kind) {
    case UsageErrorKind::RequiredMissing:
      t.add("The following required arguments were not provided:");
      for (const std::string& form : e.missing) t.add("\n    ").add(form, TextStyle::Good);
      return;
    case UsageErrorKind::UnexpectedArgument:
      t.add("Found argument '").add(e.argument, TextStyle::Warning);
      t.add("' which wasn't expected, or isn't valid in this context");
      if (e.suggestion) {
        std::string option = "--";
        option += *e.suggestion;
        t.add("\n\n\tDid you mean '").add(option, TextStyle::Good).add("'?");
      }
      if (e.argument.starts_with("-")) add_tip(t, e.argument);
      return;
    case UsageErrorKind::ValueNotPossible:
      t.add(quote_text(e.value)).add(" isn't a valid value for '");
      t.add(e.argument, TextStyle::Warning).add("'");
      add_possible_values(t, e.possible_values);
      if (e.suggestion)
        t.add("\n\n\tDid you mean ").add(quote_text(*e.suggestion), TextStyle::Good).add("?");
      return;
    case UsageErrorKind::ValueMissing:
      t.add("The argument '").add(e.argument, TextStyle::Warning);
      t.add("' requires a value but none was supplied");
      add_possible_values(t, e.possible_values);
      return;
    case UsageErrorKind::ValueOnFlag:
      t.add("The value '").add(e.value, TextStyle::Warning).add("' was provided to '");
      t.add(e.argument, TextStyle::Warning).add("' but it wasn't expecting any more values");
      return;
    case UsageErrorKind::ArgumentNotUnicode:
      t.add("Invalid UTF-8 was detected in one or more arguments");
      return;
  }
}

}  // namespace

StyledText render_usage_error(const UsageError& error) {
  StyledText t;
  t.stream = os::StdStream::Error;
  t.add("error:", TextStyle::Error).add(" ");
  add_message(t, error);
  if (error.usage) t.add("\n\n").add(*error.usage);
  t.add("\n\nFor more information try ").add("--help", TextStyle::Good).add("\n");
  return t;
}

void report_usage_error(const UsageError& error, os::Terminal& terminal) {
  // Nothing useful can be done about a closed or full standard error; the
  // status tells the caller what happened.
  (void)write_styled(render_usage_error(error), terminal);
  os::exit_process(USAGE_ERROR_STATUS);
}

IoError finish_with_output(const StyledText& text, os::Terminal& terminal) {
  // The text is all that was asked for: unwritten, the request failed.
  Status written = write_styled(text, terminal);
  if (written.ok()) os::exit_process(0);
  return written.error();
}

}  // namespace velmora::cli
