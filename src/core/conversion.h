// One ROM image to its names and its link file, in memory: the names from
// the options, the size limit, compression and assembly. No file and no
// operating system: the command line and the web page are two front ends
// over this one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "io_error.h"
#include "names.h"
#include "options.h"
#include "variable_file.h"

namespace velmora {

inline constexpr std::size_t MAX_ROM_SIZE = 4096;
// One byte more than a ROM may hold is enough to refuse it: no more of an
// input is read than this.
inline constexpr std::size_t ROM_READ_LIMIT = MAX_ROM_SIZE + 1;

// What convert_rom gives a ROM of more than MAX_ROM_SIZE bytes: the bare
// kind InvalidData, which the failure line shows as "Kind(InvalidData)".
IoError rom_too_long();

// The names are there even when the ROM is refused: the page shows the output
// name beside the failure.
struct Conversion {
  ResolvedNames names;
  Result<VariableFile> file;
};

// The ROM's bytes as `velmora` converts the file that options.file names:
// the bare kind InvalidData for an image of more than MAX_ROM_SIZE bytes; an
// empty image is a ROM like any other.
Conversion convert_rom(const Options& options, std::span<const std::uint8_t> rom);

}  // namespace velmora
