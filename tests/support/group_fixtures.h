// Groups made to measure, for the tests of the largest group file libtifiles
// reads: the core's own refusal past it and libtifiles reading it.
#pragma once

#include <cstddef>
#include <vector>

#include "calculator.h"
#include "variable_file.h"

namespace velmora::testing_support {

// Variables in one folder whose group file is exactly `size` bytes: as many
// of 60,000 bytes as fit, and one that tops them up.
std::vector<VariableFile> group_of_size(Calculator calc, std::size_t size);

}  // namespace velmora::testing_support
