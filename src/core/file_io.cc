// The read and write loops over a File.
#include "file_io.h"

#include <algorithm>
#include <optional>

namespace velmora {
namespace {

// The buffer is sized once from what the file system reports, so an ordinary
// file is read without regrowing; without a length it grows to the limit.
std::size_t initial_capacity(File& file, std::size_t limit) {
  std::optional<std::uint64_t> length = file.length();
  std::optional<std::uint64_t> position = file.position();
  if (!length || !position || *position > *length) return limit;
  std::uint64_t remaining = *length - *position;
  return remaining < limit ? static_cast<std::size_t>(remaining) + 1 : limit;
}

}  // namespace

Result<std::vector<std::uint8_t>> read_rom(File& file, std::size_t limit) {
  std::vector<std::uint8_t> image(initial_capacity(file, limit));
  std::size_t filled = 0;
  while (filled < limit) {
    if (filled == image.size()) image.resize(limit);
    Result<std::size_t> got = file.read(std::span(image).subspan(filled));
    if (!got.ok()) {
      IoErrorKind kind = got.error().kind();
      if (kind == IoErrorKind::Interrupted) continue;
      if (kind == IoErrorKind::BrokenPipe) break;  // the writer has gone: end of input
      return got.error();
    }
    if (got.value() == 0) break;
    filled += got.value();
  }
  image.resize(filled);
  return image;
}

Status write_all(File& file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    Result<std::size_t> written = file.write(bytes);
    if (!written.ok()) {
      if (written.error().kind() == IoErrorKind::Interrupted) continue;
      return written.error();
    }
    if (written.value() == 0)
      return IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer");
    bytes = bytes.subspan(std::min(written.value(), bytes.size()));
  }
  return {};
}

}  // namespace velmora
