// An in-memory FileSystem whose reads and writes can be scripted to fail, be
// interrupted or do only part of a request, for tests of the reading and
// writing code.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"

namespace velmora::testing_support {

// What one read request does: hand out up to `give` bytes, or fail.
struct ReadStep {
  std::size_t give = SIZE_MAX;
  std::optional<IoError> error = std::nullopt;
};

// What one write request does: accept up to `accept` bytes, or fail.
struct WriteStep {
  std::size_t accept = SIZE_MAX;
  std::optional<IoError> error = std::nullopt;

  static WriteStep take(std::size_t bytes) { return {bytes}; }
  static WriteStep whole() { return {}; }
  static WriteStep fail(IoError error) { return {0, error}; }
};

class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Consumed one per read request; when empty, a request gets all it can.
  std::deque<ReadStep> read_script;
  // The size of each read request, in order.
  std::vector<std::size_t> read_requests;
  // Files that tell neither length nor position, like a pipe.
  bool lengths_unknown = false;
  // Bytes at the end that came after the length was taken, as another writer
  // appends them: the length reported leaves them out, reads find them.
  std::size_t grown_after_length = 0;
  // Reads that never reach an end: every request is filled with zeros, like
  // those of /dev/zero.
  bool endless = false;
  // Consumed one per write request; when empty, every request is accepted whole.
  std::deque<WriteStep> write_script;
  std::optional<IoError> create_error;
  // What every close() request gives: success, or this failure.
  std::optional<IoError> close_error;
  std::size_t write_requests = 0;
  std::size_t close_requests = 0;
  std::size_t open_files = 0;

  Result<std::unique_ptr<File>> open_for_reading(const std::string& path) override;
  Result<std::unique_ptr<File>> create_or_truncate(const std::string& path) override;
};

}  // namespace velmora::testing_support
