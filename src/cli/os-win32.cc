// The operating-system interface on Windows: UTF-16 system calls behind the
// tool's UTF-8 strings, Windows error codes and their system descriptions,
// the console.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: shellapi.h and the CRT headers below depend on it.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "file_io.h"
#include "os.h"
#include "utf16.h"
#include "utf8.h"

namespace velmora::os {
namespace {

// --- UTF-8 and UTF-16 -------------------------------------------------------

// A wchar_t is one UTF-16 unit here; the conversion itself is the core's.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::string to_utf8(std::wstring_view text) {
  return utf16_to_utf8(std::u16string(text.begin(), text.end()));
}

std::wstring to_utf16(std::string_view text) {
  std::u16string units = utf8_to_utf16(text);
  return std::wstring(units.begin(), units.end());
}

// --- Errors -----------------------------------------------------------------

IoError last_error() { return error_from_code(static_cast<std::int32_t>(::GetLastError())); }

// The White_Space characters of the Basic Multilingual Plane.
bool is_white_space(wchar_t unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 ||
         unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 ||
         unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

std::string fallback_description(std::int32_t code, std::string_view why) {
  std::string text = "OS Error ";
  text += std::to_string(code);
  text += " (FormatMessageW() returned ";
  text += why;
  text += ")";
  return text;
}

// --- Files ------------------------------------------------------------------

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD request_size(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

// A standard handle is one too, borrowed: it stays open.
class WindowsFile final : public File {
 public:
  explicit WindowsFile(HANDLE handle, bool owned = true) : handle_(handle), owned_(owned) {}
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;
  ~WindowsFile() override {
    if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  Status close() override {
    if (!owned_ || handle_ == INVALID_HANDLE_VALUE) return {};
    if (!::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE))) return last_error();
    return {};
  }

  Result<std::size_t> read(std::span<std::uint8_t> buffer) override {
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer.data(), request_size(buffer.size()), &got, nullptr))
      return last_error();
    return static_cast<std::size_t>(got);
  }

  Result<std::size_t> write(std::span<const std::uint8_t> bytes) override {
    DWORD put = 0;
    if (!::WriteFile(handle_, bytes.data(), request_size(bytes.size()), &put, nullptr))
      return last_error();
    return static_cast<std::size_t>(put);
  }

  // Pipes and devices have neither a length nor a position.
  std::optional<std::uint64_t> length() override {
    LARGE_INTEGER size;
    if (::GetFileType(handle_) != FILE_TYPE_DISK || !::GetFileSizeEx(handle_, &size) ||
        size.QuadPart < 0)
      return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  std::optional<std::uint64_t> position() override {
    LARGE_INTEGER zero{}, at;
    if (::GetFileType(handle_) != FILE_TYPE_DISK ||
        !::SetFilePointerEx(handle_, zero, &at, FILE_CURRENT) || at.QuadPart < 0)
      return std::nullopt;
    return static_cast<std::uint64_t>(at.QuadPart);
  }

 private:
  HANDLE handle_;
  bool owned_;
};

Result<std::unique_ptr<File>> open_file(const std::string& path, DWORD access, DWORD disposition) {
  // A NUL would silently cut the name short and open another file.
  if (path.find('\0') != std::string::npos)
    return IoError::with_message(IoErrorKind::InvalidInput, "path contains a NUL character");
  HANDLE handle = ::CreateFileW(to_utf16(path).c_str(), access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return last_error();
  return std::unique_ptr<File>(std::make_unique<WindowsFile>(handle));
}

// --- Standard streams and the console ---------------------------------------

HANDLE std_handle(StdStream stream) {
  return ::GetStdHandle(stream == StdStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool console_mode(HANDLE handle, DWORD* mode) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, mode);
}

bool is_console_handle(HANDLE handle) {
  DWORD mode;
  return console_mode(handle, &mode);
}

// A console takes UTF-16 units, and may take fewer than it was given; a
// console that takes none fails as a file that takes none does.
Status write_console(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    DWORD put = 0;
    if (!::WriteConsoleW(handle, text.data(), request_size(text.size()), &put, nullptr))
      return last_error();
    if (put == 0)
      return IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer");
    text.remove_prefix(std::min<std::size_t>(put, text.size()));
  }
  return {};
}

}  // namespace

IoErrorKind classify_error(std::int32_t code) {
  using K = IoErrorKind;
  switch (code) {
    case 2:
    case 3:
      return K::NotFound;
    case 5:
    case 10013:
      return K::PermissionDenied;
    case 8:
    case 14:
      return K::OutOfMemory;
    case 17:
      return K::CrossesDevices;
    case 19:
      return K::ReadOnlyFilesystem;
    case 39:
    case 112:
      return K::StorageFull;
    case 80:
    case 183:
      return K::AlreadyExists;
    case 87:
    case 10022:
      return K::InvalidInput;
    case 109:
    case 232:
      return K::BrokenPipe;
    case 120:
      return K::Unsupported;
    case 121:
    case 258:
    case 594:
    case 995:
    case 1053:
    case 1121:
    case 1460:
    case 5910:
    case 7012:
    case 7040:
    case 8014:
    case 8226:
    case 9705:
    case 10060:
    case 13805:
    case 15402:
    case 15403:
      return K::TimedOut;
    case 123:
    case 206:
      return K::InvalidFilename;
    case 132:
      return K::NotSeekable;
    case 145:
      return K::DirectoryNotEmpty;
    case 170:
      return K::ResourceBusy;
    case 223:
      return K::FileTooLarge;
    case 267:
      return K::NotADirectory;
    case 336:
      return K::IsADirectory;
    case 1131:
      return K::Deadlock;
    case 1142:
      return K::TooManyLinks;
    case 1231:
    case 10051:
      return K::NetworkUnreachable;
    case 1232:
    case 10065:
      return K::HostUnreachable;
    case 1295:
      return K::FilesystemQuotaExceeded;
    case 10035:
      return K::WouldBlock;
    case 10048:
      return K::AddrInUse;
    case 10049:
      return K::AddrNotAvailable;
    case 10050:
      return K::NetworkDown;
    case 10053:
      return K::ConnectionAborted;
    case 10054:
      return K::ConnectionReset;
    case 10057:
      return K::NotConnected;
    case 10061:
      return K::ConnectionRefused;
    default:
      return K::Uncategorized;
  }
}

std::string describe_error(std::int32_t code) {
  // Bit 28 marks an NTSTATUS folded into an error code; ntdll's message table
  // describes those.
  constexpr std::uint32_t kNtStatusBit = 0x10000000;
  DWORD lookup = static_cast<DWORD>(code);
  DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  HMODULE module = nullptr;
  if (lookup & kNtStatusBit) {
    module = ::GetModuleHandleW(L"ntdll.dll");
    if (module != nullptr) {
      lookup &= ~kNtStatusBit;
      flags |= FORMAT_MESSAGE_FROM_HMODULE;
    }
  }
  wchar_t buffer[2048];
  DWORD length = ::FormatMessageW(flags, module, lookup, 0, buffer, 2048, nullptr);
  if (length == 0) {
    std::string why = "error ";
    why += std::to_string(::GetLastError());
    return fallback_description(code, why);
  }
  std::wstring_view text(buffer, length);
  while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
  // Only an unpaired surrogate makes the UTF-8 invalid.
  std::string description = to_utf8(text);
  if (!is_valid_utf8(description)) return fallback_description(code, "invalid UTF-16");
  return description;
}

Result<std::unique_ptr<File>> SystemFileSystem::open_for_reading(const std::string& path) {
  return open_file(path, GENERIC_READ, OPEN_EXISTING);
}

Result<std::unique_ptr<File>> SystemFileSystem::create_or_truncate(const std::string& path) {
  return open_file(path, GENERIC_WRITE, CREATE_ALWAYS);
}

bool SystemTerminal::is_console(StdStream stream) { return is_console_handle(std_handle(stream)); }

namespace {

// A console among the standard handles means the program runs in a console
// window, whatever pipe another handle leads to.
bool any_standard_handle_is_console() {
  return is_console_handle(::GetStdHandle(STD_INPUT_HANDLE)) ||
         is_console_handle(::GetStdHandle(STD_OUTPUT_HANDLE)) ||
         is_console_handle(::GetStdHandle(STD_ERROR_HANDLE));
}

}  // namespace

std::optional<std::string> SystemTerminal::pipe_name_without_console(StdStream stream) {
  if (any_standard_handle_is_console()) return std::nullopt;
  HANDLE handle = std_handle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return std::nullopt;
  if (::GetFileType(handle) != FILE_TYPE_PIPE) return std::nullopt;
  // FILE_NAME_INFO: a length in bytes, then the name (not terminated).
  alignas(FILE_NAME_INFO) unsigned char info[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t)];
  if (!::GetFileInformationByHandleEx(handle, FileNameInfo, info, sizeof info)) return std::nullopt;
  const auto* name = reinterpret_cast<const FILE_NAME_INFO*>(info);
  return to_utf8(std::wstring_view(name->FileName, name->FileNameLength / sizeof(wchar_t)));
}

bool SystemTerminal::enable_escape_sequences(StdStream stream) {
  HANDLE handle = std_handle(stream);
  DWORD mode;
  if (!console_mode(handle, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  if (!::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  return console_mode(handle, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::optional<std::uint16_t> SystemTerminal::text_attributes(StdStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(std_handle(stream), &info)) return std::nullopt;
  return static_cast<std::uint16_t>(info.wAttributes);
}

void SystemTerminal::set_text_attributes(StdStream stream, std::uint16_t attributes) {
  (void)::SetConsoleTextAttribute(std_handle(stream), attributes);
}

std::optional<std::string> SystemTerminal::environment(const char* name) {
  std::wstring wide_name = to_utf16(name);
  std::wstring value(64, L'\0');
  for (;;) {
    // An empty value also gives 0; only the error code tells it from an
    // unset variable.
    ::SetLastError(ERROR_SUCCESS);
    DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                             static_cast<DWORD>(value.size()));
    if (length == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      return to_utf8(value);
    }
    value.resize(length);  // the size needed, terminator included
  }
}

Status SystemTerminal::write(StdStream stream, std::string_view bytes) {
  return write_stream(stream, bytes);
}

Status write_stream(StdStream stream, std::string_view bytes) {
  HANDLE handle = std_handle(stream);
  if (bytes.empty()) return {};
  // A console shows bytes in its own code page; as UTF-16 it shows the text.
  if (is_console_handle(handle)) return write_console(handle, to_utf16(bytes));
  WindowsFile file(handle, false);
  return write_all(file,
                   std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void prepare_process() {
  // The tool writes through the handles; should anything print through the
  // C runtime, a line feed must stay one byte there too.
  // A stream without a handle is left alone: the C runtime would call its
  // invalid-parameter handler.
  if (std_handle(StdStream::Output) != nullptr &&
      std_handle(StdStream::Output) != INVALID_HANDLE_VALUE)
    (void)::_setmode(_fileno(stdout), _O_BINARY);
  if (std_handle(StdStream::Error) != nullptr &&
      std_handle(StdStream::Error) != INVALID_HANDLE_VALUE)
    (void)::_setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> command_line(int, char**) {
  std::vector<std::string> args;
  const wchar_t* line = ::GetCommandLineW();
  int count = 0;
  wchar_t** split =
      line != nullptr && *line != L'\0' ? ::CommandLineToArgvW(line, &count) : nullptr;
  if (split != nullptr) {
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(to_utf8(split[i]));
    ::LocalFree(split);
  }
  if (args.empty()) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) {
        path.clear();
        break;
      }
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    args.push_back(to_utf8(path));
  }
  return args;
}

PathSyntax path_syntax() { return {"\\/", true}; }

void exit_process(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace velmora::os
