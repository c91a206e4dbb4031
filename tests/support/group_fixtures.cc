// Groups made to measure: the sizes come from the core's own count of a
// group's size, which the tests check against the bytes made.
#include "group_fixtures.h"

#include <cstdint>
#include <string>

#include "group_file.h"

namespace velmora::testing_support {

std::vector<VariableFile> group_of_size(Calculator calc, std::size_t size) {
  constexpr std::size_t kChunk = 60'000;
  std::vector<VariableFile> files;
  auto add = [&](std::size_t data) {
    std::string name = std::to_string(files.size());
    name.insert(name.begin(), 'v');
    files.push_back(
        assemble_variable_file(calc, "main", name, std::vector<std::uint8_t>(data, 0x5A)));
  };
  // What an empty variable adds to the group: its entry and its bytes.
  std::size_t empty_cost =
      group_file_size(1, 1, link_file_size(VariableFile{})) - group_file_size(1, 0, 0);
  std::size_t left = size - group_file_size(1, 0, 0);
  while (left > kChunk + 2 * empty_cost) {
    add(kChunk);
    left -= kChunk + empty_cost;
  }
  add(left - empty_cost);
  return files;
}

}  // namespace velmora::testing_support
