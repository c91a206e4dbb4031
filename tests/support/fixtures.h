// Test data shared by unit tests and benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testing_support {

// The calculators as a user types them, in the order the command line lists
// its possible values: written out here, not taken from the tool's table,
// so that a change to the table shows in the tests.
inline constexpr std::array<std::string_view, 3> CALC_VALUES = {"ti89", "ti92p", "v200"};

struct NamedRom {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The real CHIP-8 programs in the folder VELMORA_ROMS_DIR names, when it
// exists (empty otherwise; callers skip with a message).
std::vector<NamedRom> shared_roms();
std::filesystem::path shared_roms_folder();

}  // namespace velmora::testing_support
