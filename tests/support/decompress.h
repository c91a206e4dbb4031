// A reader of the compressed stream, as the calculator-side interpreter reads
// it: used to check that every stream turns back into its ROM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::testing_support {

// The ROM that the stream stands for, or nothing when the stream is malformed:
// it ends inside a token, a back-reference has a length below 2, or a
// back-reference reaches before the start of the output.
std::optional<std::vector<std::uint8_t>> decompress_rom(std::span<const std::uint8_t> stream);

}  // namespace velmora::testing_support
