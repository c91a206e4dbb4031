// One ROM image to one link file, in memory: the size limit, compression and
// assembly. No file and no operating system: the command line and the web
// page are two front ends over this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "calculator.h"
#include "io_error.h"
#include "variable_file.h"

namespace velmora {

inline constexpr std::size_t MAX_ROM_SIZE = 4096;
// One byte more than a ROM may hold is enough to refuse it: no more of an
// input is read than this.
inline constexpr std::size_t ROM_READ_LIMIT = MAX_ROM_SIZE + 1;

// The bare kind InvalidData for an image of more than MAX_ROM_SIZE bytes;
// an empty image is a ROM like any other.
Result<VariableFile> convert_rom(Calculator calc, std::string_view folder,
                                 std::string_view variable_name, std::span<const std::uint8_t> rom);

}  // namespace velmora
