// The velmora command declaration.
#include "command.h"

#include <array>

#include "calculator.h"
#include "internal_fault.h"
#include "options.h"

namespace velmora::cli {
namespace {

// Row order shapes the usage text: required options come first, then positionals, each in table
// order, giving "--calc <CALC> <FILE>" although file stands before calc here. The ids "help" and
// "version" are matched by name when deciding whether "[OPTIONS]" appears.
constexpr std::array<ArgumentSpec, 7> kArguments = {{
    {"help", 'h', "help", "", "Print help information", false, std::nullopt, {}},
    {"version", 'V', "version", "", "Print version information", false, std::nullopt, {}},
    {"file", 0, "", "FILE", "CHIP-8 ROM", true, std::nullopt, {}},
    {"calc", 'c', "calc", "CALC", "The target calculator", true, std::nullopt, CALCULATOR_TEXTS},
    {"var-name",
     'v',
     "var-name",
     "VAR_NAME",
     "On-calculator variable name, clipped to 8 characters (Optional)",
     false,
     std::nullopt,
     {}},
    {"folder",
     'f',
     "folder",
     "FOLDER",
     "On-calculator folder, clipped to 8 characters",
     false,
     DEFAULT_FOLDER,
     {}},
    {"output",
     'o',
     "output",
     "OUTPUT",
     "The file to place output in (Optional)",
     false,
     std::nullopt,
     {}},
}};

constexpr CommandSpec kCommand = {"velmora", VELMORA_VERSION,
                                  "The velmora developers <velmora@users.noreply.github.com>",
                                  kArguments};

}  // namespace

const ArgumentSpec& CommandSpec::argument(std::string_view id) const {
  // Exact, case-sensitive match on the id; the first hit wins, so ids must stay unique.
  for (const ArgumentSpec& a : arguments)
    if (a.id == id) return a;
  // A reference has no empty state to report a miss with.
  internal_fault("unknown argument id");
}

const CommandSpec& velmora_command() { return kCommand; }

}  // namespace velmora::cli
