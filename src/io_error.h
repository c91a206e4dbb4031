// The failure value of every conversion step after parsing, and the small
// Result type that carries it back to the entry point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace velmora {

// Declaration order is part of the contract: it fixes the numbering.
enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  ConnectionRefused,
  ConnectionReset,
  HostUnreachable,
  NetworkUnreachable,
  ConnectionAborted,
  NotConnected,
  AddrInUse,
  AddrNotAvailable,
  NetworkDown,
  BrokenPipe,
  AlreadyExists,
  WouldBlock,
  NotADirectory,
  IsADirectory,
  DirectoryNotEmpty,
  ReadOnlyFilesystem,
  FilesystemLoop,
  StaleNetworkFileHandle,
  InvalidInput,
  InvalidData,
  TimedOut,
  WriteZero,
  StorageFull,
  NotSeekable,
  FilesystemQuotaExceeded,
  FileTooLarge,
  ResourceBusy,
  ExecutableFileBusy,
  Deadlock,
  CrossesDevices,
  TooManyLinks,
  InvalidFilename,
  ArgumentListTooLong,
  Interrupted,
  Unsupported,
  UnexpectedEof,
  OutOfMemory,
  Other,
  Uncategorized,
};

// The kind's name exactly as it is shown to the user ("InvalidData").
std::string_view kind_name(IoErrorKind kind);

// One of three forms: an operating-system error code (its kind derived from
// the code), a bare kind, or a kind with a fixed message in static storage.
class IoError {
 public:
  static IoError from_os(std::int32_t code) { return IoError(code); }
  static IoError from_kind(IoErrorKind kind) { return IoError(kind, nullptr); }
  static IoError with_message(IoErrorKind kind, const char* message) {
    return IoError(kind, message);
  }

  IoErrorKind kind() const;
  std::optional<std::int32_t> os_code() const;
  // The message of the kind-with-message form, else null.
  const char* message() const { return message_; }

  // The text after "Error: " in the failure line, for example
  // Os { code: 2, kind: NotFound, message: "No such file or directory" }.
  std::string render() const;

  friend bool operator==(const IoError& a, const IoError& b) {
    return a.code_ == b.code_ && a.kind_ == b.kind_ &&
           std::string_view(a.message_ ? a.message_ : "") ==
               std::string_view(b.message_ ? b.message_ : "");
  }

 private:
  explicit IoError(std::int32_t code) : code_(code) {}
  IoError(IoErrorKind kind, const char* message) : kind_(kind), message_(message) {}

  std::optional<std::int32_t> code_;
  IoErrorKind kind_ = IoErrorKind::Uncategorized;
  const char* message_ = nullptr;
};

// A value or the IoError that prevented it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}        // NOLINT: implicit by design
  Result(IoError error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  const IoError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, IoError> state_;
};

// Success or an IoError, for steps that produce nothing.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(IoError error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return !error_.has_value(); }
  const IoError& error() const { return *error_; }

 private:
  std::optional<IoError> error_;
};

}  // namespace velmora
