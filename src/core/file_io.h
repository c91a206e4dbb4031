// The read and write loops over a File. Each call to the system may be
// interrupted or do only part of its work; these loops finish the job, on
// any host's files and on the tests' files in memory alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "file_system.h"
#include "io_error.h"

namespace velmora {

// Reads the file from its current position to its end, or to `limit` bytes,
// so that an endless or huge input (/dev/zero, a pipe) is never read further.
// Interrupted reads are issued again; a broken pipe (the writer has gone)
// ends the input; any other failure is returned.
Result<std::vector<std::uint8_t>> read_rom(File& file, std::size_t limit);

// Hands the bytes to the file until all of them are accepted. Interrupted
// writes are issued again; a write that accepts nothing is WriteZero; any
// other failure is returned. Nothing to write issues no request.
Status write_all(File& file, std::span<const std::uint8_t> bytes);

}  // namespace velmora
