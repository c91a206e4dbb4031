// Starts velmora.exe the way another Windows program would, with CreateProcessW,
// to hand it what no Linux shell can: arguments holding unpaired surrogates.
// Checks what the user sees: exit status, standard output, standard error and
// the files left behind.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tool_path.h"

namespace {

struct Outcome {
  DWORD status = 0;
  std::string out, err;
};

class SpawnTool : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    dir_ = std::wstring(temp) + L"velmora-spawn-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(dir_.c_str(), nullptr));
  }
  void TearDown() override {
    for (const std::wstring& name : files()) ::DeleteFileW((dir_ + L"\\" + name).c_str());
    ::RemoveDirectoryW(dir_.c_str());
  }

  std::vector<std::wstring> files() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((dir_ + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }

  HANDLE capture(const wchar_t* name) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(
        (dir_ + L"\\..\\" + name + std::to_wstring(::GetCurrentProcessId())).c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }

  static std::string contents(HANDLE file) {
    std::string bytes;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
      bytes.append(buffer, got);
    return bytes;
  }

  // Runs the tool in the test's folder with `program` as the first word of its
  // command line and `args` after it, each in double quotes.
  // Without `handles` the tool gets no standard handles at all.
  Outcome run(const std::wstring& program, const std::vector<std::wstring>& args,
              bool handles = true) {
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring& arg : args) line += L" \"" + arg + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
    HANDLE out = capture(L"velmora-stdout-");
    HANDLE err = capture(L"velmora-stderr-");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles ? in : nullptr;
    startup.hStdOutput = handles ? out : nullptr;
    startup.hStdError = handles ? err : nullptr;
    PROCESS_INFORMATION process{};
    Outcome outcome;
    std::wstring exe = tool_path();
    if (::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, dir_.c_str(),
                         &startup, &process)) {
      ::WaitForSingleObject(process.hProcess, 60000);
      ::GetExitCodeProcess(process.hProcess, &outcome.status);
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    } else {
      ADD_FAILURE() << "CreateProcessW failed: " << ::GetLastError();
    }
    outcome.out = contents(out);
    outcome.err = contents(err);
    ::CloseHandle(in);
    ::CloseHandle(out);
    ::CloseHandle(err);
    return outcome;
  }

  std::wstring dir_;
};

constexpr wchar_t kHigh = 0xD800, kLow = 0xDC00;
const std::string kNotUnicode =
    "error: Invalid UTF-8 was detected in one or more arguments\n\n"
    "USAGE:\n    velmora.exe [OPTIONS] --calc <CALC> <FILE>\n\n"
    "For more information try --help\n";

TEST_F(SpawnTool, UnpairedSurrogateInAValueIsNotUnicode) {
  const std::vector<std::vector<std::wstring>> cases = {
      {L"-c", L"ti89", std::wstring(L"rom") + kHigh + L".ch8"},
      {std::wstring(L"rom.ch8"), L"-c", L"ti89", std::wstring(L"-f") + kLow},
      {L"-c", L"ti89", L"--output", std::wstring(1, kLow) + kHigh, L"rom.ch8"},
      {L"-c", L"ti89", L"-v", std::wstring(L"x") + kHigh, L"rom.ch8"},
  };
  for (const auto& args : cases) {
    Outcome outcome = run(L"velmora.exe", args);
    EXPECT_EQ(outcome.status, 2u);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, kNotUnicode);
  }
  EXPECT_TRUE(files().empty());
}

// The rejected value is shown with U+FFFD in place of the surrogate. How many
// replacement characters stand for it is left open here: the lossy decoder
// sees the surrogate's three-byte form and may replace each byte.
TEST_F(SpawnTool, UnpairedSurrogateInTheCalculatorIsShownAsReplacement) {
  Outcome outcome = run(L"velmora.exe", {L"rom.ch8", L"-c", std::wstring(L"ti") + kHigh});
  EXPECT_EQ(outcome.status, 2u);
  EXPECT_EQ(outcome.out, "");
  const std::string head = "error: \"ti";
  const std::string tail =
      "\" isn't a valid value for '--calc <CALC>'\n"
      "\t[possible values: ti89, ti92p, v200]\n\n"
      "For more information try --help\n";
  const std::string replacement = "\xEF\xBF\xBD";
  const std::string& err = outcome.err;
  ASSERT_GT(err.size(), head.size() + tail.size()) << err;
  ASSERT_EQ(err.substr(0, head.size()), head) << err;
  ASSERT_EQ(err.substr(err.size() - tail.size()), tail) << err;
  std::string middle = err.substr(head.size(), err.size() - head.size() - tail.size());
  ASSERT_EQ(middle.size() % replacement.size(), 0u) << err;
  for (std::size_t at = 0; at < middle.size(); at += replacement.size())
    EXPECT_EQ(middle.substr(at, replacement.size()), replacement) << err;
  EXPECT_TRUE(files().empty());
}

// The program name comes from the first word only when it is text.
TEST_F(SpawnTool, ProgramNameThatIsNotUnicodeFallsBackToTheCommandName) {
  Outcome outcome = run(std::wstring(L"C:\\bin\\velm") + kHigh + L"ra.exe", {L"-c", L"ti89"});
  EXPECT_EQ(outcome.status, 2u);
  EXPECT_EQ(outcome.err,
            "error: The following required arguments were not provided:\n    <FILE>\n\n"
            "USAGE:\n    velmora --calc <CALC> <FILE>\n\n"
            "For more information try --help\n");
}

// Arguments after --version are never looked at.
TEST_F(SpawnTool, VersionStopsTheWalkBeforeASurrogate) {
  Outcome outcome = run(L"velmora.exe", {L"-V", std::wstring(1, kHigh)});
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.out, "velmora 1.0.0\n");
  EXPECT_EQ(outcome.err, "");
}

// Output that has nowhere to go is dropped; the exit status still tells, and
// a version that could not be written is a failed write like any other.
TEST_F(SpawnTool, NoStandardHandlesKeepsTheExitStatus) {
  EXPECT_EQ(run(L"velmora.exe", {L"-V"}, false).status, 1u);
  EXPECT_EQ(run(L"velmora.exe", {L"-c"}, false).status, 2u);
  EXPECT_EQ(run(L"velmora.exe", {L"missing.ch8", L"-c", L"ti89"}, false).status, 1u);
}

// A surrogate pair is one valid character: the conversion runs.
TEST_F(SpawnTool, SurrogatePairIsValid) {
  std::wstring rom = dir_ + L"\\\U0001F600.ch8";
  HANDLE file = ::CreateFileW(rom.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  ::WriteFile(file, "\x00\xE0", 2, &put, nullptr);
  ::CloseHandle(file);
  Outcome outcome = run(L"velmora.exe", {L"\U0001F600.ch8", L"-c", L"ti89"});
  EXPECT_EQ(outcome.status, 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(::GetFileAttributesW((dir_ + L"\\\U0001F600.89y").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
