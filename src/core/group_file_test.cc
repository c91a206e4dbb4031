// What the group file holds: the variables grouped by folder in the order
// given, each folder entry counting its variables and pointing at the first;
// the first file's header for each model; and the refusal of no variable or
// of more entries than the table counts or of a file larger than libtifiles
// reads; and the group's size known from the single files' sizes.
#include "group_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixtures.h"
#include "group_fixtures.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::from_hex;
using testing_support::group_of_size;

Bytes group(std::span<const VariableFile> files) {
  Result<Bytes> bytes = group_file_bytes(files);
  EXPECT_TRUE(bytes.ok());
  return bytes.ok() ? bytes.value() : Bytes{};
}

// main\a, games\bb, main\c: main's two variables come first, in their order,
// then games with its one; each folder entry counts its variables and points
// at its first one's bytes.
TEST(GroupFile, VariablesGroupedByFolderInTheOrderGiven) {
  std::vector<VariableFile> files = {
      assemble_variable_file(Calculator::Ti89, "main", "a", {0x61, 0xFF, 0x05, 0x00}),
      assemble_variable_file(Calculator::Ti89, "games", "bb", {0x00, 0xE0, 0x12, 0x00}),
      assemble_variable_file(Calculator::Ti89, "main", "c", {0x01}),
  };
  Bytes expected = from_hex("2A2A544938392A2A 0100 6D61696E00000000");
  expected.resize(expected.size() + 40);  // the comment, empty as in the single files
  Bytes rest = from_hex(
      "0500"                                             // two folders and three variables
      "92000000 6D61696E00000000 1F00 0200"              // main: 2 variables from offset 0x92
      "92000000 6100000000000000 1C00 0000"              // main\a
      "A7000000 6300000000000000 1C00 0000"              // main\c
      "B9000000 67616D6573000000 1F00 0100"              // games: 1 variable
      "B9000000 6262000000000000 1C00 0000"              // games\bb
      "CE000000 A55A"                                    // the file's size, 206
      "00000000 000D 010000 61FF0500 0063683800F8 6E03"  // the single files' bytes from offset 82
      "00000000 000A 010000 01 0063683800F8 0702"
      "00000000 000D 010000 00E01200 0063683800F8 FB02");
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(group(files), expected);
}

TEST(GroupFile, HeaderIsTheFirstFilesForEachModel) {
  for (Calculator calc : ALL_CALCULATORS) {
    std::vector<VariableFile> files = {assemble_variable_file(calc, "chip8", "pong", {}),
                                       assemble_variable_file(calc, "main", "brix", {})};
    Bytes bytes = group(files);
    Bytes single = link_file_bytes(files.front());
    ASSERT_GE(bytes.size(), ENTRY_COUNT_OFFSET);
    EXPECT_TRUE(std::equal(single.begin(), single.begin() + ENTRY_COUNT_OFFSET, bytes.begin()))
        << calculator_text(calc);
  }
}

TEST(GroupFile, NoVariableOrTooManyEntriesAreRefused) {
  EXPECT_EQ(group_file_bytes({}).error().kind(), IoErrorKind::InvalidInput);
  // One folder and 65534 variables fill the table; one more variable does not fit.
  std::vector<VariableFile> files(MAX_GROUP_ENTRIES - 1,
                                  assemble_variable_file(Calculator::Ti89, "main", "x", {}));
  Result<Bytes> full = group_file_bytes(files);
  ASSERT_TRUE(full.ok());
  EXPECT_EQ(full.value()[ENTRY_COUNT_OFFSET], 0xFF);
  EXPECT_EQ(full.value()[ENTRY_COUNT_OFFSET + 1], 0xFF);
  files.push_back(files.front());
  EXPECT_EQ(group_file_bytes(files).error().kind(), IoErrorKind::InvalidInput);
}

// The size told without making the group is the size of the group made, for
// one folder or several, empty variables and large ones.
TEST(GroupFile, SizeFromTheSingleFilesSizes) {
  struct Case {
    const char* what;
    std::vector<VariableFile> files;
  };
  const Case cases[] = {
      {"one empty variable", {assemble_variable_file(Calculator::Ti89, "main", "a", {})}},
      {"two folders",
       {assemble_variable_file(Calculator::Ti92p, "main", "a", Bytes(5, 1)),
        assemble_variable_file(Calculator::Ti92p, "games", "b", Bytes(4200, 2)),
        assemble_variable_file(Calculator::Ti92p, "main", "c", {})}},
      {"three folders",
       {assemble_variable_file(Calculator::V200, "x", "a", Bytes(1, 1)),
        assemble_variable_file(Calculator::V200, "y", "b", Bytes(2, 2)),
        assemble_variable_file(Calculator::V200, "z", "c", Bytes(3, 3))}},
  };
  for (const Case& c : cases) {
    std::size_t singles = 0;
    std::vector<std::string> folders;
    for (const VariableFile& file : c.files) {
      singles += link_file_bytes(file).size();
      EXPECT_EQ(link_file_size(file), link_file_bytes(file).size()) << c.what;
      std::string folder(file.header.begin() + FOLDER_OFFSET,
                         file.header.begin() + FOLDER_OFFSET + 8);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
    }
    EXPECT_EQ(group_file_size(folders.size(), c.files.size(), singles), group(c.files).size())
        << c.what;
  }
}

// The largest group libtifiles reads is made; one byte more is refused.
TEST(GroupFile, LargestFileLibtifilesReadsAndOneByteMore) {
  Result<Bytes> largest = group_file_bytes(group_of_size(Calculator::Ti89, MAX_GROUP_FILE_SIZE));
  ASSERT_TRUE(largest.ok());
  EXPECT_EQ(largest.value().size(), MAX_GROUP_FILE_SIZE);
  Result<Bytes> over = group_file_bytes(group_of_size(Calculator::Ti89, MAX_GROUP_FILE_SIZE + 1));
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind(), IoErrorKind::FileTooLarge);
}

}  // namespace
}  // namespace velmora
