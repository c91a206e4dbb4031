// Suggestions. (Placeholder.)
#include "cli/suggest.h"

namespace velmora::cli {

double similarity(std::string_view a, std::string_view b) { return a == b ? 1.0 : 0.0; }

std::optional<std::string_view> suggest(std::string_view, std::span<const std::string_view>) {
  return std::nullopt;
}

}  // namespace velmora::cli
