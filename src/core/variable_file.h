// The single-variable link file for the TI-89, TI-92 Plus and Voyage 200:
// assembled in memory, then written in four pieces.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calculator.h"
#include "file_system.h"
#include "io_error.h"

namespace velmora {

inline constexpr std::size_t HEADER_SIZE = 91;
// Where the header's fields sit that a group file shares: the layout up to
// the entry table, and its entries are these same bytes.
inline constexpr std::size_t FOLDER_OFFSET = 10;
inline constexpr std::size_t ENTRY_COUNT_OFFSET = 58;
inline constexpr std::size_t ENTRY_OFFSET = 60;  // data offset, name, type, attribute
inline constexpr std::size_t ENTRY_SIZE = 16;
// Where the data section starts: a group file holds each single file's bytes
// from here on.
inline constexpr std::size_t DATA_SECTION_OFFSET = 82;
inline constexpr std::array<std::uint8_t, 6> VARIABLE_TRAILER = {0x00, 0x63, 0x68,
                                                                 0x38, 0x00, 0xF8};

struct VariableFile {
  std::array<std::uint8_t, HEADER_SIZE> header{};
  std::vector<std::uint8_t> data;
  std::uint16_t checksum = 0;
};

VariableFile assemble_variable_file(Calculator calc, std::string_view folder,
                                    std::string_view variable_name, std::vector<std::uint8_t> data);

// The whole file as it is written: header, data, trailer, checksum.
std::vector<std::uint8_t> link_file_bytes(const VariableFile& file);

// The size of link_file_bytes(file), without making them.
std::size_t link_file_size(const VariableFile& file);

// Appends what a group file holds of the variable: the file's bytes from the
// data section's four zero bytes on (size, content, trailer, checksum).
void append_variable_bytes(const VariableFile& file, std::vector<std::uint8_t>& bytes);

// Creates or truncates the file at `path`, writes the pieces, each whole, and
// closes it; a failed close fails like a failed write.
Status write_variable_file(FileSystem& fs, const VariableFile& file, const std::string& path);

}  // namespace velmora
