// Loads the real CHIP-8 programs that may sit beside the project.
#include "fixtures.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace velmora::testing_support {

// Loads each regular file directly inside the folder into memory; a missing folder gives an empty
// list, not an error.
std::filesystem::path shared_roms_folder() { return VELMORA_ROMS_DIR; }

std::vector<NamedRom> shared_roms() {
  std::vector<NamedRom> roms;
  std::error_code error;
  if (!std::filesystem::is_directory(shared_roms_folder(), error)) return roms;
  for (const auto& entry : std::filesystem::directory_iterator(shared_roms_folder(), error)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    roms.push_back({entry.path().filename().string(),
                    std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
  }
  // Directory iteration comes in no specified order, so sorting by file name gives callers the
  // same sequence for the same files.
  std::ranges::sort(roms, {}, &NamedRom::name);
  return roms;
}

}  // namespace velmora::testing_support
