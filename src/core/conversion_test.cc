// What a conversion means: up to 4096 bytes become a link file whose stream
// reads back as the ROM, with the size fields that fit it, named as the
// options say; more are refused with the bare kind InvalidData, and the
// names are still there.
#include "conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "decompress.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::decompress_rom;

// Bytes that repeat with a period of 251, none of them 0xFF.
Bytes plain_rom(std::size_t size) {
  Bytes rom(size);
  for (std::size_t i = 0; i < size; ++i) rom[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return rom;
}

// Every third byte 0xFF, which the stream escapes, among short runs.
Bytes escaping_rom(std::size_t size) {
  Bytes rom(size);
  for (std::size_t i = 0; i < size; ++i)
    rom[i] = i % 3 == 0 ? 0xFF : static_cast<std::uint8_t>(i / 6 % 5);
  return rom;
}

std::uint32_t le32_at(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::string text_at(const Bytes& bytes, std::size_t at, std::size_t size) {
  return std::string(bytes.begin() + at, bytes.begin() + at + size);
}

Options options_for(Calculator calc, const char* file, const char* folder) {
  Options options;
  options.calc = calc;
  options.file = file;
  options.folder = folder;
  return options;
}

struct RomCase {
  const char* what;
  Bytes rom;
};

TEST(ConvertRom, TheStreamReadsBackAsTheRomAndTheSizesFitIt) {
  const RomCase cases[] = {
      {.what = "empty", .rom = {}},
      {.what = "one byte", .rom = {0x12}},
      {.what = "one 0xFF", .rom = {0xFF}},
      {.what = "4095 plain bytes", .rom = plain_rom(4095)},
      {.what = "4096 plain bytes", .rom = plain_rom(4096)},
      {.what = "4096 bytes with 0xFF", .rom = escaping_rom(4096)},
      {.what = "4096 times 0xFF", .rom = Bytes(4096, 0xFF)},
  };
  for (const RomCase& c : cases) {
    SCOPED_TRACE(c.what);
    Conversion conversion =
        convert_rom(options_for(Calculator::V200, "tetris.ch8", "games"), c.rom);
    EXPECT_EQ(conversion.names.output_path, "tetris.v2y");
    const Result<VariableFile>& file = conversion.file;
    ASSERT_TRUE(file.ok()) << file.error().render();
    const Bytes bytes = link_file_bytes(file.value());
    ASSERT_GE(bytes.size(), 99u);
    // Header, stream, the trailer's six bytes and the checksum's two.
    const Bytes stream(bytes.begin() + 91, bytes.end() - 8);
    EXPECT_EQ(stream, file.value().data);
    EXPECT_EQ(decompress_rom(stream), c.rom);
    EXPECT_EQ(le32_at(bytes, 76), bytes.size());
    EXPECT_EQ(bytes[86] << 8 | bytes[87], stream.size() + 9);  // big-endian
    const unsigned sum = std::accumulate(bytes.begin() + 86, bytes.end() - 2, 0u);
    EXPECT_EQ(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8, sum % 65536);
    EXPECT_EQ(text_at(bytes, 0, 8), "**TI92P*");
    EXPECT_EQ(text_at(bytes, 10, 8), std::string("games\0\0\0", 8));
    EXPECT_EQ(text_at(bytes, 64, 8), std::string("tetris\0\0", 8));
  }
}

TEST(ConvertRom, MoreThan4096BytesAreInvalidDataAndStillNamed) {
  for (std::size_t size : {4097u, 8192u}) {
    Conversion conversion =
        convert_rom(options_for(Calculator::Ti89, "x.ch8", "main"), plain_rom(size));
    EXPECT_EQ(conversion.names.output_path, "x.89y");
    const Result<VariableFile>& file = conversion.file;
    ASSERT_FALSE(file.ok()) << size;
    EXPECT_EQ(file.error(), IoError::from_kind(IoErrorKind::InvalidData)) << size;
    EXPECT_EQ(file.error().render(), "Kind(InvalidData)");
  }
}

}  // namespace
}  // namespace velmora
