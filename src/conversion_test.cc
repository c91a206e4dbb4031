// The size limit of the conversion: up to 4096 bytes become a link file, more
// are refused with the bare kind InvalidData before anything is compressed.
#include "conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compress.h"

namespace velmora {
namespace {

std::vector<std::uint8_t> rom_of(std::size_t size) {
  std::vector<std::uint8_t> rom(size);
  for (std::size_t i = 0; i < size; ++i) rom[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return rom;
}

TEST(ConvertRom, AcceptsUpTo4096BytesRefusesMore) {
  struct Case {
    std::size_t size;
    bool accepted;
  };
  for (Case c : {Case{0, true}, Case{1, true}, Case{4095, true}, Case{4096, true},
                 Case{4097, false}, Case{8192, false}}) {
    std::vector<std::uint8_t> rom = rom_of(c.size);
    Result<VariableFile> file = convert_rom(Calculator::V200, "games", "tetris", rom);
    ASSERT_EQ(file.ok(), c.accepted) << c.size;
    if (!c.accepted) {
      EXPECT_EQ(file.error(), IoError::from_kind(IoErrorKind::InvalidData)) << c.size;
      EXPECT_EQ(file.error().render(), "Kind(InvalidData)");
      continue;
    }
    EXPECT_EQ(link_file_bytes(file.value()),
              link_file_bytes(
                  assemble_variable_file(Calculator::V200, "games", "tetris", compress_rom(rom))))
        << c.size;
  }
}

}  // namespace
}  // namespace velmora
