// The one interface between the tool and the operating system: files, the
// standard streams, the console, the command line and process exit.
// os-posix.cc and os-win32.cc implement it; nothing else includes a system
// header. The file interfaces are in file_system.h; Terminal is an interface
// so that tests can replace the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"
#include "io_error.h"

namespace velmora::os {

// The host's classification of its own error codes (errno values on POSIX,
// Windows error codes on Windows).
IoErrorKind classify_error(std::int32_t code);

// The host's description of an error code ("No such file or directory").
std::string describe_error(std::int32_t code);

// The failure value of a host error code, its kind and description taken
// from the host at the moment the call failed.
inline IoError error_from_code(std::int32_t code) {
  return IoError::from_os(code, classify_error(code), describe_error(code));
}

// The host's own files.
class SystemFileSystem final : public FileSystem {
 public:
  Result<std::unique_ptr<File>> open_for_reading(const std::string& path) override;
  Result<std::unique_ptr<File>> create_or_truncate(const std::string& path) override;
};

enum class StdStream { Output, Error };

// Everything the styled writer needs to know about and do to a standard
// stream. On POSIX a console is a terminal (isatty), escape sequences are
// always on and there are no pipe names or text attributes. Writes go
// straight to the stream, with no buffer of the tool's own: there is never
// anything to flush.
class Terminal {
 public:
  virtual ~Terminal() = default;
  virtual bool is_console(StdStream stream) = 0;
  // The name of the pipe behind the stream, when it is a named pipe and none
  // of the three standard handles is a console: the one way an MSYS or
  // Cygwin terminal reaches a program.
  virtual std::optional<std::string> pipe_name_without_console(StdStream stream) = 0;
  // Switches escape-sequence processing on where the console accepts it and
  // tells whether it is on afterwards.
  virtual bool enable_escape_sequences(StdStream stream) = 0;
  // The console's current text attributes, when it has them.
  virtual std::optional<std::uint16_t> text_attributes(StdStream stream) = 0;
  // Only called after text_attributes gave a value; should the console
  // refuse, the text is still written, uncoloured.
  virtual void set_text_attributes(StdStream stream, std::uint16_t attributes) = 0;
  // An environment variable's value as UTF-8 (invalid UTF-8 where the host's
  // value is not valid Unicode); nullopt when it is not set.
  virtual std::optional<std::string> environment(const char* name) = 0;
  // Writes all bytes, retrying interrupted and partial writes.
  virtual Status write(StdStream stream, std::string_view bytes) = 0;
};

class SystemTerminal final : public Terminal {
 public:
  bool is_console(StdStream stream) override;
  std::optional<std::string> pipe_name_without_console(StdStream stream) override;
  bool enable_escape_sequences(StdStream stream) override;
  std::optional<std::uint16_t> text_attributes(StdStream stream) override;
  void set_text_attributes(StdStream stream, std::uint16_t attributes) override;
  std::optional<std::string> environment(const char* name) override;
  Status write(StdStream stream, std::string_view bytes) override;
};

// Writes all bytes to a standard stream, with the same loop and the same
// failures as the output file's writes.
Status write_stream(StdStream stream, std::string_view bytes);

// Puts the process into the state the tool expects: a closed pipe must give a
// write error, not a signal, and the standard streams carry bytes unchanged.
void prepare_process();

// The process's arguments, split by the platform's rules, the program path
// first (the executable's own path when the command line is empty). POSIX
// arguments are main's argv bytes; Windows ignores argv and converts the
// process's UTF-16 command line to UTF-8, an unpaired surrogate becoming its
// three-byte form, which is not valid UTF-8.
std::vector<std::string> command_line(int argc, char** argv);

// How the host writes a program path: the characters that separate its
// components, and whether it may start with a drive ("C:velmora.exe" is
// velmora.exe in drive C's current folder).
struct PathSyntax {
  std::string_view separators;
  bool drive_prefix;
};
PathSyntax path_syntax();

[[noreturn]] void exit_process(int status);

}  // namespace velmora::os
