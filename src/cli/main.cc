// The entry point and the conversion driver: command line, names, read,
// convert, write; the one place that reports a failure.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "args.h"
#include "conversion.h"
#include "file_io.h"
#include "internal_fault.h"
#include "io_error.h"
#include "os.h"
#include "variable_file.h"

namespace velmora {
namespace {

Status run(const Options& options, FileSystem& fs) {
  // The ROM stays open until the output is written and closed, so that an
  // output path naming the ROM itself replaces it only after it was read.
  Result<std::unique_ptr<File>> rom_file = fs.open_for_reading(options.file);
  if (!rom_file.ok()) return rom_file.error();
  Result<std::vector<std::uint8_t>> rom = read_rom(*rom_file.value(), ROM_READ_LIMIT);
  if (!rom.ok()) return rom.error();
  // Handed over, so the image is released as soon as the link file is built.
  Conversion conversion = convert_rom(options, std::exchange(rom.value(), {}));
  if (!conversion.file.ok()) return conversion.file.error();
  return write_variable_file(fs, conversion.file.value(), conversion.names.output_path);
}

// Standard error is unbuffered: each piece goes out as it is ready, and the
// rest of the line is dropped once a write fails.
int report_failure(const IoError& error) {
  for (const std::string& piece : {std::string("Error: "), error.render(), std::string("\n")})
    if (!os::write_stream(os::StdStream::Error, piece).ok()) break;
  return 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  using namespace velmora;
  os::prepare_process();
  std::set_terminate([] { internal_fault("unexpected exception"); });
  os::SystemTerminal terminal;
  // A help or version text that could not be written comes back as the
  // run's failure.
  Result<Options> options = cli::parse_options(os::command_line(argc, argv), terminal);
  if (!options.ok()) return report_failure(options.error());
  os::SystemFileSystem fs;
  Status status = run(options.value(), fs);
  return status.ok() ? 0 : report_failure(status.error());
}
