// The files the conversion reads and writes, as interfaces: the operating-system
// layer implements them on the host's files, the tests in memory. Nothing
// here depends on a host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "io_error.h"

namespace velmora {

// An open file. Each call is one system request: retrying interrupted calls
// and completing partial writes is the caller's job.
class File {
 public:
  // Closes the file when close() has not, and ignores how that went: on a
  // path that has already failed there is nothing more to tell.
  virtual ~File() = default;
  virtual Result<std::size_t> read(std::span<std::uint8_t> buffer) = 0;
  virtual Result<std::size_t> write(std::span<const std::uint8_t> bytes) = 0;
  // Closes the file. A file system may report a write it held back only here
  // (a network file system that finds the disk full), so a written file's
  // close is a step that can fail like any write. Nothing is retried; later
  // calls do nothing.
  virtual Status close() = 0;
  // The length the file system reports, and the current position; nullopt
  // when the host cannot tell (a pipe, a character device).
  virtual std::optional<std::uint64_t> length() = 0;
  virtual std::optional<std::uint64_t> position() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading; others may read, write and delete it.
  virtual Result<std::unique_ptr<File>> open_for_reading(const std::string& path) = 0;
  // Opens for writing, creating the file or truncating it, with the same sharing.
  virtual Result<std::unique_ptr<File>> create_or_truncate(const std::string& path) = 0;
};

}  // namespace velmora
