// An in-memory FileSystem whose writes can be scripted to fail, stall or be
// accepted in part, for tests of the writing and reading code.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"

namespace velmora::testing_support {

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
  // Consumed one per write request; when empty, every request is accepted whole.
  std::deque<WriteStep> write_script;
  std::optional<IoError> create_error;
  std::size_t write_requests = 0;
  std::size_t open_files = 0;

  Result<std::unique_ptr<File>> open_for_reading(const std::string& path) override;
  Result<std::unique_ptr<File>> create_or_truncate(const std::string& path) override;
};

}  // namespace velmora::testing_support
