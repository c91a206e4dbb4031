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
  std::size_t size;                   // of the file
  std::vector<ReadStep> script = {};  // the first requests; later ones are served whole
  bool pipe = false;                  // no length, no position
  bool endless = false;               // never reaches an end
  std::size_t grown = 0;              // of the size, bytes the length leaves out
  std::optional<IoError> error = {};  // the failure expected, else the image
  std::size_t read;                   // bytes of the image
  Sizes requests;                     // the size of each read request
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
  fs.grown_after_length = c.grown;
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

const ReadCase kReadCases[] = {
    // A file of known length gets a buffer one byte larger, so that the
    // read which finds the end needs no regrowing.
    {.name = "OrdinaryFile", .size = 100, .read = 100, .requests = {101, 1}},
    {.name = "EmptyFile", .size = 0, .read = 0, .requests = {1}},
    {.name = "FullSizeRom", .size = 4096, .read = 4096, .requests = {4097, 1}},
    // One byte beyond the limit is enough to refuse it; no more is read.
    {.name = "OverSizeFileStopsAtTheLimit", .size = 10000, .read = 4097, .requests = {4097}},
    // A file that grows once its length is taken is still read to the limit
    // and no further, whether its length was below the limit or at it.
    {.name = "GrownBeyondTheLimitFromBelowIt",
     .size = 5000,
     .grown = 4900,
     .read = 4097,
     .requests = {101, 3996}},
    {.name = "GrownBeyondTheLimitFromIt",
     .size = 4197,
     .grown = 100,
     .read = 4097,
     .requests = {4097}},
    {.name = "ShortReadsAreContinued",
     .size = 100,
     .script = {{1}, {30}, {2}},
     .read = 100,
     .requests = {101, 100, 70, 68, 1}},
    {.name = "InterruptedReadsAreIssuedAgain",
     .size = 100,
     .script = {{0, kInterrupted}, {40}, {0, kInterrupted}},
     .read = 100,
     .requests = {101, 101, 61, 61, 1}},
    {.name = "FailureInTheMiddleEndsTheRead",
     .size = 100,
     .script = {{40}, {0, kDeviceFailed}},
     .error = kDeviceFailed,
     .read = 0,
     .requests = {101, 61}},
    {.name = "FailureAtOnce",
     .size = 100,
     .script = {{0, kDeviceFailed}},
     .error = kDeviceFailed,
     .read = 0,
     .requests = {101}},
    // The writer of a pipe has gone: what arrived before is the input.
    {.name = "BrokenPipeEndsTheInput",
     .size = 100,
     .script = {{40}, {0, kBrokenPipe}},
     .pipe = true,
     .read = 40,
     .requests = {4097, 4057}},
    {.name = "InputWithoutALength",
     .size = 100,
     .pipe = true,
     .read = 100,
     .requests = {4097, 3997}},
    {.name = "EndlessInputStopsAtTheLimit",
     .size = 0,
     .pipe = true,
     .endless = true,
     .read = 4097,
     .requests = {4097}},
    {.name = "EndlessInputInShortReads",
     .size = 0,
     .script = {{4000}, {96}},
     .pipe = true,
     .endless = true,
     .read = 4097,
     .requests = {4097, 97, 1}},
    // An endless file that claims a length of 0: the buffer grows once.
    {.name = "EndlessInputBeyondItsLength",
     .size = 0,
     .endless = true,
     .read = 4097,
     .requests = {1, 4096}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ReadRomTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

struct WriteCase {
  const char* name;
  std::size_t size;                    // of the bytes to write
  std::vector<WriteStep> script = {};  // the first requests; later ones are taken whole
  std::optional<IoError> error = {};   // the failure expected, else success
  std::size_t written;                 // bytes in the file afterwards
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

const WriteCase kWriteCases[] = {
    {.name = "WholeAtOnce", .size = 100, .written = 100, .requests = 1},
    // Down to a last single byte.
    {.name = "PartialWritesAreContinued",
     .size = 100,
     .script = {{1}, {98}},
     .written = 100,
     .requests = 3},
    // Issued again with the same bytes: the file shows any other.
    {.name = "InterruptedWritesAreIssuedAgain",
     .size = 100,
     .script = {{0, kInterrupted}, {30}, {0, kInterrupted}},
     .written = 100,
     .requests = 4},
    {.name = "NothingAcceptedIsWriteZero",
     .size = 100,
     .script = {{30}, {0}},
     .error = kWriteZero,
     .written = 30,
     .requests = 2},
    {.name = "FailureInTheMiddleEndsTheWrite",
     .size = 100,
     .script = {{30}, {0, kStorageFull}},
     .error = kStorageFull,
     .written = 30,
     .requests = 2},
    {.name = "NothingToWriteIssuesNoRequest", .size = 0, .written = 0, .requests = 0},
};

INSTANTIATE_TEST_SUITE_P(Scripts, WriteAllTest, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora
