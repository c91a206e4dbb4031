// The size limit, then compression and assembly of the link file.
#include "conversion.h"

#include "compress.h"

namespace velmora {

Result<VariableFile> convert_rom(Calculator calc, std::string_view folder,
                                 std::string_view variable_name,
                                 std::span<const std::uint8_t> rom) {
  if (rom.size() > MAX_ROM_SIZE) return IoError::from_kind(IoErrorKind::InvalidData);
  return assemble_variable_file(calc, folder, variable_name, compress_rom(rom));
}

}  // namespace velmora
