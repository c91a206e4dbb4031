// Whether and how styled text becomes colour, checked against a scripted
// terminal that records every request the writer makes.
#include "styled_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

// What a failing write of the fake terminal gives, passed on unchanged.
const IoError kStorageFull = IoError::from_os(28, IoErrorKind::StorageFull, "No space left");

// Answers the writer from preset fields and logs its requests in call order, so a test can compare
// both the bytes sent and the steps around them. The log and the wrong_stream flag are never
// cleared, which is why the table-driven tests build a new terminal for each case.
class FakeTerminal final : public os::Terminal {
 public:
  // The stream under test; the other one is never a console here.
  bool console = false;
  // What the host answers for a pipe with no console beside it.
  std::optional<std::string> pipe;
  // With console set, true leads to escape sequences unless the environment forbids colour; false
  // leaves the choice to TERM and then to the attributes below.
  bool accepts_escape_sequences = true;
  // Empty by default, which stands for a console whose attributes cannot be read.
  std::optional<std::uint16_t> attributes;
  // A name mapped to an empty string counts as set, unlike a missing name; the empty NO_COLOR case
  // depends on that difference.
  std::map<std::string, std::string> env;
  bool fail_writes = false;
  // Holds queries as well as output, in call order; output_events picks out the part that reaches
  // the console.
  std::vector<std::string> events;

  bool is_console(os::StdStream stream) override {
    record("is_console", stream);
    return console;
  }
  std::optional<std::string> pipe_name_without_console(os::StdStream stream) override {
    record("pipe_name", stream);
    return pipe;
  }
  bool enable_escape_sequences(os::StdStream stream) override {
    record("enable", stream);
    return accepts_escape_sequences;
  }
  std::optional<std::uint16_t> text_attributes(os::StdStream stream) override {
    record("attributes?", stream);
    return attributes;
  }
  void set_text_attributes(os::StdStream stream, std::uint16_t value) override {
    char hex[8];
    // The width of four covers the 0x prefix, so 7 becomes 0x07 and matches the expected strings.
    // The largest 16-bit value, 0xffff, takes six characters and a terminator, which fits the
    // buffer.
    std::snprintf(hex, sizeof hex, "%#04x", value);
    events.push_back(std::string("attributes ") + hex);
    // The empty name checks the stream without adding a second event, as the event with its value
    // is already logged.
    record("", stream);
  }
  std::optional<std::string> environment(const char* name) override {
    // Lookups are not logged and carry no stream, so tests see the environment's effect through
    // the output alone.
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  Status write(os::StdStream stream, std::string_view bytes) override {
    // Logged before the failure is returned, so a failed attempt still shows up among the events.
    events.push_back("write " + std::string(bytes));
    record("", stream);
    if (fail_writes) return kStorageFull;
    return {};
  }

  // The requests that change something: writes and attributes.
  std::vector<std::string> output_events() const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.starts_with("write") || e.starts_with("attributes ")) out.push_back(e);
    return out;
  }
  // Matches the whole event, so it tells whether the switch was requested, not whether the console
  // accepted it.
  bool enabled() const { return std::find(events.begin(), events.end(), "enable") != events.end(); }
  bool wrong_stream = false;

 private:
  // Expects the error stream throughout, so a test that checks wrong_stream must send its text
  // there. The flag stays set after the first mismatch.
  void record(std::string_view name, os::StdStream stream) {
    if (stream != os::StdStream::Error) wrong_stream = true;
    if (!name.empty()) events.emplace_back(name);
  }
};

// Uses the error stream because Output is the default: a writer that ignored the text's own stream
// would set wrong_stream. One styled and one plain piece show where colour starts and ends.
StyledText report() {
  StyledText text;
  text.stream = os::StdStream::Error;
  text.add("error:", TextStyle::Error).add(" x");
  return text;
}

const std::string kPlain = "write error: x";
// Two resets meet in the middle: one closes the bold red piece, the next opens the plain one.
const std::string kEscaped = "write \x1b[0m\x1b[1m\x1b[31merror:\x1b[0m\x1b[0m x\x1b[0m";

TEST(WriteStyled, DecidesColourFromTheStreamAndTheEnvironment) {
  struct Case {
    const char* what;
    bool console;
    std::optional<std::string> pipe;
    std::map<std::string, std::string> env;
    std::string expected;
  };
  const std::string msys = "\\msys-1888ae32e00d56aa-pty0-to-master";
  const Case cases[] = {
      {"file or ordinary pipe", false, std::nullopt, {}, kPlain},
      {"file whatever TERM says", false, std::nullopt, {{"TERM", "xterm"}}, kPlain},
      {"anonymous pipe", false, "\\Win32.Pipes.00000032.00000001", {}, kPlain},
      {"msys pipe without pty", false, "\\msys-1888ae32e00d56aa-pipe", {}, kPlain},
      {"msys pty", false, msys, {}, kEscaped},
      {"cygwin pty", false, "\\cygwin-e022582115c10879-pty4-from-master", {}, kEscaped},
      {"msys pty, TERM=dumb", false, msys, {{"TERM", "dumb"}}, kPlain},
      {"console, TERM unset", true, std::nullopt, {}, kEscaped},
      {"console, TERM=xterm", true, std::nullopt, {{"TERM", "xterm-256color"}}, kEscaped},
      {"console, TERM=dumb", true, std::nullopt, {{"TERM", "dumb"}}, kPlain},
      {"console, NO_COLOR empty", true, std::nullopt, {{"NO_COLOR", ""}}, kPlain},
      {"console, NO_COLOR=0", true, std::nullopt, {{"NO_COLOR", "0"}}, kPlain},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.console = c.console;
    terminal.pipe = c.pipe;
    terminal.env = c.env;
    EXPECT_TRUE(write_styled(report(), terminal).ok()) << c.what;
    // A single expected event also proves that the pieces were joined into one write and that no
    // attributes were touched.
    EXPECT_EQ(terminal.output_events(), std::vector<std::string>{c.expected}) << c.what;
    EXPECT_FALSE(terminal.wrong_stream) << c.what;
  }
}

TEST(WriteStyled, EveryPieceGetsItsOwnResetAndColour) {
  FakeTerminal terminal;
  terminal.console = true;
  StyledText text;
  text.stream = os::StdStream::Error;
  // The empty piece still yields its pair of resets, and bold is reserved for the Error style.
  text.add("x").add("ok", TextStyle::Good).add("WARN:", TextStyle::Warning).add("");
  text.add("error:", TextStyle::Error);
  (void)write_styled(text, terminal);
  EXPECT_EQ(terminal.output_events(),
            std::vector<std::string>{"write \x1b[0mx\x1b[0m"
                                     "\x1b[0m\x1b[32mok\x1b[0m"
                                     "\x1b[0m\x1b[33mWARN:\x1b[0m"
                                     "\x1b[0m\x1b[0m"
                                     "\x1b[0m\x1b[1m\x1b[31merror:\x1b[0m"});
}

// The request comes before the environment is consulted, so NO_COLOR and TERM=dumb suppress the
// colour but not the switch. A stream that is no console is never asked.
TEST(WriteStyled, SwitchesEscapeSequencesOnForEveryConsole) {
  struct Case {
    bool console;
    std::map<std::string, std::string> env;
    bool enabled;
  };
  const Case cases[] = {
      {true, {}, true},
      {true, {{"NO_COLOR", ""}}, true},
      {true, {{"TERM", "dumb"}}, true},
      {false, {}, false},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.console = c.console;
    terminal.env = c.env;
    (void)write_styled(report(), terminal);
    EXPECT_EQ(terminal.enabled(), c.enabled) << c.console << c.env.size();
  }
}

TEST(WriteStyled, ARefusingConsoleGetsEscapeSequencesWhenTermAsksForThem) {
  FakeTerminal terminal;
  terminal.console = true;
  terminal.accepts_escape_sequences = false;
  // Readable attributes make the other route available, so the result shows that TERM is
  // considered first.
  terminal.attributes = 0x07;
  terminal.env = {{"TERM", "xterm"}};
  (void)write_styled(report(), terminal);
  EXPECT_EQ(terminal.output_events(), std::vector<std::string>{kEscaped});
}

TEST(WriteStyled, ARefusingConsoleOtherwiseGetsTextAttributesPieceByPiece) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  };
  // Three values that do not ask for escape sequences; the byte 0xff can never occur in valid
  // UTF-8, so the last is rejected despite its xterm prefix.
  const Case cases[] = {
      {"TERM unset", {}},
      {"TERM=cygwin", {{"TERM", "cygwin"}}},
      {"TERM not UTF-8", {{"TERM", "xterm\xff"}}},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    terminal.console = true;
    terminal.accepts_escape_sequences = false;
    // Bright white on blue: only the four text-colour bits change.
    terminal.attributes = 0x1f;
    terminal.env = c.env;
    StyledText text;
    text.stream = os::StdStream::Error;
    text.add("ok", TextStyle::Good).add(" ").add("WARN:", TextStyle::Warning);
    text.add("error:", TextStyle::Error);
    EXPECT_TRUE(write_styled(text, terminal).ok()) << c.what;
    // Green gives (0x1f & ~0x0f) | 0x02 = 0x12; yellow and red give 0x16 and 0x14 in the same way.
    // The plain space sets no colour beforehand, yet the restore after it still runs, hence 0x1f
    // twice in a row.
    EXPECT_EQ(terminal.output_events(), (std::vector<std::string>{
                                            "attributes 0x12",
                                            "write ok",
                                            "attributes 0x1f",
                                            "write  ",
                                            "attributes 0x1f",
                                            "attributes 0x16",
                                            "write WARN:",
                                            "attributes 0x1f",
                                            "attributes 0x14",
                                            "write error:",
                                            "attributes 0x1f",
                                        }))
        << c.what;
    EXPECT_FALSE(terminal.wrong_stream) << c.what;
  }
}

TEST(WriteStyled, AFailedAttributeWriteRestoresTheColourAndStops) {
  FakeTerminal terminal;
  terminal.console = true;
  terminal.accepts_escape_sequences = false;
  terminal.attributes = 0x07;
  terminal.fail_writes = true;
  EXPECT_EQ(write_styled(report(), terminal).error(), kStorageFull);
  // Red over 0x07 is 0x04. The restore follows the failed write, and the second piece is never
  // attempted.
  EXPECT_EQ(terminal.output_events(),
            (std::vector<std::string>{"attributes 0x04", "write error:", "attributes 0x07"}));
}

// The attributes stay empty, so there would be nothing to restore; the text goes out in one plain
// write with no attribute change.
TEST(WriteStyled, ARefusingConsoleWithoutReadableAttributesGetsPlainText) {
  FakeTerminal terminal;
  terminal.console = true;
  terminal.accepts_escape_sequences = false;
  (void)write_styled(report(), terminal);
  EXPECT_EQ(terminal.output_events(), std::vector<std::string>{kPlain});
}

TEST(WriteStyled, ReportsAFailedWrite) {
  // False takes the plain-text path and true the escape-sequence path; both must hand back the
  // terminal's own error.
  for (bool console : {false, true}) {
    FakeTerminal terminal;
    terminal.console = console;
    terminal.fail_writes = true;
    EXPECT_EQ(write_styled(report(), terminal).error(), kStorageFull) << console;
  }
}

}  // namespace
}  // namespace velmora::cli
