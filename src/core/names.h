// The names of one run: base path, variable name, output path, and the
// 8-byte name fields of the link file. Plain byte-string work.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "options.h"

namespace velmora {

struct ResolvedNames {
  std::string base_path;
  std::string variable_name;
  std::string output_path;
};

using NameField = std::array<std::uint8_t, 8>;

ResolvedNames resolve_names(const Options& options);

// The first 8 bytes of the text, zero-padded.
NameField name_field(std::string_view text);

// Whether the path starts with a Windows drive, "C:" and the like: an ASCII
// letter and a colon.
bool has_drive_prefix(std::string_view path);

}  // namespace velmora
