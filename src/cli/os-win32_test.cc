// The Windows layer against the real system (Windows, or Wine): error codes
// and their texts, UTF-16 at the system boundary, files, pipe names and the
// console. The console tests need a console; under Wine they run inside a
// pseudo-terminal (tests/windows/CMakeLists.txt) and skip elsewhere.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "gtest/gtest.h"
#include "help.h"
#include "os.h"
#include "styled_text.h"

namespace velmora::os {
namespace {

using K = IoErrorKind;

bool under_wine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// --- Classification ---------------------------------------------------------

const std::map<std::int32_t, IoErrorKind>& classified_codes() {
  static const std::map<std::int32_t, IoErrorKind> codes = {
      {2, K::NotFound},
      {3, K::NotFound},
      {5, K::PermissionDenied},
      {10013, K::PermissionDenied},
      {8, K::OutOfMemory},
      {14, K::OutOfMemory},
      {17, K::CrossesDevices},
      {19, K::ReadOnlyFilesystem},
      {39, K::StorageFull},
      {112, K::StorageFull},
      {80, K::AlreadyExists},
      {183, K::AlreadyExists},
      {87, K::InvalidInput},
      {10022, K::InvalidInput},
      {109, K::BrokenPipe},
      {232, K::BrokenPipe},
      {120, K::Unsupported},
      {121, K::TimedOut},
      {258, K::TimedOut},
      {594, K::TimedOut},
      {995, K::TimedOut},
      {1053, K::TimedOut},
      {1121, K::TimedOut},
      {1460, K::TimedOut},
      {5910, K::TimedOut},
      {7012, K::TimedOut},
      {7040, K::TimedOut},
      {8014, K::TimedOut},
      {8226, K::TimedOut},
      {9705, K::TimedOut},
      {10060, K::TimedOut},
      {13805, K::TimedOut},
      {15402, K::TimedOut},
      {15403, K::TimedOut},
      {123, K::InvalidFilename},
      {206, K::InvalidFilename},
      {132, K::NotSeekable},
      {145, K::DirectoryNotEmpty},
      {170, K::ResourceBusy},
      {223, K::FileTooLarge},
      {267, K::NotADirectory},
      {336, K::IsADirectory},
      {1131, K::Deadlock},
      {1142, K::TooManyLinks},
      {1231, K::NetworkUnreachable},
      {10051, K::NetworkUnreachable},
      {1232, K::HostUnreachable},
      {10065, K::HostUnreachable},
      {1295, K::FilesystemQuotaExceeded},
      {10035, K::WouldBlock},
      {10048, K::AddrInUse},
      {10049, K::AddrNotAvailable},
      {10050, K::NetworkDown},
      {10053, K::ConnectionAborted},
      {10054, K::ConnectionReset},
      {10057, K::NotConnected},
      {10061, K::ConnectionRefused},
  };
  return codes;
}

TEST(Win32ClassifyError, ListedCodes) {
  for (const auto& [code, kind] : classified_codes())
    EXPECT_EQ(classify_error(code), kind) << "code " << code;
}

// Everything else is Uncategorized, including the codes that look like a
// better fit (WSAEINTR 10004 is not Interrupted, ERROR_HANDLE_EOF 38 is not
// UnexpectedEof, ERROR_INVALID_HANDLE 6 is not InvalidInput).
TEST(Win32ClassifyError, EveryOtherCodeIsUncategorized) {
  const auto& listed = classified_codes();
  std::vector<std::int32_t> codes = {-1, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max(),
                                     static_cast<std::int32_t>(0x80070002), 0x10000002};
  for (std::int32_t code = 0; code <= 20000; ++code) codes.push_back(code);
  for (std::int32_t code : codes)
    if (!listed.contains(code)) {
      EXPECT_EQ(classify_error(code), K::Uncategorized) << "code " << code;
    }
}

// --- Descriptions -----------------------------------------------------------

TEST(Win32DescribeError, SystemTextsWithoutTheLineEnd) {
  // Wine's own wording; Windows words them differently.
  const std::map<std::int32_t, std::string> wine_texts = {
      {2, "File not found."},     {3, "Path not found."}, {5, "Access denied."},
      {87, "Invalid parameter."}, {123, "Invalid name."}, {183, "File already exists."},
  };
  for (const auto& [code, wine_text] : wine_texts) {
    std::string text = describe_error(code);
    if (under_wine()) {
      EXPECT_EQ(text, wine_text);
    }
    ASSERT_FALSE(text.empty()) << "code " << code;
    EXPECT_EQ(text.find("OS Error"), std::string::npos) << text;
    EXPECT_NE(text.back(), '\n') << "code " << code;
    EXPECT_NE(text.back(), '\r') << "code " << code;
    EXPECT_NE(text.back(), ' ') << "code " << code;
  }
}

TEST(Win32DescribeError, UnknownCodeNamesTheLookupFailure) {
  // 317: the message is not in the table.
  EXPECT_EQ(describe_error(99999), "OS Error 99999 (FormatMessageW() returned error 317)");
}

TEST(Win32DescribeError, NtStatusBitLooksUpInNtdll) {
  // 0xD0000022 is STATUS_ACCESS_DENIED (0xC0000022) with bit 28 set; Wine's
  // ntdll has no message table, Windows' has.
  std::int32_t access_denied = static_cast<std::int32_t>(0xD0000022u);
  if (under_wine()) {
    EXPECT_EQ(describe_error(access_denied),
              "OS Error -805306334 (FormatMessageW() returned error 317)");
    // With the bit cleared the system table is still searched.
    EXPECT_EQ(describe_error(0x10000005), describe_error(5));
  } else {
    EXPECT_EQ(describe_error(access_denied).find("OS Error"), std::string::npos);
  }
}

// --- Command line -------------------------------------------------------------

// A process started with an empty command line gets its executable's path as
// the only argument. The test blanks its own command line for the call.
TEST(Win32CommandLine, AnEmptyOneGivesTheExecutablesOwnPath) {
  wchar_t* line = ::GetCommandLineW();
  const wchar_t first = line[0];
  line[0] = L'\0';
  std::vector<std::string> args = command_line(0, nullptr);
  line[0] = first;
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(cli::program_name_from(args[0], "none"), "velmora_tests.exe");
  EXPECT_TRUE(SystemFileSystem().open_for_reading(args[0]).ok()) << args[0];
}

// --- Environment: UTF-16 values as UTF-8 -------------------------------------

class EnvironmentVariable {
 public:
  explicit EnvironmentVariable(const wchar_t* name) : name_(name) {
    wchar_t buffer[32768];
    DWORD length = ::GetEnvironmentVariableW(name, buffer, 32768);
    if (length > 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND)
      saved_ = std::wstring(buffer, length);
  }
  ~EnvironmentVariable() { set(saved_ ? saved_->c_str() : nullptr); }
  void set(const wchar_t* value) { ::SetEnvironmentVariableW(name_, value); }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> saved_;
};

TEST(Win32Environment, ValuesConvertToUtf8KeepingLoneSurrogates) {
  struct Case {
    std::optional<std::wstring> value;
    std::optional<std::string> expected;
  };
  const std::wstring long_value(5000, L'x');
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {L"", ""},
      {L"dumb", "dumb"},
      {L"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
      {std::wstring{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // a pair: one character
      {std::wstring{L'a', 0xD800}, "a\xED\xA0\x80"},       // lone high at the end
      {std::wstring{0xDC00, L'b'},
       "\xED\xB0\x80"
       "b"},                                                       // lone low at the start
      {std::wstring{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"},  // a pair reversed
      {long_value, std::string(5000, 'x')},  // more than a first guess of the size
  };
  EnvironmentVariable variable(L"VELMORA_TEST_VALUE");
  SystemTerminal terminal;
  for (const Case& c : cases) {
    variable.set(c.value ? c.value->c_str() : nullptr);
    EXPECT_EQ(terminal.environment("VELMORA_TEST_VALUE"), c.expected)
        << (c.expected ? *c.expected : "(unset)");
  }
}

// --- Files --------------------------------------------------------------------

class Win32Files : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    folder_ = temp;
    folder_ += L"velmora-os-test-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr) ||
                ::GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do ::DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
      while (::FindNextFileW(search, &found));
      ::FindClose(search);
    }
    ::RemoveDirectoryW(folder_.c_str());
  }

  // The folder as UTF-8 (ASCII: the temporary folder of a test prefix).
  std::string folder() const { return std::string(folder_.begin(), folder_.end()); }

  std::wstring folder_;
  SystemFileSystem fs_;
};

TEST_F(Win32Files, Utf8NamesReachTheSystemAsUtf16) {
  const std::vector<std::uint8_t> bytes = {'r', 'o', 'm', '\n', 0, 0xFF};
  {
    auto file = fs_.create_or_truncate(folder() + "\\\xC3\xA9\xF0\x9F\x98\x80.bin");
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.value()->write(bytes).value(), bytes.size());
  }
  std::wstring wide = folder_ + L"\\\u00e9\U0001F600.bin";
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "the name was not converted to UTF-16";
  std::uint8_t back[16];
  DWORD got = 0;
  ASSERT_TRUE(::ReadFile(handle, back, sizeof back, &got, nullptr));
  ::CloseHandle(handle);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + got), bytes);
}

TEST_F(Win32Files, LengthPositionAndSharing) {
  std::string path = folder() + "/rom.ch8";  // "/" separates as well as "\"
  {
    auto out = fs_.create_or_truncate(path);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.value()->write(std::vector<std::uint8_t>(10, 0xAB)).value(), 10u);
    EXPECT_EQ(out.value()->position(), 10u);
  }
  auto rom = fs_.open_for_reading(path);
  ASSERT_TRUE(rom.ok());
  std::uint8_t three[3];
  ASSERT_EQ(rom.value()->read(three).value(), 3u);
  EXPECT_EQ(rom.value()->length(), 10u);
  EXPECT_EQ(rom.value()->position(), 3u);
  // While the ROM is open it can be replaced (an output path naming the ROM).
  auto replaced = fs_.create_or_truncate(path);
  ASSERT_TRUE(replaced.ok()) << replaced.error().render();
  EXPECT_EQ(rom.value()->length(), 0u);
  replaced.value().reset();
  // ... and deleted by someone else.
  EXPECT_TRUE(::DeleteFileW((folder_ + L"\\rom.ch8").c_str()));
}

TEST_F(Win32Files, OpenFailuresCarryTheSystemCode) {
  struct Case {
    std::string path;
    bool create;
    std::int32_t code;
    IoErrorKind kind;
  };
  const Case cases[] = {
      {folder() + "\\missing.ch8", false, 2, K::NotFound},
      {folder() + "\\no-folder\\rom.ch8", false, 3, K::NotFound},
      {folder() + "\\no-folder\\rom.89y", true, 3, K::NotFound},
      {folder(), true, 5, K::PermissionDenied},  // a folder
      {folder() + "\\a|b", false, 123, K::InvalidFilename},
  };
  for (const Case& c : cases) {
    auto file = c.create ? fs_.create_or_truncate(c.path) : fs_.open_for_reading(c.path);
    ASSERT_FALSE(file.ok()) << c.path;
    EXPECT_EQ(file.error().os_code(), c.code) << c.path;
    EXPECT_EQ(file.error().kind(), c.kind) << c.path;
    EXPECT_EQ(file.error().message(), describe_error(c.code)) << c.path;
  }
}

TEST_F(Win32Files, NulInAPathIsRefusedNotCutShort) {
  auto file = fs_.create_or_truncate(folder() + std::string("\\a\0b", 4));
  ASSERT_FALSE(file.ok());
  EXPECT_EQ(file.error().kind(), K::InvalidInput);
  EXPECT_EQ(file.error().os_code(), std::nullopt);
  EXPECT_EQ(::GetFileAttributesW((folder_ + L"\\a").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A ROM read from a named pipe: the writer's departure is ERROR_BROKEN_PIPE,
// which the driver takes as the end of the input.
TEST(Win32Pipes, ReadAfterTheWriterLeftIsBrokenPipe) {
  std::wstring name = L"\\\\.\\pipe\\velmora-rom-" + std::to_wstring(::GetCurrentProcessId());
  HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                     4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  SystemFileSystem fs;
  auto rom = fs.open_for_reading(std::string(name.begin(), name.end()));
  ASSERT_TRUE(rom.ok()) << rom.error().render();
  DWORD put = 0;
  ASSERT_TRUE(::WriteFile(server, "abc", 3, &put, nullptr));
  ::CloseHandle(server);
  EXPECT_EQ(rom.value()->length(), std::nullopt);
  std::uint8_t buffer[16];
  ASSERT_EQ(rom.value()->read(buffer).value(), 3u);
  Result<std::size_t> after = rom.value()->read(buffer);
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error().os_code(), ERROR_BROKEN_PIPE);
  EXPECT_EQ(after.error().kind(), K::BrokenPipe);
}

// --- Standard handles the test makes itself ---------------------------------

// Points the three standard handles elsewhere for one test and back after.
class StandardHandles {
 public:
  StandardHandles()
      : in_(::GetStdHandle(STD_INPUT_HANDLE)),
        out_(::GetStdHandle(STD_OUTPUT_HANDLE)),
        err_(::GetStdHandle(STD_ERROR_HANDLE)) {}
  ~StandardHandles() {
    ::SetStdHandle(STD_INPUT_HANDLE, in_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, out_);
    ::SetStdHandle(STD_ERROR_HANDLE, err_);
  }
  void set(HANDLE in, HANDLE out, HANDLE err) {
    ::SetStdHandle(STD_INPUT_HANDLE, in);
    ::SetStdHandle(STD_OUTPUT_HANDLE, out);
    ::SetStdHandle(STD_ERROR_HANDLE, err);
  }

 private:
  HANDLE in_, out_, err_;
};

struct Handle {
  HANDLE value = INVALID_HANDLE_VALUE;
  Handle() = default;
  explicit Handle(HANDLE h) : value(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value != INVALID_HANDLE_VALUE && value != nullptr) ::CloseHandle(value);
  }
};

Handle open_nul() {
  return Handle(
      ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}

// A named pipe, both ends: the tool writes to the client end, the test reads
// what arrived at the server end.
struct NamedPipe {
  Handle server, client;
  explicit NamedPipe(const std::wstring& name) {
    std::wstring path = L"\\\\.\\pipe\\" + name;
    server.value = ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 65536,
                                      65536, 0, nullptr);
    client.value =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  bool ok() const {
    return server.value != INVALID_HANDLE_VALUE && client.value != INVALID_HANDLE_VALUE;
  }
  std::string received() {
    std::string bytes;
    DWORD available = 0;
    while (::PeekNamedPipe(server.value, nullptr, 0, nullptr, &available, nullptr) &&
           available > 0) {
      std::string chunk(available, '\0');
      DWORD got = 0;
      if (!::ReadFile(server.value, chunk.data(), available, &got, nullptr)) break;
      bytes.append(chunk, 0, got);
    }
    return bytes;
  }
};

// Pipe names are machine-wide: this process's id in them keeps tests that run
// side by side (or a retry) from finding a name already taken.
std::wstring wide_id() { return std::to_wstring(::GetCurrentProcessId()); }
std::string narrow_id() { return std::to_string(::GetCurrentProcessId()); }

TEST(Win32PipeName, NamesOfPipesBehindStandardOutput) {
  struct Case {
    std::wstring name;
    std::string expected;
  };
  const Case cases[] = {
      {L"msys-" + wide_id() + L"-pty0-to-master", "\\msys-" + narrow_id() + "-pty0-to-master"},
      {L"cygwin-\u00e9" + wide_id() + L"-pty3-to-master",
       "\\cygwin-\xC3\xA9" + narrow_id() + "-pty3-to-master"},
      {L"velmora-plain-" + wide_id(), "\\velmora-plain-" + narrow_id()},
  };
  SystemTerminal terminal;
  Handle nul = open_nul();
  for (const Case& c : cases) {
    NamedPipe pipe(c.name);
    ASSERT_TRUE(pipe.ok());
    StandardHandles handles;
    handles.set(nul.value, pipe.client.value, pipe.client.value);
    EXPECT_FALSE(terminal.is_console(StdStream::Output));
    EXPECT_EQ(terminal.pipe_name_without_console(StdStream::Output), c.expected);
    EXPECT_EQ(terminal.pipe_name_without_console(StdStream::Error), c.expected);
  }
  StandardHandles handles;
  handles.set(nul.value, nul.value, nul.value);
  EXPECT_EQ(terminal.pipe_name_without_console(StdStream::Output), std::nullopt);  // not a pipe
}

// MSYS and Cygwin terminals are pipes with such names: output to them is
// coloured with escape sequences, output to other pipes is not.
TEST(Win32PipeName, StyledOutputToAnMsysPipe) {
  EnvironmentVariable term(L"TERM"), no_color(L"NO_COLOR");
  term.set(L"xterm-256color");
  no_color.set(nullptr);
  struct Case {
    std::wstring name;
    std::string expected;
  };
  const Case cases[] = {
      {L"msys-" + wide_id() + L"-pty0-to-master",
       "\x1b[0m\x1b[1m\x1b[31merror:\x1b[0m\x1b[0m x\n\x1b[0m"},
      {L"cygwin-" + wide_id() + L"-pty1-from-master",
       "\x1b[0m\x1b[1m\x1b[31merror:\x1b[0m\x1b[0m x\n\x1b[0m"},
      {L"msys-" + wide_id() + L"-to-master", "error: x\n"},  // no "-pty"
      {L"velmora-pty0-" + wide_id(), "error: x\n"},          // neither "msys-" nor "cygwin-"
  };
  cli::StyledText text;
  text.stream = StdStream::Error;
  text.add("error:", cli::TextStyle::Error).add(" x\n");
  for (const Case& c : cases) {
    NamedPipe pipe(c.name);
    ASSERT_TRUE(pipe.ok());
    Handle nul = open_nul();
    {
      StandardHandles handles;
      handles.set(nul.value, nul.value, pipe.client.value);
      SystemTerminal terminal;
      EXPECT_TRUE(cli::write_styled(text, terminal).ok());
    }
    std::string got = pipe.received();
    EXPECT_EQ(got, c.expected) << std::string(c.name.begin(), c.name.end());
  }
}

// --- The console ------------------------------------------------------------

// A screen buffer of the process's console as standard output. Under Wine a
// console exists only inside a pseudo-terminal.
class Win32Console : public ::testing::Test {
 protected:
  void SetUp() override {
    buffer_.value = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_.value == INVALID_HANDLE_VALUE) {
      if (std::getenv("VELMORA_EXPECT_CONSOLE") != nullptr) FAIL() << "no console";
      GTEST_SKIP() << "no console attached (run inside a pseudo-terminal)";
    }
    handles_.set(::GetStdHandle(STD_INPUT_HANDLE), buffer_.value, buffer_.value);
  }

  std::wstring characters(SHORT count) {
    std::wstring text(count, L'\0');
    DWORD got = 0;
    ::ReadConsoleOutputCharacterW(buffer_.value, text.data(), count, COORD{0, 0}, &got);
    text.resize(got);
    return text;
  }
  std::vector<WORD> attributes(SHORT count) {
    std::vector<WORD> cells(count);
    DWORD got = 0;
    ::ReadConsoleOutputAttribute(buffer_.value, cells.data(), count, COORD{0, 0}, &got);
    cells.resize(got);
    return cells;
  }

  Handle buffer_;
  StandardHandles handles_;
  SystemTerminal terminal_;
};

TEST_F(Win32Console, ModeAttributesAndText) {
  EXPECT_TRUE(terminal_.is_console(StdStream::Output));
  EXPECT_EQ(terminal_.pipe_name_without_console(StdStream::Output), std::nullopt);

  DWORD mode = 0;
  ASSERT_TRUE(::SetConsoleMode(buffer_.value, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT));
  EXPECT_TRUE(terminal_.enable_escape_sequences(StdStream::Output));
  ASSERT_TRUE(::GetConsoleMode(buffer_.value, &mode));
  EXPECT_EQ(mode, DWORD{ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                        ENABLE_VIRTUAL_TERMINAL_PROCESSING});

  terminal_.set_text_attributes(StdStream::Output, 0x1F);
  EXPECT_EQ(terminal_.text_attributes(StdStream::Output), 0x1F);

  // Text, not bytes in the console's code page: "é" is one cell.
  ASSERT_TRUE(write_stream(StdStream::Output, "h\xC3\xA9llo \xE2\x82\xAC").ok());
  EXPECT_EQ(characters(7), L"h\u00e9llo \u20ac");
}

// A console window that an MSYS pipe also leads from: the pipe is not the
// terminal then, whichever standard handle the console is.
TEST_F(Win32Console, AnMsysPipeBesideAConsoleHasNoName) {
  NamedPipe pipe(L"msys-" + wide_id() + L"-pty0-to-master");
  ASSERT_TRUE(pipe.ok());
  Handle nul = open_nul();
  const std::array<std::array<HANDLE, 3>, 3> cases = {{
      {buffer_.value, nul.value, pipe.client.value},
      {nul.value, buffer_.value, pipe.client.value},
      {nul.value, nul.value, pipe.client.value},  // no console: the name
  }};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    StandardHandles handles;
    handles.set(cases[i][0], cases[i][1], cases[i][2]);
    std::optional<std::string> name = terminal_.pipe_name_without_console(StdStream::Error);
    EXPECT_EQ(name.has_value(), i == 2) << i;
  }
}

// A console that does not process escape sequences gets its colours as text
// attributes, piece by piece, and its own attributes back after each piece.
TEST_F(Win32Console, StyledOutputWithTextAttributes) {
  // Wine's console accepts escape sequences; this one pretends it does not.
  class RefusingEscapes final : public Terminal {
   public:
    explicit RefusingEscapes(Terminal& real) : real_(real) {}
    bool is_console(StdStream s) override { return real_.is_console(s); }
    std::optional<std::string> pipe_name_without_console(StdStream s) override {
      return real_.pipe_name_without_console(s);
    }
    bool enable_escape_sequences(StdStream) override { return false; }
    std::optional<std::uint16_t> text_attributes(StdStream s) override {
      return real_.text_attributes(s);
    }
    void set_text_attributes(StdStream s, std::uint16_t a) override {
      real_.set_text_attributes(s, a);
    }
    std::optional<std::string> environment(const char* n) override { return real_.environment(n); }
    Status write(StdStream s, std::string_view b) override { return real_.write(s, b); }

   private:
    Terminal& real_;
  };
  EnvironmentVariable term(L"TERM"), no_color(L"NO_COLOR");
  term.set(nullptr);
  no_color.set(nullptr);
  ASSERT_TRUE(::SetConsoleTextAttribute(buffer_.value, 0x1F));  // bright white on blue

  cli::StyledText text;
  text.add("e:", cli::TextStyle::Error).add("g", cli::TextStyle::Good);
  text.add("w", cli::TextStyle::Warning).add("p");
  RefusingEscapes terminal(terminal_);
  ASSERT_TRUE(cli::write_styled(text, terminal).ok());

  EXPECT_EQ(characters(5), L"e:gwp");
  // Text colour only, normal intensity, background kept.
  EXPECT_EQ(attributes(5), (std::vector<WORD>{0x14, 0x14, 0x12, 0x16, 0x1F}));
  EXPECT_EQ(terminal_.text_attributes(StdStream::Output), 0x1F);
}

}  // namespace
}  // namespace velmora::os
