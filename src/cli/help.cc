// Help screen, version line and usage text. The help screen is cut into
// pieces at its items (names, separators, texts, line feeds) because with
// escape sequences every piece carries its own reset, so the cut decides the
// bytes a terminal receives.
#include "help.h"

#include <algorithm>
#include <cstddef>

#include "names.h"
#include "quote_text.h"
#include "utf8.h"

namespace velmora::cli {
namespace {

constexpr std::size_t kHelpWidth = 100;
constexpr std::string_view kIndent = "    ";
// Help texts in the second layout start on their own line at this column.
constexpr std::size_t kNextLineIndent = 12;
// An option's short letter and its separator ("-c, "), or the indent that
// keeps a long name without one aligned.
constexpr std::size_t kShortLetterWidth = 4;
// The spaces between the longest names of a section and their help texts.
constexpr std::size_t kNameGap = 4;
// The names' column is never narrower than this.
constexpr std::size_t kMinNameWidth = 2;
// Once the names take more than this share of the width, a help text that
// does not fit beside them moves the whole section to the second layout.
constexpr std::size_t kNamesSharePercent = 40;
// From this code point on (Hangul Jamo onwards) a character is counted two
// columns wide.
constexpr char32_t kFirstWideCodePoint = 0x1100;

// The length of an escape sequence ESC '[' ... final byte at the start of text.
std::size_t escape_sequence_length(std::string_view text) {
  if (text.size() < 2 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t i = 2;
  while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7e)) ++i;
  return std::min(i + 1, text.size());  // unterminated: the rest of the text
}

}  // namespace

std::size_t display_width(std::string_view text) {
  std::string visible;
  while (!text.empty()) {
    if (std::size_t n = escape_sequence_length(text)) {
      text.remove_prefix(n);
    } else {
      visible += text.front();
      text.remove_prefix(1);
    }
  }
  std::size_t width = 0;
  for (char32_t c : decode_utf8(visible)) width += c >= kFirstWideCodePoint ? 2 : 1;
  return width;
}

namespace {

std::string_view trim_trailing_spaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Greedy wrapping at spaces: a word goes onto the next line when it does not
// fit, and a word wider than the width stands alone rather than being split.
// Continuation lines start with `indent` spaces.
std::string wrap_line(std::string_view line, std::size_t width, std::size_t indent) {
  std::string out;
  std::size_t used = 0;
  bool first = true;
  while (!line.empty()) {
    std::size_t word_end = line.find(' ');
    if (word_end == std::string_view::npos) word_end = line.size();
    std::size_t next = line.find_first_not_of(' ', word_end);
    if (next == std::string_view::npos) next = line.size();
    std::string_view word = line.substr(0, word_end);
    std::size_t word_width = display_width(word);
    if (!first && used + word_width > width) {
      out.resize(trim_trailing_spaces(out).size());
      out += '\n';
      out.append(indent, ' ');
      used = 0;
    }
    out += line.substr(0, next);
    used += word_width + (next - word_end);
    first = false;
    line.remove_prefix(next);
  }
  return out;
}

std::string wrap(std::string_view text, std::size_t width, std::size_t indent) {
  std::string out;
  for (bool first = true;; first = false) {
    std::size_t end = text.find('\n');
    if (!first) {
      out += '\n';
      out.append(indent, ' ');
    }
    out += wrap_line(text.substr(0, end), width, indent);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

bool has_white_space(std::string_view text) {
  return text.find_first_of(" \t\n\r\v\f") != std::string_view::npos;
}

std::string help_with_suffixes(const ArgumentSpec& argument) {
  std::string help(argument.help);
  if (argument.default_value) {
    std::string_view value = *argument.default_value;
    help += " [default: ";
    help += has_white_space(value) ? quote_text(value) : std::string(value);
    help += "]";
  }
  if (!argument.possible_values.empty()) {
    help += " [possible values: ";
    for (std::size_t i = 0; i < argument.possible_values.size(); ++i) {
      if (i > 0) help += ", ";
      help += argument.possible_values[i];
    }
    help += "]";
  }
  return help;
}

// Lower-case letters sort before their capitals: "v0" (-v) before "v1" (-V).
std::string sort_key(const ArgumentSpec& argument) {
  if (argument.short_letter == 0) return std::string(argument.long_name);
  char letter = argument.short_letter;
  bool lower = letter >= 'a' && letter <= 'z';
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  std::string key(1, letter);
  key += lower ? '0' : '1';
  return key;
}

std::string first_word(const CommandSpec& command, std::string_view program_name) {
  if (program_name.find(' ') == std::string_view::npos) return std::string(command.name);
  std::string word(program_name);
  std::replace(word.begin(), word.end(), ' ', '-');
  return word;
}

void add_argument_names(StyledText& out, const ArgumentSpec& argument) {
  out.add(kIndent);
  if (argument.is_positional()) {
    out.add(display_form(argument), TextStyle::Good);
    return;
  }
  if (argument.short_letter != 0) {
    out.add(std::string{'-', argument.short_letter}, TextStyle::Good);
    out.add(", ");
  } else {
    out.add(kIndent);  // keeps long names aligned with those after a short letter
  }
  std::string long_name = "--";
  long_name += argument.long_name;
  out.add(long_name, TextStyle::Good);
  if (argument.takes_value()) {
    std::string value = " <";
    value += argument.value_name;
    value += ">";
    out.add(value, TextStyle::Good);
  }
}

// One section of argument lines (ARGS or OPTIONS), laid out together.
void add_section(StyledText& out, std::string_view heading,
                 const std::vector<const ArgumentSpec*>& arguments) {
  if (arguments.empty()) return;
  bool positional = arguments.front()->is_positional();
  std::size_t longest = kMinNameWidth;
  for (const ArgumentSpec* a : arguments)
    longest = std::max(longest, display_width(display_form(*a)));
  // W: the columns that the names take before a help text, reckoned with a
  // short letter's place in every section alike.
  std::size_t taken = kIndent.size() + kShortLetterWidth + longest + kNameGap;
  std::size_t help_column =
      kIndent.size() + (positional ? 0 : kShortLetterWidth) + longest + kNameGap;
  bool next_line = false;
  if (taken * 100 > kNamesSharePercent * kHelpWidth) {
    for (const ArgumentSpec* a : arguments) {
      std::size_t width = display_width(help_with_suffixes(*a));
      if (taken + width > kHelpWidth) next_line = true;
    }
  }

  out.add(heading, TextStyle::Warning).add("\n");
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const ArgumentSpec& argument = *arguments[i];
    if (i > 0 && next_line) out.add("\n");
    add_argument_names(out, argument);
    // A text that fits is left as it is by the wrapping, which also indents
    // the lines after a line feed in the text.
    std::size_t before = next_line ? kNextLineIndent : taken;
    std::size_t indent = next_line ? kNextLineIndent : help_column;
    std::string help = wrap(help_with_suffixes(argument), kHelpWidth - before, indent);
    if (next_line) {
      out.add("\n").add(std::string(kNextLineIndent, ' '));
    } else if (!help.empty()) {
      out.add(std::string(longest + kNameGap - display_width(display_form(argument)), ' '));
    }
    if (!help.empty()) out.add(help);
    out.add("\n");
  }
}

}  // namespace

StyledText format_help(const CommandSpec& command, std::string_view program_name) {
  StyledText out;
  out.stream = os::StdStream::Output;
  out.add(first_word(command, program_name), TextStyle::Good)
      .add(" ")
      .add(command.version)
      .add("\n");
  if (!command.author.empty()) out.add(wrap(command.author, kHelpWidth, 0)).add("\n");
  out.add("\n").add("USAGE:", TextStyle::Warning).add("\n");
  out.add(kIndent).add(format_usage(command, program_name, std::nullopt)).add("\n").add("\n");

  std::vector<const ArgumentSpec*> positionals, options;
  for (const ArgumentSpec& a : command.arguments)
    (a.is_positional() ? positionals : options).push_back(&a);
  std::stable_sort(
      options.begin(), options.end(),
      [](const ArgumentSpec* a, const ArgumentSpec* b) { return sort_key(*a) < sort_key(*b); });

  add_section(out, "ARGS:", positionals);
  if (!positionals.empty() && !options.empty()) out.add("\n");
  add_section(out, "OPTIONS:", options);
  return out;
}

StyledText format_version(const CommandSpec& command, std::string_view program_name) {
  std::string line = first_word(command, program_name);
  line += ' ';
  line += command.version;
  line += '\n';
  StyledText out;
  out.stream = os::StdStream::Output;
  out.add(line);
  return out;
}

std::string format_usage(const CommandSpec& command, std::string_view program_name,
                         const std::optional<std::vector<std::string_view>>& ids) {
  std::string usage(program_name);
  std::vector<std::string> forms;
  auto add_form = [&forms](const ArgumentSpec& a) {
    std::string form = display_form(a);
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  };

  if (!ids) {
    bool has_optional =
        std::any_of(command.arguments.begin(), command.arguments.end(), [](const ArgumentSpec& a) {
          return !a.is_positional() && !a.required && a.id != "help" && a.id != "version";
        });
    if (has_optional) usage += " [OPTIONS]";
    for (const ArgumentSpec& a : command.arguments)
      if (a.required && !a.is_positional()) add_form(a);
    for (const ArgumentSpec& a : command.arguments)
      if (a.required && a.is_positional()) add_form(a);
  } else {
    auto listed = [&ids](const ArgumentSpec& a) {
      return std::find(ids->begin(), ids->end(), a.id) != ids->end();
    };
    for (const ArgumentSpec& a : command.arguments)
      if (a.required && !a.is_positional()) add_form(a);
    for (std::string_view id : *ids) {
      const ArgumentSpec& a = command.argument(id);
      if (!a.is_positional()) add_form(a);
    }
    for (const ArgumentSpec& a : command.arguments)
      if (a.is_positional() && (a.required || listed(a))) add_form(a);
  }
  for (const std::string& form : forms) {
    usage += ' ';
    usage += form;
  }
  return usage;
}

std::string display_form(const ArgumentSpec& argument) {
  std::string form;
  if (argument.is_positional()) {
    form += '<';
    form += argument.value_name;
    form += '>';
    return form;
  }
  form += "--";
  form += argument.long_name;
  if (argument.takes_value()) {
    form += " <";
    form += argument.value_name;
    form += '>';
  }
  return form;
}

std::string program_name_from(std::string_view program_path, std::string_view command_name,
                              os::PathSyntax syntax) {
  if (syntax.drive_prefix && has_drive_prefix(program_path)) program_path.remove_prefix(2);
  std::string_view last;
  while (!program_path.empty()) {
    std::size_t end = program_path.find_first_of(syntax.separators);
    std::string_view component = program_path.substr(0, end);
    if (!component.empty() && component != ".") last = component;
    if (end == std::string_view::npos) break;
    program_path.remove_prefix(end + 1);
  }
  if (last.empty() || last == ".." || !is_valid_utf8(last)) return std::string(command_name);
  return std::string(last);
}

std::string program_name_from(std::string_view program_path, std::string_view command_name) {
  return program_name_from(program_path, command_name, os::path_syntax());
}

}  // namespace velmora::cli
