// The names, the size limit, then compression and assembly of the link file.
#include "conversion.h"

#include <utility>

#include "compress.h"

namespace velmora {
namespace {

Result<VariableFile> link_file(const Options& options, const ResolvedNames& names,
                               std::span<const std::uint8_t> rom) {
  if (rom.size() > MAX_ROM_SIZE) return rom_too_long();
  return assemble_variable_file(options.calc, options.folder, names.variable_name,
                                compress_rom(rom));
}

}  // namespace

IoError rom_too_long() { return IoError::from_kind(IoErrorKind::InvalidData); }

Conversion convert_rom(const Options& options, std::span<const std::uint8_t> rom) {
  ResolvedNames names = resolve_names(options);
  Result<VariableFile> file = link_file(options, names, rom);
  return {std::move(names), std::move(file)};
}

}  // namespace velmora
