// The single-variable link file: the worked example's bytes for every model,
// the sizes and the checksum at the smallest and largest streams and past
// 64 KiB, and its writing in whole pieces through partial and interrupted
// writes, a full disk, and a create that fails and leaves the old file.
#include "variable_file.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <ostream>

#include "fixtures.h"
#include "memory_file_system.h"

namespace velmora {
namespace {

using testing_support::MemoryFileSystem;
using testing_support::WriteStep;
using Bytes = std::vector<std::uint8_t>;
using testing_support::from_hex;

// The expected file is spelled out in hex, so assembly is checked against bytes that its own code
// did not produce. Assembly tests compare link_file_bytes with this example or, for other stream
// lengths, read single fields back by offset. Writing tests run write_variable_file on a
// MemoryFileSystem whose script sets how the first write requests are answered, then check the
// status and what the file holds.
Bytes worked_example() {
  Bytes bytes = from_hex("2A2A54493839 2A2A 0100 6D61696E00000000");
  // The resize adds the empty comment field as zeros, taking the 18 bytes so far to 58, where the
  // entry count starts.
  bytes.resize(bytes.size() + 40);
  Bytes rest = from_hex(
      "0100 52000000 67616D6500000000 1C000000 67000000 A55A 00000000 000D 010000 61FF0500 "
      "0063683800F8 6E03");
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

TEST(AssembleVariableFile, WorkedExampleForEveryModel) {
  Bytes expected = worked_example();
  ASSERT_EQ(expected.size(), 103u);
  EXPECT_EQ(link_file_bytes(
                assemble_variable_file(Calculator::Ti89, "main", "game", {0x61, 0xFF, 0x05, 0x00})),
            expected);
  // The signature is the only field that depends on the model, so replacing the first eight bytes
  // is enough.
  std::string_view ti92p = "**TI92P*";
  std::copy(ti92p.begin(), ti92p.end(), expected.begin());
  for (Calculator calc : {Calculator::Ti92p, Calculator::V200})
    EXPECT_EQ(
        link_file_bytes(assemble_variable_file(calc, "main", "game", {0x61, 0xFF, 0x05, 0x00})),
        expected);
}

TEST(AssembleVariableFile, EmptyStreamGivesNinetyNineBytes) {
  Bytes bytes = link_file_bytes(assemble_variable_file(Calculator::Ti89, "main", "x", {}));
  ASSERT_EQ(bytes.size(), 99u);
  // 99 is 0x63, low byte first. The variable size is 3 + 6 = 9, and the sum 9 + 1 + 507 = 517 is
  // 0x0205.
  EXPECT_EQ(Bytes(bytes.begin() + 76, bytes.begin() + 80), from_hex("63000000"));
  EXPECT_EQ(Bytes(bytes.begin() + 86, bytes.end()), from_hex("0009 010000 0063683800F8 0502"));
}

TEST(AssembleVariableFile, LargestStreamKeepsSizesAndWrapsChecksum) {
  Bytes stream(8192, 0xFF);
  VariableFile file = assemble_variable_file(Calculator::Ti89, "folder12", "name5678", stream);
  Bytes bytes = link_file_bytes(file);
  ASSERT_EQ(bytes.size(), 8291u);
  // 8192 + 99 = 8291 is 0x2063, while the variable size adds only 9: 8201 is 0x2009.
  EXPECT_EQ(Bytes(bytes.begin() + 76, bytes.begin() + 80), from_hex("63200000"));
  EXPECT_EQ(Bytes(bytes.begin() + 86, bytes.begin() + 88), from_hex("2009"));  // big-endian
  std::uint32_t sum = std::accumulate(bytes.begin() + 86, bytes.end() - 2, 0u);
  // Without a sum past 16 bits, the modulo check below would not show that the checksum wraps.
  ASSERT_GT(sum, 65535u);
  EXPECT_EQ(file.checksum, sum % 65536);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 18), "folder12");
  EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 72), "name5678");
}

// Beyond anything the tool makes: 65,526 bytes fill the 16-bit variable
// size, and the file size needs the high half of its 32 bits.
TEST(AssembleVariableFile, StreamPastSixtyFourKibibytesKeepsEveryField) {
  Bytes stream(65526);
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i * 7);
  VariableFile file = assemble_variable_file(Calculator::Ti89, "main", "big", stream);
  Bytes bytes = link_file_bytes(file);
  ASSERT_EQ(bytes.size(), 65625u);
  // 65526 + 99 = 65625 is 0x00010059, and 65526 + 9 = 65535 is the last value the variable size
  // can hold.
  EXPECT_EQ(Bytes(bytes.begin() + 76, bytes.begin() + 80), from_hex("59000100"));
  EXPECT_EQ(Bytes(bytes.begin() + 86, bytes.begin() + 88), from_hex("FFFF"));
  std::uint32_t sum = std::accumulate(bytes.begin() + 86, bytes.end() - 2, 0u);
  EXPECT_EQ(file.checksum, sum % 65536);
  EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()),
            (Bytes{static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8)}));
}

struct WriteCase {
  const char* name;
  std::vector<WriteStep> script = {};       // the first requests; later ones are taken whole
  std::optional<IoError> close_error = {};  // what closing the file gives
  bool ok;
  std::size_t bytes_left;             // of the 103-byte worked example, in the file afterwards
  std::optional<IoError> error = {};  // the failure returned, when it matters which
};

// GoogleTest calls this to show a failing case by name.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteVariableFileTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteVariableFileTest, WritesPiecesWhole) {
  const WriteCase& c = GetParam();
  MemoryFileSystem fs;
  fs.files["out.89y"] = Bytes(500, 0x11);  // an older, longer file is truncated
  fs.write_script.assign(c.script.begin(), c.script.end());
  fs.close_error = c.close_error;
  VariableFile file =
      assemble_variable_file(Calculator::Ti89, "main", "game", {0x61, 0xFF, 0x05, 0x00});
  Status status = write_variable_file(fs, file, "out.89y");
  EXPECT_EQ(status.ok(), c.ok);
  if (c.error && !status.ok()) {
    EXPECT_EQ(status.error(), *c.error);
  }
  Bytes expected = worked_example();
  expected.resize(c.bytes_left);
  EXPECT_EQ(fs.files["out.89y"], expected);
  EXPECT_EQ(fs.open_files, 0u);
}

using S = WriteStep;
const IoError kInterrupted = IoError::from_kind(IoErrorKind::Interrupted);
const IoError kStorageFull = IoError::from_kind(IoErrorKind::StorageFull);
const IoError kDeviceFailed = IoError::from_os(5, IoErrorKind::Uncategorized, "I/O error");

const WriteCase kScriptsCases[] = {
    {.name = "clean", .ok = true, .bytes_left = 103},
    {.name = "partial", .script = {{10}, {1}, {50}, {1}}, .ok = true, .bytes_left = 103},
    {.name = "interrupted",
     .script = {{0, kInterrupted}, {5}, {0, kInterrupted}},
     .ok = true,
     .bytes_left = 103},
    {.name = "fails_in_trailer",
     .script = {{}, {}, {0, kStorageFull}},
     .ok = false,
     .bytes_left = 95},
    {.name = "zero_in_header", .script = {{40}, {0}}, .ok = false, .bytes_left = 40},
    // Everything was handed over, but the file system reports at the close
    // that it could not keep it: the whole file stays, and the run fails.
    {.name = "close_fails",
     .close_error = kDeviceFailed,
     .ok = false,
     .bytes_left = 103,
     .error = kDeviceFailed},
    // The first failure is the one told.
    {.name = "fails_in_trailer_then_at_close",
     .script = {{}, {}, {0, kStorageFull}},
     .close_error = kDeviceFailed,
     .ok = false,
     .bytes_left = 95,
     .error = kStorageFull},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, WriteVariableFileTest, testing::ValuesIn(kScriptsCases),
                         [](const auto& info) { return info.param.name; });

TEST(WriteVariableFile, ZeroBytesAcceptedIsWriteZero) {
  MemoryFileSystem fs;
  // The first step takes the whole header, so the zero answers the request for the three data
  // bytes.
  fs.write_script = {WriteStep::take(91), WriteStep::take(0)};
  Status status = write_variable_file(
      fs, assemble_variable_file(Calculator::Ti89, "main", "g", {1, 2, 3}), "out.89y");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer"));
}

TEST(WriteVariableFile, EmptyStreamIssuesNoRequestForIt) {
  MemoryFileSystem fs;
  Status status =
      write_variable_file(fs, assemble_variable_file(Calculator::Ti89, "main", "g", {}), "o");
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(fs.write_requests, 3u);
  EXPECT_EQ(fs.close_requests, 1u);
}

TEST(WriteVariableFile, FailedCreateLeavesExistingFile) {
  MemoryFileSystem fs;
  fs.files["o"] = Bytes{1, 2, 3};
  // The error comes from the create itself, before any piece is written.
  fs.create_error = IoError::from_kind(IoErrorKind::PermissionDenied);
  Status status =
      write_variable_file(fs, assemble_variable_file(Calculator::Ti89, "main", "g", {}), "o");
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().kind(), IoErrorKind::PermissionDenied);
  EXPECT_EQ(fs.files["o"], (Bytes{1, 2, 3}));
}

}  // namespace
}  // namespace velmora
