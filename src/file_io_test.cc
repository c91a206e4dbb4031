// The read and write loops against scripted files in memory: short and
// interrupted calls, zero-byte writes, failures in the middle, inputs without
// a length or without an end. The end-to-end fault tests do the same to the
// real system calls on Linux; these run on every host.
#include "file_io.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "conversion.h"
#include "memory_file_system.h"

namespace velmora {
namespace {

using testing_support::MemoryFileSystem;
using testing_support::ReadStep;
using testing_support::WriteStep;
using Bytes = std::vector<std::uint8_t>;
using Sizes = std::vector<std::size_t>;

Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
  return bytes;
}

const IoError kInterrupted = IoError::from_kind(IoErrorKind::Interrupted);
const IoError kBrokenPipe = IoError::from_kind(IoErrorKind::BrokenPipe);
const IoError kDeviceFailed = IoError::from_os(5, IoErrorKind::Uncategorized, "I/O error");
const IoError kStorageFull = IoError::from_os(28, IoErrorKind::StorageFull, "disk full");

struct ReadCase {
  const char* name;
  std::size_t size;  // of the file
  std::vector<ReadStep> script;
  bool pipe;     // no length, no position
  bool endless;  // never reaches an end
  std::optional<IoError> error;
  std::size_t read;  // bytes of the image
  Sizes requests;    // the size of each read request
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadRomTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadRomTest, ReadsToTheEndOrTheLimit) {
  const ReadCase& c = GetParam();
  MemoryFileSystem fs;
  fs.files["rom"] = pattern(c.size);
  fs.read_script.assign(c.script.begin(), c.script.end());
  fs.lengths_unknown = c.pipe;
  fs.endless = c.endless;
  Result<std::unique_ptr<File>> file = fs.open_for_reading("rom");
  ASSERT_TRUE(file.ok());
  Result<Bytes> image = read_rom(*file.value(), ROM_READ_LIMIT);
  EXPECT_EQ(fs.read_requests, c.requests);
  if (c.error) {
    ASSERT_FALSE(image.ok());
    EXPECT_EQ(image.error(), *c.error);
    return;
  }
  ASSERT_TRUE(image.ok()) << image.error().render();
  Bytes expected = c.endless ? Bytes(c.read, 0) : pattern(c.read);
  EXPECT_EQ(image.value(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReadRomTest,
    testing::Values(
        // A file of known length gets a buffer one byte larger, so that the
        // read which finds the end needs no regrowing.
        ReadCase{"OrdinaryFile", 100, {}, false, false, {}, 100, {101, 1}},
        ReadCase{"EmptyFile", 0, {}, false, false, {}, 0, {1}},
        ReadCase{"FullSizeRom", 4096, {}, false, false, {}, 4096, {4097, 1}},
        // One byte beyond the limit is enough to refuse it; no more is read.
        ReadCase{"OverSizeFileStopsAtTheLimit", 10000, {}, false, false, {}, 4097, {4097}},
        ReadCase{"ShortReadsAreContinued",
                 100,
                 {{1}, {30}, {2}},
                 false,
                 false,
                 {},
                 100,
                 {101, 100, 70, 68, 1}},
        ReadCase{"InterruptedReadsAreIssuedAgain",
                 100,
                 {{0, kInterrupted}, {40}, {0, kInterrupted}},
                 false,
                 false,
                 {},
                 100,
                 {101, 101, 61, 61, 1}},
        ReadCase{"FailureInTheMiddleEndsTheRead",
                 100,
                 {{40}, {0, kDeviceFailed}},
                 false,
                 false,
                 kDeviceFailed,
                 0,
                 {101, 61}},
        ReadCase{"FailureAtOnce", 100, {{0, kDeviceFailed}}, false, false, kDeviceFailed, 0, {101}},
        // The writer of a pipe has gone: what arrived before is the input.
        ReadCase{"BrokenPipeEndsTheInput",
                 100,
                 {{40}, {0, kBrokenPipe}},
                 true,
                 false,
                 {},
                 40,
                 {4097, 4057}},
        ReadCase{"InputWithoutALength", 100, {}, true, false, {}, 100, {4097, 3997}},
        ReadCase{"EndlessInputStopsAtTheLimit", 0, {}, true, true, {}, 4097, {4097}},
        ReadCase{
            "EndlessInputInShortReads", 0, {{4000}, {96}}, true, true, {}, 4097, {4097, 97, 1}},
        // An endless file that claims a length of 0: the buffer grows once.
        ReadCase{"EndlessInputBeyondItsLength", 0, {}, false, true, {}, 4097, {1, 4096}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  std::size_t size;  // of the bytes to write
  std::vector<WriteStep> script;
  std::optional<IoError> error;
  std::size_t written;  // bytes in the file afterwards
  std::size_t requests;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteAllTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteAllTest, WritesEveryByteOrFails) {
  const WriteCase& c = GetParam();
  MemoryFileSystem fs;
  fs.write_script.assign(c.script.begin(), c.script.end());
  Result<std::unique_ptr<File>> file = fs.create_or_truncate("out");
  ASSERT_TRUE(file.ok());
  const Bytes bytes = pattern(c.size);
  Status status = write_all(*file.value(), bytes);
  if (c.error) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), *c.error);
  } else {
    EXPECT_TRUE(status.ok()) << status.error().render();
  }
  EXPECT_EQ(fs.files["out"], Bytes(bytes.begin(), bytes.begin() + c.written));
  EXPECT_EQ(fs.write_requests, c.requests);
}

const IoError kWriteZero =
    IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer");

INSTANTIATE_TEST_SUITE_P(
    Scripts, WriteAllTest,
    testing::Values(
        WriteCase{"WholeAtOnce", 100, {}, {}, 100, 1},
        // Down to a last single byte.
        WriteCase{"PartialWritesAreContinued", 100, {{1}, {98}}, {}, 100, 3},
        // Issued again with the same bytes: the file shows any other.
        WriteCase{"InterruptedWritesAreIssuedAgain",
                  100,
                  {{0, kInterrupted}, {30}, {0, kInterrupted}},
                  {},
                  100,
                  4},
        WriteCase{"NothingAcceptedIsWriteZero", 100, {{30}, {0}}, kWriteZero, 30, 2},
        WriteCase{
            "FailureInTheMiddleEndsTheWrite", 100, {{30}, {0, kStorageFull}}, kStorageFull, 30, 2},
        WriteCase{"NothingToWriteIssuesNoRequest", 0, {}, {}, 0, 0}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
