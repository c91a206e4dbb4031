// The in-memory FileSystem of the tests.
#include "memory_file_system.h"

#include <algorithm>

namespace velmora::testing_support {
namespace {

// Serves reads and writes straight from a byte vector owned by the file system's map, so written
// bytes show up in `files` at once. Each request is recorded, then takes the next step of its
// script, which may fail it or cap its size. The file system and its map entry must outlive the
// handle.
class MemoryFile final : public File {
 public:
  MemoryFile(MemoryFileSystem& fs, std::vector<std::uint8_t>& bytes) : fs_(fs), bytes_(bytes) {
    ++fs_.open_files;
  }
  ~MemoryFile() override {
    // A handle closed explicitly was already subtracted from the open count.
    if (!closed_) --fs_.open_files;
  }

  Status close() override {
    if (closed_) return {};
    // Set before the scripted failure is returned, so a failed close still counts as closed and a
    // repeat gives success.
    closed_ = true;
    --fs_.open_files;
    ++fs_.close_requests;
    if (fs_.close_error) return *fs_.close_error;
    return {};
  }

  Result<std::size_t> read(std::span<std::uint8_t> buffer) override {
    fs_.read_requests.push_back(buffer.size());
    ReadStep step;
    if (!fs_.read_script.empty()) {
      step = fs_.read_script.front();
      fs_.read_script.pop_front();
    }
    if (step.error) return *step.error;
    if (fs_.endless) {
      std::size_t n = std::min(step.give, buffer.size());
      std::fill_n(buffer.begin(), n, 0);
      return n;
    }
    // With 10 bytes, position 8 and a buffer of 4, this gives 2, then 0 at the end.
    std::size_t n = std::min({step.give, buffer.size(), bytes_.size() - position_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer.begin());
    position_ += n;
    return n;
  }

  Result<std::size_t> write(std::span<const std::uint8_t> bytes) override {
    ++fs_.write_requests;
    WriteStep step;
    if (!fs_.write_script.empty()) {
      step = fs_.write_script.front();
      fs_.write_script.pop_front();
    }
    if (step.error) return *step.error;
    std::size_t n = std::min(step.accept, bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }

  std::optional<std::uint64_t> length() override {
    if (fs_.lengths_unknown) return std::nullopt;
    // The cap stops the unsigned subtraction from wrapping: 10 bytes with 12 grown report 0.
    return bytes_.size() - std::min(fs_.grown_after_length, bytes_.size());
  }
  std::optional<std::uint64_t> position() override {
    if (fs_.lengths_unknown) return std::nullopt;
    return position_;
  }

 private:
  MemoryFileSystem& fs_;
  std::vector<std::uint8_t>& bytes_;
  std::size_t position_ = 0;
  bool closed_ = false;
};

}  // namespace

Result<std::unique_ptr<File>> MemoryFileSystem::open_for_reading(const std::string& path) {
  auto found = files.find(path);
  if (found == files.end()) return IoError::from_kind(IoErrorKind::NotFound);
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(*this, found->second));
}

Result<std::unique_ptr<File>> MemoryFileSystem::create_or_truncate(const std::string& path) {
  // Fails before the map is touched, so an existing file keeps its bytes.
  if (create_error) return *create_error;
  std::vector<std::uint8_t>& bytes = files[path];
  bytes.clear();
  return std::unique_ptr<File>(std::make_unique<MemoryFile>(*this, bytes));
}

}  // namespace velmora::testing_support
