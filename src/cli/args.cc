// The argument walk: every accepted option form, value collection and
// conversion, and the order in which problems of a malformed command line
// are found (only the first one is reported).
#include "args.h"

#include <algorithm>
#include <optional>

#include "command.h"
#include "help.h"
#include "suggest.h"
#include "utf8.h"

namespace velmora::cli {
namespace {

constexpr std::string_view kUsageHeading = "USAGE:\n    ";

// A value being gathered for one argument. It is converted, and the
// argument counts as given, only when the collection closes: when the next
// option or positional value is processed, a help or version flag is met, or
// the arguments end.
struct Collection {
  std::size_t argument;  // index into the command's arguments
  std::optional<std::string> value;
};

struct Given {
  bool present = false;
  std::optional<std::string> value;  // raw bytes, valid once converted
};

using Step = std::optional<ParseOutcome>;  // nullopt: go on walking

class Walk {
 public:
  Walk(const CommandSpec& command, std::string_view program_name)
      : command_(command), program_(program_name), given_(command.arguments.size()) {}

  ParseOutcome run(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
      Step step = next(argument);
      if (step) return std::move(*step);
    }
    return finish();
  }

 private:
  const ArgumentSpec& argument_at(std::size_t index) const { return command_.arguments[index]; }

  std::size_t index_of(const ArgumentSpec& argument) const {
    return static_cast<std::size_t>(&argument - command_.arguments.data());
  }

  Step next(const std::string& argument) {
    if (trailing_ || argument == "-" || !argument.starts_with("-")) return on_value(argument);
    if (argument == "--") {
      // A waiting option stays waiting: it can no longer receive a value,
      // and is reported as lacking one.
      trailing_ = true;
      return std::nullopt;
    }
    if (argument.starts_with("--")) return on_long(std::string_view(argument).substr(2));
    return on_short(std::string_view(argument).substr(1));
  }

  Step on_value(const std::string& value) {
    if (waiting_ && !trailing_) {
      open_->value = value;
      waiting_ = false;
      return std::nullopt;
    }
    if (!file_taken_) {
      if (std::optional<UsageError> failed = close()) return std::move(*failed);
      file_taken_ = true;
      open_ = Collection{index_of(command_.argument("file")), value};
      return std::nullopt;
    }
    close();  // a failed conversion would only hide the surplus value
    return unexpected(lossy_utf8(value), std::nullopt, full_usage());
  }

  Step on_long(std::string_view text) {
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    std::optional<std::string> attached;
    if (equals != std::string_view::npos) attached = std::string(text.substr(equals + 1));

    const ArgumentSpec* found = nullptr;
    for (const ArgumentSpec& a : command_.arguments)
      if (!a.is_positional() && a.long_name == name) found = &a;

    if (found && !found->takes_value()) {
      if (attached) return value_on_flag(*found, *attached);
      return flag(*found);
    }
    if (found) return start_option(*found, std::move(attached));

    return unknown_long(name);
  }

  Step unknown_long(std::string_view name) {
    close();  // the unknown option is what the user needs to hear about
    std::string shown = "--";
    const std::string typed = lossy_utf8(name);
    shown += typed;
    std::vector<std::string_view> long_names;
    for (const ArgumentSpec& a : command_.arguments)
      if (!a.is_positional()) long_names.push_back(a.long_name);
    std::optional<std::string_view> proposal = suggest(typed, long_names);
    std::vector<std::size_t> listed = order_;
    if (proposal) {
      std::size_t proposed = 0;
      for (const ArgumentSpec& a : command_.arguments)
        if (a.long_name == *proposal) proposed = index_of(a);
      if (std::find(listed.begin(), listed.end(), proposed) == listed.end())
        listed.push_back(proposed);
    }
    std::string usage(kUsageHeading);
    usage += context_usage(listed);
    return unexpected(std::move(shown),
                      proposal ? std::optional<std::string>(*proposal) : std::nullopt,
                      std::move(usage));
  }

  Step on_short(std::string_view cluster) {
    const ArgumentSpec* found = nullptr;
    for (const ArgumentSpec& a : command_.arguments)
      if (a.short_letter != 0 && a.short_letter == cluster.front()) found = &a;

    // A flag acts at once, whatever follows its letter ("-h=x" is "-h").
    if (found && !found->takes_value()) return flag(*found);
    if (found) {
      std::string_view rest = cluster.substr(1);
      std::optional<std::string> attached;
      if (rest.starts_with("=")) {
        attached = std::string(rest.substr(1));
      } else if (!rest.empty()) {
        attached = std::string(rest);
      }
      return start_option(*found, std::move(attached));
    }

    close();
    std::string shown = "-";
    const std::u32string letters = decode_utf8(cluster);
    if (!letters.empty()) append_utf8(shown, letters.front());
    return unexpected(std::move(shown), std::nullopt, full_usage());
  }

  Step start_option(const ArgumentSpec& option, std::optional<std::string> attached) {
    if (std::optional<UsageError> failed = close()) return std::move(*failed);
    waiting_ = !attached;
    open_ = Collection{index_of(option), std::move(attached)};
    return std::nullopt;
  }

  Step flag(const ArgumentSpec& flag) {
    if (std::optional<UsageError> failed = close()) return std::move(*failed);
    if (flag.id == "help") return HelpRequest{};
    return VersionRequest{};
  }

  Step value_on_flag(const ArgumentSpec& flag, std::string_view value) {
    // Read before the waiting collection closes, and without the required
    // arguments, which the usage text names anyway.
    std::vector<std::size_t> listed;
    for (std::size_t index : order_)
      if (!argument_at(index).required) listed.push_back(index);
    UsageError error;
    error.kind = UsageErrorKind::ValueOnFlag;
    error.argument = display_form(flag);
    error.value = lossy_utf8(value);
    error.usage = context_usage(listed);
    return error;
  }

  ParseOutcome finish() {
    const std::optional<std::size_t> waiting =
        waiting_ ? std::optional<std::size_t>(open_->argument) : std::nullopt;
    if (std::optional<UsageError> failed = close()) return std::move(*failed);
    if (waiting) return value_missing(*waiting);

    std::vector<std::string> missing;
    for (bool positional : {false, true})
      for (const ArgumentSpec& a : command_.arguments)
        if (a.required && a.is_positional() == positional && !given_[index_of(a)].present)
          missing.push_back(display_form(a));
    if (!missing.empty()) {
      UsageError error;
      error.kind = UsageErrorKind::RequiredMissing;
      error.missing = std::move(missing);
      std::string usage(kUsageHeading);
      usage += context_usage(order_);
      error.usage = std::move(usage);
      return error;
    }

    for (std::size_t index : order_)
      if (argument_at(index).takes_value() && !given_[index].value) return value_missing(index);

    return options();
  }

  Options options() {
    auto take = [&](std::string_view id) -> std::optional<std::string> {
      return std::move(given_[index_of(command_.argument(id))].value);
    };
    Options options;
    options.file = *take("file");
    // The walk has checked the text against the possible values.
    options.calc = *calculator_from_text(*take("calc"));
    options.var_name = take("var-name");
    options.folder = take("folder").value_or(std::string(DEFAULT_FOLDER));
    options.output = take("output");
    return options;
  }

  // Closes the open collection: the argument joins the end of the given
  // list (taking out an earlier entry by moving the last one into its
  // place), its value replaces any earlier one and is converted.
  std::optional<UsageError> close() {
    if (!open_) return std::nullopt;
    Collection done = std::move(*open_);
    open_.reset();
    waiting_ = false;
    auto earlier = std::find(order_.begin(), order_.end(), done.argument);
    if (earlier != order_.end()) {
      *earlier = order_.back();
      order_.pop_back();
    }
    order_.push_back(done.argument);
    Given& given = given_[done.argument];
    given.present = true;
    given.value = std::move(done.value);
    if (!given.value) return std::nullopt;
    return convert(argument_at(done.argument), *given.value);
  }

  std::optional<UsageError> convert(const ArgumentSpec& argument, const std::string& value) const {
    if (!argument.possible_values.empty()) {
      if (std::find(argument.possible_values.begin(), argument.possible_values.end(), value) !=
          argument.possible_values.end())
        return std::nullopt;
      UsageError error;
      error.kind = UsageErrorKind::ValueNotPossible;
      error.argument = display_form(argument);
      error.value = lossy_utf8(value);
      error.possible_values = possible_values(argument);
      if (std::optional<std::string_view> s = suggest(error.value, argument.possible_values))
        error.suggestion = std::string(*s);
      return error;
    }
    if (is_valid_utf8(value)) return std::nullopt;
    UsageError error;
    error.kind = UsageErrorKind::ArgumentNotUnicode;
    error.argument = display_form(argument);
    error.usage = full_usage();
    return error;
  }

  UsageError value_missing(std::size_t index) const {
    UsageError error;
    error.kind = UsageErrorKind::ValueMissing;
    error.argument = display_form(argument_at(index));
    error.possible_values = possible_values(argument_at(index));
    return error;
  }

  static UsageError unexpected(std::string shown, std::optional<std::string> suggestion,
                               std::string usage) {
    UsageError error;
    error.kind = UsageErrorKind::UnexpectedArgument;
    error.argument = std::move(shown);
    error.suggestion = std::move(suggestion);
    error.usage = std::move(usage);
    return error;
  }

  static std::vector<std::string> possible_values(const ArgumentSpec& argument) {
    return {argument.possible_values.begin(), argument.possible_values.end()};
  }

  std::string full_usage() const {
    std::string usage(kUsageHeading);
    usage += format_usage(command_, program_, std::nullopt);
    return usage;
  }

  // The context form for the listed arguments; the full form for none.
  std::string context_usage(const std::vector<std::size_t>& listed) const {
    if (listed.empty()) return format_usage(command_, program_, std::nullopt);
    std::vector<std::string_view> ids;
    for (std::size_t index : listed) ids.push_back(argument_at(index).id);
    return format_usage(command_, program_, ids);
  }

  const CommandSpec& command_;
  std::string_view program_;
  std::vector<Given> given_;        // by argument index
  std::vector<std::size_t> order_;  // the given-arguments list, in its order
  std::optional<Collection> open_;
  bool waiting_ = false;  // open_ is an option that has no value yet
  bool file_taken_ = false;
  bool trailing_ = false;  // after "--"
};

}  // namespace

ParseOutcome parse_arguments(const std::vector<std::string>& arguments,
                             std::string_view program_name) {
  return Walk(velmora_command(), program_name).run(arguments);
}

Result<Options> parse_options(const std::vector<std::string>& all, os::Terminal& terminal) {
  std::string program = program_name_from(all.empty() ? "" : all[0], velmora_command().name);
  std::vector<std::string> rest(all.empty() ? all.end() : all.begin() + 1, all.end());
  ParseOutcome outcome = parse_arguments(rest, program);
  if (auto* options = std::get_if<Options>(&outcome)) return std::move(*options);
  if (std::holds_alternative<HelpRequest>(outcome))
    return finish_with_output(format_help(velmora_command(), program), terminal);
  if (std::holds_alternative<VersionRequest>(outcome))
    return finish_with_output(format_version(velmora_command(), program), terminal);
  report_usage_error(std::get<UsageError>(outcome), terminal);
}

}  // namespace velmora::cli
