// Assembly and writing of the single-variable link file.
#include "variable_file.h"

#include <algorithm>
#include <numeric>

#include "byte_fields.h"
#include "file_io.h"
#include "names.h"

namespace velmora {
namespace {

// The header's fields in the order of the layout, each at its offset; the
// bytes between them stay zero. Those that a group file shares are in the
// header file.
constexpr std::size_t kSignatureOffset = 0;           // 8 bytes: the model's signature
constexpr std::size_t kFormatOffset = 8;              // 01 00
constexpr std::size_t kFolderOffset = FOLDER_OFFSET;  // 8 bytes: the folder's name field
// 18: a comment of 40 bytes, left empty.
constexpr std::size_t kEntryCountOffset = ENTRY_COUNT_OFFSET;  // LE16: one variable
// The one entry: where the data section starts (LE32), the name field, the type.
constexpr std::size_t kDataPointerOffset = ENTRY_OFFSET;
constexpr std::size_t kVariableNameOffset = ENTRY_OFFSET + 4;
constexpr std::size_t kTypeIdOffset = 72;    // then an attribute and two reserved bytes, zero
constexpr std::size_t kFileSizeOffset = 76;  // LE32: the whole file, checksum included
constexpr std::size_t kMarkerOffset = 80;    // A5 5A
// The data section opens with four zero bytes, then the variable: its size
// (BE16, the bytes after this field), content, trailer and checksum. A group
// file holds the same bytes from the section's start.
constexpr std::size_t kDataSectionOffset = DATA_SECTION_OFFSET;
constexpr std::size_t kVariableSizeOffset = 86;
constexpr std::size_t kContentPrefixOffset = 88;
constexpr std::array<std::uint8_t, 3> kContentPrefix = {0x01, 0x00, 0x00};
static_assert(kContentPrefixOffset + kContentPrefix.size() == HEADER_SIZE);

// The type id of variables of a user-defined kind, named by the trailer's "ch8".
constexpr std::uint8_t kUserDefinedType = 0x1C;
// Bytes of the file that are not the stream: header, trailer and checksum.
constexpr std::size_t kFixedBytes = HEADER_SIZE + VARIABLE_TRAILER.size() + 2;
// Variable bytes after the size field that are not the stream: prefix and trailer.
constexpr std::size_t kVariableOverhead = kContentPrefix.size() + VARIABLE_TRAILER.size();

void put_bytes(std::uint8_t* at, std::span<const std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), at);
}

void put_name_field(std::uint8_t* at, std::string_view text) { put_bytes(at, name_field(text)); }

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

void append_pieces(std::span<const std::span<const std::uint8_t>> pieces,
                   std::vector<std::uint8_t>& bytes) {
  for (std::span<const std::uint8_t> piece : pieces)
    bytes.insert(bytes.end(), piece.begin(), piece.end());
}

}  // namespace

VariableFile assemble_variable_file(Calculator calc, std::string_view folder,
                                    std::string_view variable_name,
                                    std::vector<std::uint8_t> data) {
  VariableFile file;
  std::uint8_t* h = file.header.data();
  std::string_view signature = model_signature(calc);
  std::copy(signature.begin(), signature.end(), h + kSignatureOffset);
  h[kFormatOffset] = 0x01;
  put_name_field(h + kFolderOffset, folder);
  put_le16(h + kEntryCountOffset, 1);
  put_le32(h + kDataPointerOffset, kDataSectionOffset);
  put_name_field(h + kVariableNameOffset, variable_name);
  h[kTypeIdOffset] = kUserDefinedType;
  put_le32(h + kFileSizeOffset, static_cast<std::uint32_t>(data.size() + kFixedBytes));
  h[kMarkerOffset] = 0xA5;
  h[kMarkerOffset + 1] = 0x5A;
  put_be16(h + kVariableSizeOffset, static_cast<std::uint32_t>(data.size() + kVariableOverhead));
  put_bytes(h + kContentPrefixOffset, kContentPrefix);
  // The sum runs from the variable size field to the end of the trailer.
  std::uint32_t sum = byte_sum(std::span(file.header).subspan(kVariableSizeOffset)) +
                      byte_sum(data) + byte_sum(VARIABLE_TRAILER);
  file.checksum = static_cast<std::uint16_t>(sum);
  file.data = std::move(data);
  return file;
}

std::vector<std::uint8_t> link_file_bytes(const VariableFile& file) {
  std::array<std::uint8_t, 2> checksum{};
  std::vector<std::uint8_t> bytes;
  append_pieces(pieces(file, checksum), bytes);
  return bytes;
}

std::size_t link_file_size(const VariableFile& file) { return kFixedBytes + file.data.size(); }

void append_variable_bytes(const VariableFile& file, std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, 2> checksum{};
  std::array<std::span<const std::uint8_t>, 4> variable = pieces(file, checksum);
  variable.front() = variable.front().subspan(kDataSectionOffset);
  append_pieces(variable, bytes);
}

Status write_variable_file(FileSystem& fs, const VariableFile& file, const std::string& path) {
  Result<std::unique_ptr<File>> output = fs.create_or_truncate(path);
  if (!output.ok()) return output.error();
  std::array<std::uint8_t, 2> checksum{};
  for (std::span<const std::uint8_t> piece : pieces(file, checksum)) {
    Status status = write_all(*output.value(), piece);
    if (!status.ok()) return status;  // the file is closed on the way out
  }
  return output.value()->close();
}

}  // namespace velmora
