// The argument walk. (Placeholder: the simplest forms only.)
#include "cli/args.h"

#include "cli/command.h"
#include "cli/help.h"

namespace velmora::cli {

ParseOutcome parse_arguments(const std::vector<std::string>& arguments, std::string_view) {
  Options options;
  bool have_file = false, have_calc = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-h" || a == "--help") return HelpRequest{};
    if (a == "-V" || a == "--version") return VersionRequest{};
    if ((a == "-c" || a == "--calc") && i + 1 < arguments.size()) {
      const std::string& v = arguments[++i];
      have_calc = true;
      options.calc = v == "ti92p"  ? Calculator::Ti92p
                     : v == "v200" ? Calculator::V200
                                   : Calculator::Ti89;
    } else if ((a == "-o" || a == "--output") && i + 1 < arguments.size()) {
      options.output = arguments[++i];
    } else if ((a == "-v" || a == "--var-name") && i + 1 < arguments.size()) {
      options.var_name = arguments[++i];
    } else if ((a == "-f" || a == "--folder") && i + 1 < arguments.size()) {
      options.folder = arguments[++i];
    } else {
      options.file = a;
      have_file = true;
    }
  }
  if (!have_file || !have_calc) return UsageError{};
  return options;
}

Options parse_options(const std::vector<std::string>& all, os::Terminal& terminal) {
  std::string program = program_name_from(all.empty() ? "" : all[0], velmora_command().name);
  std::vector<std::string> rest(all.empty() ? all.end() : all.begin() + 1, all.end());
  ParseOutcome outcome = parse_arguments(rest, program);
  if (auto* options = std::get_if<Options>(&outcome)) return std::move(*options);
  if (std::holds_alternative<HelpRequest>(outcome))
    finish_with_output(format_help(velmora_command(), program), terminal);
  if (std::holds_alternative<VersionRequest>(outcome))
    finish_with_output(format_version(velmora_command(), program), terminal);
  report_usage_error(std::get<UsageError>(outcome), terminal);
}

}  // namespace velmora::cli
