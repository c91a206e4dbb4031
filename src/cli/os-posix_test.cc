// What the POSIX layer reports for errno values (the kind and the failure
// text the user sees), the lengths of the files it opens, that it closes
// them, and the command line it hands over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "conversion.h"
#include "file_io.h"
#include "help.h"
#include "io_error.h"
#include "os.h"

namespace velmora {
namespace {

// Kinds are compared through kind_name, so a mismatch shows up as two names, and the streamed
// errno value says which row failed. EIO is a real errno that still lands in Uncategorized, while
// 0 and -2 are not errno values at all and must land there too.
TEST(PosixClassifyErrorTest, MapsErrnoValuesToKinds) {
  // On Linux EAGAIN and EWOULDBLOCK are the same number, so those two rows repeat one check there;
  // a table allows that, where two case labels in a switch would not compile.
  const std::pair<int, IoErrorKind> cases[] = {
      {ENOENT, IoErrorKind::NotFound},
      {EACCES, IoErrorKind::PermissionDenied},
      {EPERM, IoErrorKind::PermissionDenied},
      {EEXIST, IoErrorKind::AlreadyExists},
      {EISDIR, IoErrorKind::IsADirectory},
      {ENOTDIR, IoErrorKind::NotADirectory},
      {ENAMETOOLONG, IoErrorKind::InvalidFilename},
      {EROFS, IoErrorKind::ReadOnlyFilesystem},
      {ENOSPC, IoErrorKind::StorageFull},
      {EDQUOT, IoErrorKind::FilesystemQuotaExceeded},
      {EFBIG, IoErrorKind::FileTooLarge},
      {EPIPE, IoErrorKind::BrokenPipe},
      {EINTR, IoErrorKind::Interrupted},
      {EAGAIN, IoErrorKind::WouldBlock},
      {EWOULDBLOCK, IoErrorKind::WouldBlock},
      {ELOOP, IoErrorKind::FilesystemLoop},
      {EXDEV, IoErrorKind::CrossesDevices},
      {ETXTBSY, IoErrorKind::ExecutableFileBusy},
      {EIO, IoErrorKind::Uncategorized},
      {0, IoErrorKind::Uncategorized},
      {-2, IoErrorKind::Uncategorized},
  };
  for (auto [code, kind] : cases) {
    EXPECT_EQ(kind_name(os::classify_error(code)), kind_name(kind)) << "errno " << code;
  }
}

// The numbers and texts are those of Linux with glibc, so another C library may word them
// differently. The -1 case shows that a code without a description keeps its sign and still
// renders.
TEST(PosixIoErrorTest, ErrorFromCodeTakesTheKindAndTheErrnoDescription) {
  EXPECT_EQ(os::error_from_code(ENOENT).render(),
            R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })");
  EXPECT_EQ(os::error_from_code(EACCES).render(),
            R"(Os { code: 13, kind: PermissionDenied, message: "Permission denied" })");
  EXPECT_EQ(os::error_from_code(-1).render(),
            R"(Os { code: -1, kind: Uncategorized, message: "Unknown error -1" })");
}

TEST(PosixIoErrorTest, OpeningAMissingFileGivesNotFound) {
  os::SystemFileSystem files;
  auto opened = files.open_for_reading(testing::TempDir() + "velmora-no-such-file.ch8");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().render(),
            R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })");
}

// Only a regular file has a length to trust; the reader reads anything
// else to its end.
TEST(PosixFileLength, OfARegularFileOnly) {
  const std::string empty = testing::TempDir() + "velmora-length-empty";
  const std::string five = testing::TempDir() + "velmora-length-five";
  std::ofstream(empty, std::ios::binary).flush();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
  // all five bytes are on disk before the file is opened below.
  std::ofstream(five, std::ios::binary) << "12345";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Opening this /proc path reopens the pipe's read end by name. The write end must stay open
  // until the loop is done, because opening a pipe for reading blocks while it has no writer.
  const std::string pipe = "/proc/self/fd/" + std::to_string(fds[0]);
  // An empty regular file has the known length 0, which must stay distinct from nullopt, no length
  // at all.
  const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
      {five, 5},
      {empty, 0},
      {"/dev/null", std::nullopt},
      {pipe, std::nullopt},
      {testing::TempDir(), std::nullopt},  // a directory
  };
  os::SystemFileSystem files;
  for (const auto& [path, length] : cases) {
    auto opened = files.open_for_reading(path);
    ASSERT_TRUE(opened.ok()) << path;
    EXPECT_EQ(opened.value()->length(), length) << path;
  }
  ::close(fds[0]);
  ::close(fds[1]);
  std::remove(empty.c_str());
  std::remove(five.c_str());
}

std::size_t open_descriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A caller that converts folder after folder in one process (a front end
// of its own over the library) must not run out of descriptors: every file
// opened for a conversion is closed by its end, on success as on failure,
// well past the usual limit of 1,024.
TEST(PosixFiles, ThousandsOfConversionsLeaveNoDescriptorOpen) {
  const std::string rom = testing::TempDir() + "velmora-descriptors.ch8";
  const std::string output = testing::TempDir() + "velmora-descriptors.89y";
  std::ofstream(rom, std::ios::binary) << "\x00\xe0\x12\x00";
  Options options;
  options.file = rom;
  os::SystemFileSystem files;
  const std::size_t before = open_descriptors();
  for (int i = 0; i < 3000; ++i) {
    Result<std::unique_ptr<File>> opened = files.open_for_reading(rom);
    ASSERT_TRUE(opened.ok()) << i << ": " << opened.error().render();
    Result<std::vector<std::uint8_t>> image = read_rom(*opened.value(), ROM_READ_LIMIT);
    ASSERT_TRUE(image.ok()) << i;
    Conversion conversion = convert_rom(options, image.value());
    ASSERT_TRUE(conversion.file.ok()) << i;
    // Every other output is opened and then refuses the write (a full disk).
    const std::string path = i % 2 == 0 ? output : "/dev/full";
    Status written = write_variable_file(files, conversion.file.value(), path);
    ASSERT_EQ(written.ok(), i % 2 == 0) << i;
  }
  EXPECT_EQ(open_descriptors(), before);
  std::remove(rom.c_str());
  std::remove(output.c_str());
}

TEST(PosixCommandLine, ArgumentsAreArgvBytes) {
  // The byte 0xFF never occurs in valid UTF-8, so it survives only if arguments are copied
  // unconverted. The escape ends before "m", which is no hex digit.
  char program[] = "./velmora", option[] = "-c", odd[] = "r\xffm.ch8", empty[] = "";
  char* argv[] = {program, option, odd, empty, nullptr};
  EXPECT_EQ(os::command_line(4, argv),
            (std::vector<std::string>{"./velmora", "-c", "r\xffm.ch8", ""}));
}

// Linux never starts a program with an empty argument vector, so the
// stand-in is called here directly: the path of this test program.
TEST(PosixCommandLine, NoArgumentsGiveTheExecutablesOwnPath) {
  std::vector<std::string> args = os::command_line(0, nullptr);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_TRUE(args[0].starts_with("/")) << args[0];
  // This ties the test to the executable's name: renaming the test binary means changing the
  // string here.
  EXPECT_EQ(cli::program_name_from(args[0], "none"), "velmora_tests");
  EXPECT_TRUE(os::SystemFileSystem().open_for_reading(args[0]).ok()) << args[0];
}

}  // namespace
}  // namespace velmora
