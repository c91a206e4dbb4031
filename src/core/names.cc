// Base path, variable name, output path and name fields, all byte-wise.
#include "names.h"

#include <algorithm>

namespace velmora {
namespace {

// Drops `suffix` from the end of `path` when it is there, byte for byte.
void drop_suffix(std::string& path, std::string_view suffix) {
  if (std::string_view(path).ends_with(suffix)) path.resize(path.size() - suffix.size());
}

// The file's own name: what follows the last / or \ of the path, for a ROM
// named by a POSIX or a Windows path alike (on the calculator a backslash
// separates folder and variable, so no name may hold one). A drive-relative path ("C:pong") loses
// its drive too. Byte work, the same on every host and in the page.
std::string last_component(std::string_view path) {
  std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string_view::npos) return std::string(path.substr(separator + 1));
  if (has_drive_prefix(path)) return std::string(path.substr(2));
  return std::string(path);
}

}  // namespace

ResolvedNames resolve_names(const Options& options) {
  ResolvedNames names;
  names.base_path = options.file;
  // ".ch8" first, then ".rom": "game.rom.ch8" loses both, "game.ch8.rom" only ".rom".
  drop_suffix(names.base_path, ".ch8");
  drop_suffix(names.base_path, ".rom");
  names.variable_name = options.var_name ? *options.var_name : last_component(names.base_path);
  names.output_path = options.output ? *options.output : names.base_path;
  names.output_path += model_extension(options.calc);
  return names;
}

bool has_drive_prefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

NameField name_field(std::string_view text) {
  NameField field{};
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

}  // namespace velmora
