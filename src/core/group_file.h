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

// The largest file libtifiles, the library of TiLP, reads (it measures the
// file and refuses one of 8 MiB or more): a larger group could be written
// but not sent.
inline constexpr std::size_t MAX_GROUP_FILE_SIZE = 0x7FFFFF;

// The size of the group file of `variables` single files in `folders`
// folders whose sizes add up to `single_files_size`, without making it.
std::size_t group_file_size(std::size_t folders, std::size_t variables,
                            std::size_t single_files_size);

// The variables grouped by folder, folders in the order of their first
// variable and variables in the order given; the header (model signature,
// default folder, comment) is the first file's. The files are all for one
// model. InvalidInput when there is no variable or the entries do not fit
// the table, FileTooLarge when the file would be larger than
// MAX_GROUP_FILE_SIZE; a clash of two names is the caller's to catch.
Result<std::vector<std::uint8_t>> group_file_bytes(std::span<const VariableFile> files);

}  // namespace velmora
