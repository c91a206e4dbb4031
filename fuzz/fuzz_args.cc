// Fuzzes the argument walk and everything it can show: the input's bytes,
// split at NUL, are a program path and its arguments. No vector may crash the
// walk or reach an internal fault, the same vector must give the same outcome
// twice, and every report must be whole, valid UTF-8 text (arguments appear in
// it as typed, control characters included).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "args.h"
#include "command.h"
#include "fuzz_check.h"
#include "help.h"
#include "usage_error.h"

namespace velmora::fuzz {
namespace {

std::vector<std::string> split_at_nul(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back().push_back(static_cast<char>(data[i]));
  }
  return pieces;
}

// A styled text as one string: each piece's style, its length and its text.
std::string flatten(const cli::StyledText& text) {
  std::string out = text.stream == os::StdStream::Output ? "out" : "err";
  for (const cli::StyledPiece& piece : text.pieces) {
    out += static_cast<char>('0' + static_cast<int>(piece.style));
    out += std::to_string(piece.text.size());
    out += ':';
    out += piece.text;
  }
  return out;
}

void check_shown(const cli::StyledText& text, os::StdStream stream) {
  std::string plain = text.plain();
  require(text.stream == stream, "shown on the wrong stream");
  require(valid_utf8(plain), "shown text is not valid UTF-8");
  require(plain.ends_with('\n') && !plain.ends_with("\n\n"), "shown text does not end in one LF");
}

// Checks the outcome and returns all of it as one string for comparison.
std::string examine(const cli::ParseOutcome& outcome, std::string_view program) {
  const cli::CommandSpec& command = cli::velmora_command();
  if (const Options* options = std::get_if<Options>(&outcome)) {
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(options->file), options->var_name,
          std::optional<std::string>(options->folder), options->output})
      require(!text || valid_utf8(*text), "options hold invalid UTF-8");
    std::string out = "options ";
    out += options->file;
    out += '\0';
    out += calculator_text(options->calc);
    for (const std::optional<std::string>& text :
         {options->var_name, std::optional<std::string>(options->folder), options->output}) {
      out += text ? '\1' + *text : std::string("\2");
      out += '\0';
    }
    return out;
  }
  if (std::holds_alternative<cli::HelpRequest>(outcome)) {
    cli::StyledText help = cli::format_help(command, program);
    check_shown(help, os::StdStream::Output);
    return "help " + flatten(help);
  }
  if (std::holds_alternative<cli::VersionRequest>(outcome)) {
    cli::StyledText version = cli::format_version(command, program);
    check_shown(version, os::StdStream::Output);
    return "version " + flatten(version);
  }
  cli::StyledText report = cli::render_usage_error(std::get<cli::UsageError>(outcome));
  check_shown(report, os::StdStream::Error);
  require(report.plain().starts_with("error: "), "a usage error that does not say so");
  return "usage " + flatten(report);
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  std::vector<std::string> command_line = fuzz::split_at_nul(data, size);
  std::string program = cli::program_name_from(command_line[0], cli::velmora_command().name);
  fuzz::require(fuzz::valid_utf8(program), "program name is not valid UTF-8");
  std::vector<std::string> arguments(command_line.begin() + 1, command_line.end());
  std::string first = fuzz::examine(cli::parse_arguments(arguments, program), program);
  std::string second = fuzz::examine(cli::parse_arguments(arguments, program), program);
  fuzz::require(first == second, "the same arguments gave two outcomes");
  return 0;
}
