// The group link file: several variables in one file, which link software
// (TiLP, TI Connect) sends to the calculator in one go. Built from the same
// single-variable files that are offered one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io_error.h"
#include "variable_file.h"

namespace velmora {

// The entry table counts folders and variables in 16 bits.
inline constexpr std::size_t MAX_GROUP_ENTRIES = 0xFFFF;

// The variables grouped by folder, folders in the order of their first
// variable and variables in the order given; the header (model signature,
// default folder, comment) is the first file's. The files are all for one
// model. InvalidInput when there is no variable or the entries do not fit
// the table; a clash of two names is the caller's to catch.
Result<std::vector<std::uint8_t>> group_file_bytes(std::span<const VariableFile> files);

}  // namespace velmora
