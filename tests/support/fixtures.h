// Test data shared by unit tests and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing_support {

struct NamedRom {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The real CHIP-8 programs in ../shared/roms, when that folder exists (empty
// otherwise; callers skip with a message).
std::vector<NamedRom> shared_roms();
std::filesystem::path shared_roms_folder();

}  // namespace velmora::testing_support
