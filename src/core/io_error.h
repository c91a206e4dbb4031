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

// One of three forms: an operating-system error code with the kind and the
// description the host gave it when the call failed, a bare kind, or a kind
// with a fixed message. A plain value: rendering it asks nobody.
class IoError {
 public:
  static IoError from_os(std::int32_t code, IoErrorKind kind, std::string description) {
    return IoError(Form::Os, code, kind, std::move(description));
  }
  static IoError from_kind(IoErrorKind kind) { return IoError(Form::Kind, 0, kind, {}); }
  static IoError with_message(IoErrorKind kind, std::string message) {
    return IoError(Form::Message, 0, kind, std::move(message));
  }

  IoErrorKind kind() const { return kind_; }
  std::optional<std::int32_t> os_code() const {
    return form_ == Form::Os ? std::optional(code_) : std::nullopt;
  }
  // The host's description of the code, or the fixed message; empty for a
  // bare kind.
  const std::string& message() const { return message_; }

  // The text after "Error: " in the failure line, for example
  // Os { code: 2, kind: NotFound, message: "No such file or directory" }.
  std::string render() const;

  friend bool operator==(const IoError&, const IoError&) = default;

 private:
  enum class Form : std::uint8_t { Os, Kind, Message };

  IoError(Form form, std::int32_t code, IoErrorKind kind, std::string message)
      : form_(form), code_(code), kind_(kind), message_(std::move(message)) {}

  Form form_;
  std::int32_t code_;
  IoErrorKind kind_;
  std::string message_;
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
