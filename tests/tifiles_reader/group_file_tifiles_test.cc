// The group file read back, taken apart and made again by libtifiles, the
// library of TiLP: each of its entries is the single file's variable, and
// libtifiles' own group writer makes the same bytes from the single files;
// a group of 10,000 ROMs is read back, and so is the largest group the core
// writes, which is the largest file libtifiles reads.
// The library's headers are C99: C++ spells their `restrict` __restrict.
#define restrict __restrict
#include <tifiles.h>
#undef restrict

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "conversion.h"
#include "fixtures.h"
#include "group_file.h"
#include "group_fixtures.h"
#include "options.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// One variable as libtifiles sees it.
struct Entry {
  std::string folder;
  std::string name;
  unsigned type;
  unsigned attr;
  Bytes data;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << entry.folder << "\\" << entry.name << " type " << entry.type << " attr "
             << entry.attr << ", " << entry.data.size() << " bytes";
}

std::vector<Entry> read_entries(const fs::path& path) {
  std::vector<Entry> entries;
  FileContent* content = tifiles_content_create_regular(tifiles_file_get_model(path.c_str()));
  // A read that fails has released the content itself.
  if (int status = tifiles_file_read_regular(path.c_str(), content); status != 0) {
    ADD_FAILURE() << path << ": libtifiles could not read it (" << status << ")";
    return entries;
  }
  for (unsigned i = 0; i < content->num_entries; ++i) {
    const VarEntry* e = content->entries[i];
    entries.push_back({e->folder, e->name, e->type, e->attr, Bytes(e->data, e->data + e->size)});
  }
  tifiles_content_delete_regular(content);
  return entries;
}

struct Rom {
  std::string folder;
  std::string file_name;
  std::string var_name;  // empty: the command line's name from the file name
  Bytes bytes;
};

// A small collection in two folders, mixed in the rows' order, with an empty
// ROM, a name of exactly 8 bytes and one whose last character is cut; the real
// ROMs join it when they are there, their names made unique.
std::vector<Rom> collection() {
  std::vector<Rom> roms = {
      {"main", "pong.ch8", "", {0x00, 0xE0, 0x12, 0x00}},
      {"games", "empty.ch8", "", {}},
      {"main", "brix.ch8", "brixbrix", Bytes(300, 0xA5)},
      {"games", "jeu.ch8", "jeu-\xC3\xA9t\xC3\xA9", {0x61, 0x61, 0x61, 0x61}},
  };
  int n = 0;
  for (const testing_support::NamedRom& rom : testing_support::shared_roms()) {
    if (!rom.name.ends_with(".ch8") || rom.bytes.size() > MAX_ROM_SIZE) continue;
    char unique[16];
    std::snprintf(unique, sizeof unique, "r%d", n);
    roms.push_back({n % 3 ? "main" : "chip8", rom.name, unique, rom.bytes});
    ++n;
  }
  return roms;
}

class GroupFileTifiles : public testing::TestWithParam<Calculator> {
 protected:
  static void SetUpTestSuite() { tifiles_library_init(); }
  static void TearDownTestSuite() { tifiles_library_exit(); }

  void SetUp() override {
    // A folder of its own, as other builds may run the same test at once.
    root_ =
        fs::temp_directory_path() / "velmora-group-tests" / std::to_string(std::random_device{}());
    dir_ = root_ / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Converts every ROM as `velmora -c CALC -f FOLDER [-v NAME] FILE` would,
  // writes each single file and the group, and returns the single files' paths.
  std::vector<fs::path> convert(const std::vector<Rom>& roms) {
    std::vector<VariableFile> files;
    std::vector<fs::path> paths;
    for (const Rom& rom : roms) {
      Options options;
      options.file = rom.file_name;
      options.calc = GetParam();
      options.folder = rom.folder;
      if (!rom.var_name.empty()) options.var_name = rom.var_name;
      Result<VariableFile> file = convert_rom(options, rom.bytes).file;
      EXPECT_TRUE(file.ok()) << rom.file_name;
      fs::path path = dir_ / std::to_string(paths.size());
      paths.push_back(path += model_extension(GetParam()));
      write_file(paths.back(), link_file_bytes(file.value()));
      files.push_back(std::move(file.value()));
    }
    Result<Bytes> group = group_file_bytes(files);
    EXPECT_TRUE(group.ok());
    write_file(group_path(), group.value());
    return paths;
  }

  fs::path group_path() const {
    fs::path path = dir_ / "velmora";
    return path += calculator_model(GetParam()).group_extension;
  }

  fs::path root_;
  fs::path dir_;
};

// The order a group holds: folder by folder, each in the order of its first row.
std::vector<Entry> grouped(const std::vector<fs::path>& singles) {
  std::vector<Entry> all;
  for (const fs::path& path : singles) {
    std::vector<Entry> entries = read_entries(path);
    EXPECT_EQ(entries.size(), 1u) << path;
    all.insert(all.end(), entries.begin(), entries.end());
  }
  std::vector<Entry> ordered;
  for (const Entry& entry : all) {
    bool seen = std::any_of(ordered.begin(), ordered.end(),
                            [&](const Entry& e) { return e.folder == entry.folder; });
    if (seen) continue;
    for (const Entry& same : all)
      if (same.folder == entry.folder) ordered.push_back(same);
  }
  return ordered;
}

TEST_P(GroupFileTifiles, ReadBackEntryByEntry) {
  std::vector<fs::path> singles = convert(collection());
  // The extension is the one libtifiles gives a group for the model.
  EXPECT_EQ(tifiles_file_get_model(group_path().c_str()),
            tifiles_file_get_model(singles[0].c_str()));
  EXPECT_TRUE(tifiles_file_is_group(group_path().c_str()));
  EXPECT_EQ(read_entries(group_path()), grouped(singles));
}

TEST_P(GroupFileTifiles, UngroupedFilesAreTheSingleFiles) {
  std::vector<fs::path> singles = convert(collection());
  fs::path ungrouped = dir_ / "ungrouped";
  fs::create_directory(ungrouped);
  // libtifiles writes the files it takes apart into the current folder.
  fs::path previous = fs::current_path();
  fs::current_path(ungrouped);
  char** names = nullptr;
  int status = tifiles_ungroup_file(group_path().c_str(), &names);
  fs::current_path(previous);
  ASSERT_EQ(status, 0);
  std::vector<Bytes> taken_apart;
  for (char** name = names; name != nullptr && *name != nullptr; ++name) {
    taken_apart.push_back(read_file(ungrouped / *name));
    tifiles_filename_free(*name);
  }
  tifiles_filename_free(reinterpret_cast<char*>(names));
  std::vector<Bytes> expected;
  for (const Entry& entry : grouped(singles)) {
    for (const fs::path& path : singles)
      if (read_entries(path).front() == entry) expected.push_back(read_file(path));
  }
  EXPECT_EQ(taken_apart, expected);
}

// libtifiles' writer takes the default folder from the first file and leaves
// the comment empty, as velmora's single files do, so nothing differs.
TEST_P(GroupFileTifiles, SameBytesAsLibtifilesGroupWriter) {
  std::vector<Rom> roms = collection();
  // The real ROMs under their own names too, clashes among them included.
  for (const testing_support::NamedRom& rom : testing_support::shared_roms())
    if (rom.name.ends_with(".ch8") && rom.bytes.size() <= MAX_ROM_SIZE)
      roms.push_back({"main", rom.name, "", rom.bytes});
  std::vector<fs::path> singles = convert(roms);
  std::vector<std::string> names(singles.begin(), singles.end());
  std::vector<char*> arguments;
  for (std::string& name : names) arguments.push_back(name.data());
  arguments.push_back(nullptr);
  fs::path theirs = dir_ / "theirs";
  theirs += group_path().extension();
  ASSERT_EQ(tifiles_group_files(arguments.data(), theirs.c_str()), 0);
  EXPECT_EQ(read_file(group_path()), read_file(theirs));
}

// 10,000 random ROMs of up to 700 bytes, each under a name of its own: the
// group stays under what libtifiles reads, and holds every one of them.
TEST_P(GroupFileTifiles, TenThousandRomsReadBack) {
  std::mt19937 random(26);
  std::vector<Rom> roms;
  for (int i = 0; i < 10'000; ++i) {
    Bytes rom(random() % 701);
    for (std::uint8_t& byte : rom) byte = static_cast<std::uint8_t>(random());
    char name[16];
    std::snprintf(name, sizeof name, "r%d.ch8", i);
    roms.push_back({"main", name, "", std::move(rom)});
  }
  std::vector<fs::path> singles = convert(roms);
  EXPECT_EQ(read_entries(group_path()), grouped(singles));
}

// The core refuses a group one byte larger than this; libtifiles refuses this
// one with a byte more.
TEST_P(GroupFileTifiles, LargestGroupIsTheLargestFileLibtifilesReads) {
  std::vector<VariableFile> files = testing_support::group_of_size(GetParam(), MAX_GROUP_FILE_SIZE);
  Result<Bytes> bytes = group_file_bytes(files);
  ASSERT_TRUE(bytes.ok());
  write_file(group_path(), bytes.value());
  std::vector<Entry> entries = read_entries(group_path());
  ASSERT_EQ(entries.size(), files.size());
  char last[16];
  std::snprintf(last, sizeof last, "v%zu", files.size() - 1);
  EXPECT_EQ(entries.back().name, last);
  bytes.value().push_back(0);
  write_file(group_path(), bytes.value());
  FileContent* content =
      tifiles_content_create_regular(tifiles_file_get_model(group_path().c_str()));
  // A failed read frees the content itself.
  int status = tifiles_file_read_regular(group_path().c_str(), content);
  EXPECT_NE(status, 0);
  if (status == 0) tifiles_content_delete_regular(content);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, GroupFileTifiles, testing::ValuesIn(ALL_CALCULATORS),
                         [](const testing::TestParamInfo<Calculator>& info) {
                           return std::string(calculator_text(info.param));
                         });

}  // namespace
}  // namespace velmora
