// Assembly and writing of the single-variable link file.
#include "variable_file.h"

#include <algorithm>
#include <numeric>

#include "file_io.h"
#include "names.h"

namespace velmora {
namespace {

constexpr std::size_t kVariableNameOffset = ENTRY_OFFSET + 4;
constexpr std::size_t kVariableSizeOffset = VARIABLE_OFFSET;
// Bytes of the file that are not the stream: header, trailer and checksum.
constexpr std::size_t kFixedBytes = HEADER_SIZE + VARIABLE_TRAILER.size() + 2;
// Variable bytes after the size field that are not the stream: prefix and trailer.
constexpr std::size_t kVariableOverhead = 3 + VARIABLE_TRAILER.size();

void put_le16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put_le32(std::uint8_t* at, std::uint32_t value) {
  put_le16(at, value);
  put_le16(at + 2, value >> 16);
}

void put_name_field(std::uint8_t* at, std::string_view text) {
  NameField field = name_field(text);
  std::copy(field.begin(), field.end(), at);
}

std::uint32_t byte_sum(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint32_t{0});
}

// The file's four pieces in the order they are written; `checksum` is the
// storage of the last one.
std::array<std::span<const std::uint8_t>, 4> pieces(const VariableFile& file,
                                                    std::array<std::uint8_t, 2>& checksum) {
  put_le16(checksum.data(), file.checksum);
  return {file.header, file.data, VARIABLE_TRAILER, checksum};
}

}  // namespace

VariableFile assemble_variable_file(Calculator calc, std::string_view folder,
                                    std::string_view variable_name,
                                    std::vector<std::uint8_t> data) {
  VariableFile file;
  std::uint8_t* h = file.header.data();
  std::string_view signature = model_signature(calc);
  std::copy(signature.begin(), signature.end(), h);
  h[8] = 0x01;
  put_name_field(h + FOLDER_OFFSET, folder);
  put_le16(h + ENTRY_COUNT_OFFSET, 1);
  put_le32(h + ENTRY_OFFSET, 82);  // offset of the data section
  put_name_field(h + kVariableNameOffset, variable_name);
  h[72] = 0x1C;  // type id: user-defined kind, named by the trailer's "ch8"
  put_le32(h + 76, static_cast<std::uint32_t>(data.size() + kFixedBytes));
  h[80] = 0xA5;
  h[81] = 0x5A;
  // The variable size is the one big-endian field of the format.
  std::uint32_t variable_size = static_cast<std::uint32_t>(data.size() + kVariableOverhead);
  h[kVariableSizeOffset] = static_cast<std::uint8_t>(variable_size >> 8);
  h[kVariableSizeOffset + 1] = static_cast<std::uint8_t>(variable_size);
  h[88] = 0x01;
  std::uint32_t sum = byte_sum(std::span(file.header).subspan(kVariableSizeOffset)) +
                      byte_sum(data) + byte_sum(VARIABLE_TRAILER);
  file.checksum = static_cast<std::uint16_t>(sum);
  file.data = std::move(data);
  return file;
}

std::vector<std::uint8_t> link_file_bytes(const VariableFile& file) {
  std::array<std::uint8_t, 2> checksum{};
  std::vector<std::uint8_t> bytes;
  for (std::span<const std::uint8_t> piece : pieces(file, checksum))
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

Status write_variable_file(FileSystem& fs, const VariableFile& file, const std::string& path) {
  Result<std::unique_ptr<File>> output = fs.create_or_truncate(path);
  if (!output.ok()) return output.error();
  std::array<std::uint8_t, 2> checksum{};
  for (std::span<const std::uint8_t> piece : pieces(file, checksum)) {
    Status status = write_all(*output.value(), piece);
    if (!status.ok()) return status;
  }
  return {};
}

}  // namespace velmora
