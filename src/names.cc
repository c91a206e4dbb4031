// Base path, variable name, output path and name fields, all byte-wise.
#include "names.h"

#include <algorithm>

namespace velmora {
namespace {

// Drops `suffix` from the end of `path` when it is there, byte for byte.
void drop_suffix(std::string& path, std::string_view suffix) {
  if (std::string_view(path).ends_with(suffix)) path.resize(path.size() - suffix.size());
}

// Only "/" separates here: a backslash is an ordinary byte of the name.
std::string last_component(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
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

NameField name_field(std::string_view text) {
  NameField field{};
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  return field;
}

}  // namespace velmora
