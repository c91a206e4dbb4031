// Assembly of the group link file from single-variable files: their header,
// entries and variable bytes are copied, and the folder entries, offsets and
// the size are added.
#include "group_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "byte_fields.h"
#include "names.h"

namespace velmora {
namespace {

// The fields of one entry of the table (ENTRY_SIZE bytes), each at its
// offset, as in the single file's one entry.
constexpr std::size_t kEntryPointerOffset = 0;  // LE32: where its bytes start in the file
constexpr std::size_t kEntryNameOffset = 4;     // 8 bytes: the name field
constexpr std::size_t kEntryTypeOffset = 12;    // then the attribute, zero
// A folder's entry ends with its number of variables (LE16); a variable's
// keeps the single file's two reserved bytes there.
constexpr std::size_t kFolderCountOffset = 14;
constexpr std::uint8_t kFolderType = 0x1F;

// Behind the entry table: the file size (LE32), then the marker A5 5A.
constexpr std::size_t kMarkerOffset = 4;
constexpr std::size_t kTableTrailer = 6;

struct Folder {
  NameField name;
  std::vector<const VariableFile*> files;
};

NameField folder_of(const VariableFile& file) {
  NameField name{};
  std::copy_n(file.header.begin() + FOLDER_OFFSET, name.size(), name.begin());
  return name;
}

std::vector<Folder> by_folder(std::span<const VariableFile> files) {
  std::vector<Folder> folders;
  for (const VariableFile& file : files) {
    NameField name = folder_of(file);
    auto same = [&](const Folder& folder) { return folder.name == name; };
    auto found = std::find_if(folders.begin(), folders.end(), same);
    if (found == folders.end()) found = folders.insert(folders.end(), Folder{name, {}});
    found->files.push_back(&file);
  }
  return folders;
}

class GroupWriter {
 public:
  GroupWriter(const VariableFile& first, std::size_t entries)
      : bytes_(ENTRY_OFFSET + entries * ENTRY_SIZE + kTableTrailer), entry_(ENTRY_OFFSET) {
    std::copy_n(first.header.begin(), ENTRY_COUNT_OFFSET, bytes_.begin());
    put_le16(bytes_.data() + ENTRY_COUNT_OFFSET, entries);
  }

  void add_folder(const Folder& folder) {
    std::uint8_t* entry = next_entry();
    std::copy(folder.name.begin(), folder.name.end(), entry + kEntryNameOffset);
    entry[kEntryTypeOffset] = kFolderType;
    put_le16(entry + kFolderCountOffset, folder.files.size());
  }

  // The entry keeps the single file's name, type, attribute and reserved bytes.
  void add_variable(const VariableFile& file) {
    std::uint8_t* entry = next_entry();
    std::copy_n(file.header.begin() + ENTRY_OFFSET + kEntryNameOffset,
                ENTRY_SIZE - kEntryNameOffset, entry + kEntryNameOffset);
    append_variable_bytes(file, variables_);
  }

  std::vector<std::uint8_t> finish() {
    std::uint8_t* trailer = bytes_.data() + entry_;
    put_le32(trailer, bytes_.size() + variables_.size());
    trailer[kMarkerOffset] = 0xA5;
    trailer[kMarkerOffset + 1] = 0x5A;
    bytes_.insert(bytes_.end(), variables_.begin(), variables_.end());
    return std::move(bytes_);
  }

 private:
  // A folder's entry points where its first variable will start.
  std::uint8_t* next_entry() {
    std::uint8_t* entry = bytes_.data() + entry_;
    put_le32(entry + kEntryPointerOffset, bytes_.size() + variables_.size());
    entry_ += ENTRY_SIZE;
    return entry;
  }

  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> variables_;
  std::size_t entry_;
};

}  // namespace

// The table, then each single file's bytes from its data section on.
std::size_t group_file_size(std::size_t folders, std::size_t variables,
                            std::size_t single_files_size) {
  return ENTRY_OFFSET + (folders + variables) * ENTRY_SIZE + kTableTrailer + single_files_size -
         variables * DATA_SECTION_OFFSET;
}

Result<std::vector<std::uint8_t>> group_file_bytes(std::span<const VariableFile> files) {
  std::vector<Folder> folders = by_folder(files);
  std::size_t entries = folders.size() + files.size();
  if (files.empty() || entries > MAX_GROUP_ENTRIES)
    return IoError::from_kind(IoErrorKind::InvalidInput);
  std::size_t single_files_size = 0;
  for (const VariableFile& file : files) single_files_size += link_file_size(file);
  if (group_file_size(folders.size(), files.size(), single_files_size) > MAX_GROUP_FILE_SIZE)
    return IoError::from_kind(IoErrorKind::FileTooLarge);
  GroupWriter writer(files.front(), entries);
  for (const Folder& folder : folders) {
    writer.add_folder(folder);
    for (const VariableFile* file : folder.files) writer.add_variable(*file);
  }
  return writer.finish();
}

}  // namespace velmora
