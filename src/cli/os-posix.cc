// The operating-system interface on Linux and other POSIX hosts.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "file_io.h"
#include "os.h"

namespace velmora::os {
namespace {

// Wraps POSIX calls for files, standard streams, error codes and the command line in the tool's
// own result types. Files opened through SystemFileSystem come from open_file as owning PosixFile
// objects, while write_stream puts a borrowed one around stdout or stderr, so both write the same
// way. A failed file call reports through last_error, which has to run before another call can
// overwrite errno.
IoError last_error() { return error_from_code(errno); }

// A standard stream is one too, borrowed: it stays open.
class PosixFile final : public File {
 public:
  explicit PosixFile(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override {
    // A failure here is lost; a caller that must know calls close() first, which leaves fd_ at -1
    // and this with nothing to do.
    if (owned_ && fd_ >= 0) ::close(fd_);
  }

  // Not retried after EINTR: Linux has released the descriptor by then.
  Status close() override {
    if (!owned_ || fd_ < 0) return {};
    // fd_ becomes -1 before the result is known, so the destructor never closes the same number
    // again, which by then may belong to another file.
    if (::close(std::exchange(fd_, -1)) != 0) return last_error();
    return {};
  }

  // One system call: it may return fewer bytes than asked, 0 means end of input, and EINTR comes
  // back as an error.
  Result<std::size_t> read(std::span<std::uint8_t> buffer) override {
    ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0) return last_error();
    return static_cast<std::size_t>(n);
  }

  // May accept only part of the bytes; write_stream goes through write_all rather than calling
  // this once.
  Result<std::size_t> write(std::span<const std::uint8_t> bytes) override {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) return last_error();
    return static_cast<std::size_t>(n);
  }

  std::optional<std::uint64_t> length() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
  }

  std::optional<std::uint64_t> position() override {
    // Moving by 0 from the current offset changes nothing and returns the offset; on a pipe it
    // fails, giving nullopt.
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
  }

 private:
  int fd_;
  bool owned_;
};

Result<std::unique_ptr<File>> open_file(const std::string& path, int flags) {
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor out of programs started by exec. The mode 0666 matters only
    // with O_CREAT and is narrowed by the umask.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return last_error();
  return std::unique_ptr<File>(std::make_unique<PosixFile>(fd));
}

int descriptor(StdStream stream) {
  return stream == StdStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

IoErrorKind classify_error(std::int32_t code) {
  using K = IoErrorKind;
  switch (code) {
    case E2BIG:
      return K::ArgumentListTooLong;
    case EADDRINUSE:
      return K::AddrInUse;
    case EADDRNOTAVAIL:
      return K::AddrNotAvailable;
    case EBUSY:
      return K::ResourceBusy;
    case ECONNABORTED:
      return K::ConnectionAborted;
    case ECONNREFUSED:
      return K::ConnectionRefused;
    case ECONNRESET:
      return K::ConnectionReset;
    case EDEADLK:
      return K::Deadlock;
    case EDQUOT:
      return K::FilesystemQuotaExceeded;
    case EEXIST:
      return K::AlreadyExists;
    case EFBIG:
      return K::FileTooLarge;
    case EHOSTUNREACH:
      return K::HostUnreachable;
    case EINTR:
      return K::Interrupted;
    case EINVAL:
      return K::InvalidInput;
    case EISDIR:
      return K::IsADirectory;
    case ELOOP:
      return K::FilesystemLoop;
    case ENOENT:
      return K::NotFound;
    case ENOMEM:
      return K::OutOfMemory;
    case ENOSPC:
      return K::StorageFull;
    case ENOSYS:
      return K::Unsupported;
    case EMLINK:
      return K::TooManyLinks;
    case ENAMETOOLONG:
      return K::InvalidFilename;
    case ENETDOWN:
      return K::NetworkDown;
    case ENETUNREACH:
      return K::NetworkUnreachable;
    case ENOTCONN:
      return K::NotConnected;
    case ENOTDIR:
      return K::NotADirectory;
    case ENOTEMPTY:
      return K::DirectoryNotEmpty;
    case EPIPE:
      return K::BrokenPipe;
    case EROFS:
      return K::ReadOnlyFilesystem;
    case ESPIPE:
      return K::NotSeekable;
    case ESTALE:
      return K::StaleNetworkFileHandle;
    case ETIMEDOUT:
      return K::TimedOut;
    case ETXTBSY:
      return K::ExecutableFileBusy;
    case EXDEV:
      return K::CrossesDevices;
    case EACCES:
    case EPERM:
      return K::PermissionDenied;
    // EWOULDBLOCK has the same value on Linux, so a label of its own would be a duplicate case.
    case EAGAIN:
      return K::WouldBlock;
    default:
      return K::Uncategorized;
  }
}

std::string describe_error(std::int32_t code) {
  // The result is copied into a string before this buffer goes out of scope. An unknown code still
  // gets a text: -1 gives "Unknown error -1".
  char buffer[256];
  // glibc's strerror_r may return a static text instead of filling the buffer.
  return std::string(::strerror_r(code, buffer, sizeof buffer));
}

Result<std::unique_ptr<File>> SystemFileSystem::open_for_reading(const std::string& path) {
  return open_file(path, O_RDONLY);
}

Result<std::unique_ptr<File>> SystemFileSystem::create_or_truncate(const std::string& path) {
  // O_TRUNC empties an existing file at open, before anything is written.
  return open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
}

bool SystemTerminal::is_console(StdStream stream) { return ::isatty(descriptor(stream)) == 1; }

// A POSIX terminal is always a console (a tty), never a named pipe.
std::optional<std::string> SystemTerminal::pipe_name_without_console(StdStream) {
  return std::nullopt;
}

bool SystemTerminal::enable_escape_sequences(StdStream) { return true; }

std::optional<std::uint16_t> SystemTerminal::text_attributes(StdStream) { return std::nullopt; }

void SystemTerminal::set_text_attributes(StdStream, std::uint16_t) {}

std::optional<std::string> SystemTerminal::environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty gives an empty string, not nullopt.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

Status SystemTerminal::write(StdStream stream, std::string_view bytes) {
  return write_stream(stream, bytes);
}

Status write_stream(StdStream stream, std::string_view bytes) {
  // Not owned: otherwise the destructor would close stdout or stderr after the first write.
  PosixFile file(descriptor(stream), false);
  return write_all(file,
                   std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// With the signal ignored, writing to a pipe whose reader has gone fails with EPIPE, reported as
// BrokenPipe, instead of ending the process.
void prepare_process() { ::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> command_line(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 1);
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  // The result has at least one element, even for argc 0. readlink adds no terminator, hence the
  // explicit length n; if it fails, the element is an empty string.
  if (args.empty()) {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    args.emplace_back(n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string());
  }
  return args;
}

PathSyntax path_syntax() { return {"/", false}; }

// std::exit flushes C streams but does not unwind the stack, so destructors of local objects in
// the callers do not run.
void exit_process(int status) { std::exit(status); }

}  // namespace velmora::os
