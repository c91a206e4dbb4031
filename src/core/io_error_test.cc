// The failure values and their renderings; all three forms are plain values
// that render without asking the host anything.
#include "io_error.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace velmora {
namespace {

// The position in the list is the enum value, so a new kind needs its name at the matching place
// here. Deadlock, the 31st name, is checked against the enumerator of value 30.
TEST(KindNameTest, NamesEveryKindInDeclarationOrder) {
  const char* const names[] = {
      "NotFound",
      "PermissionDenied",
      "ConnectionRefused",
      "ConnectionReset",
      "HostUnreachable",
      "NetworkUnreachable",
      "ConnectionAborted",
      "NotConnected",
      "AddrInUse",
      "AddrNotAvailable",
      "NetworkDown",
      "BrokenPipe",
      "AlreadyExists",
      "WouldBlock",
      "NotADirectory",
      "IsADirectory",
      "DirectoryNotEmpty",
      "ReadOnlyFilesystem",
      "FilesystemLoop",
      "StaleNetworkFileHandle",
      "InvalidInput",
      "InvalidData",
      "TimedOut",
      "WriteZero",
      "StorageFull",
      "NotSeekable",
      "FilesystemQuotaExceeded",
      "FileTooLarge",
      "ResourceBusy",
      "ExecutableFileBusy",
      "Deadlock",
      "CrossesDevices",
      "TooManyLinks",
      "InvalidFilename",
      "ArgumentListTooLong",
      "Interrupted",
      "Unsupported",
      "UnexpectedEof",
      "OutOfMemory",
      "Other",
      "Uncategorized",
  };
  // With 41 names, this holds only while Uncategorized has the value 40, so a kind added after it
  // would escape the check. It is an ASSERT because a longer list would make the loop cast numbers
  // past Uncategorized.
  ASSERT_EQ(std::size(names), static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(kind_name(static_cast<IoErrorKind>(i)), names[i]) << i;
  }
}

// A bare kind reads back as no code and an empty message, though its rendering shows neither.
TEST(IoErrorTest, BareKindRendersAsTuple) {
  IoError error = IoError::from_kind(IoErrorKind::InvalidData);
  EXPECT_EQ(error.render(), "Kind(InvalidData)");
  EXPECT_EQ(error.kind(), IoErrorKind::InvalidData);
  EXPECT_EQ(error.os_code(), std::nullopt);
  EXPECT_EQ(error.message(), "");
}

TEST(IoErrorTest, KindWithMessageRendersAsStructWithQuotedMessage) {
  IoError error = IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer");
  EXPECT_EQ(error.render(),
            R"(Error { kind: WriteZero, message: "failed to write whole buffer" })");
  EXPECT_EQ(error.kind(), IoErrorKind::WriteZero);
  EXPECT_EQ(error.os_code(), std::nullopt);

  // The input ends in a real newline, while the raw string expects a backslash and an n, so the
  // message must be escaped as well as quoted.
  EXPECT_EQ(IoError::with_message(IoErrorKind::Other, "a \"b\"\n").render(),
            R"(Error { kind: Other, message: "a \"b\"\n" })");
  // An empty message keeps the struct form and does not collapse to Kind(Other).
  EXPECT_EQ(IoError::with_message(IoErrorKind::Other, "").render(),
            R"(Error { kind: Other, message: "" })");
}

// The kind and the description are the ones the host gave when the call
// failed; rendering neither looks the code up again nor classifies it.
TEST(IoErrorTest, OsErrorRendersCodeKindAndDescriptionItWasGiven) {
  struct Case {
    std::int32_t code;
    IoErrorKind kind;
    const char* description;
    const char* rendering;
  };
  // Codes 2 and 3 share a kind but keep their own descriptions. The last row takes the lowest
  // 32-bit code, whose magnitude does not fit in an int32_t, so rendering it by negating in that
  // type would overflow.
  const Case cases[] = {
      {2, IoErrorKind::NotFound, "No such file or directory",
       R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })"},
      {3, IoErrorKind::NotFound, "Path not found.",
       R"(Os { code: 3, kind: NotFound, message: "Path not found." })"},
      {5, IoErrorKind::Uncategorized, "say \"no\"\t",
       R"(Os { code: 5, kind: Uncategorized, message: "say \"no\"\t" })"},
      {-1, IoErrorKind::Uncategorized, "", R"(Os { code: -1, kind: Uncategorized, message: "" })"},
      {std::numeric_limits<std::int32_t>::min(), IoErrorKind::Other, "x",
       R"(Os { code: -2147483648, kind: Other, message: "x" })"},
  };
  // The failure output carries the code where a mismatch would not show which row it came from.
  for (const Case& c : cases) {
    IoError error = IoError::from_os(c.code, c.kind, c.description);
    EXPECT_EQ(error.render(), c.rendering) << c.code;
    EXPECT_EQ(error.kind(), c.kind) << c.code;
    EXPECT_EQ(error.os_code(), c.code);
    EXPECT_EQ(error.message(), c.description);
  }
}

TEST(IoErrorTest, EqualityComparesFormsAndTexts) {
  // A separate string with the same characters, so the equality below cannot come from comparing
  // addresses.
  std::string copy = "failed to write whole buffer";
  EXPECT_EQ(IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer"),
            IoError::with_message(IoErrorKind::WriteZero, copy));
  EXPECT_FALSE(IoError::from_kind(IoErrorKind::WriteZero) ==
               IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer"));
  // Both sides have the kind Other, no code and an empty message(), so only the form tells them
  // apart.
  EXPECT_FALSE(IoError::with_message(IoErrorKind::Other, "") ==
               IoError::from_kind(IoErrorKind::Other));
  IoError not_found = IoError::from_os(2, IoErrorKind::NotFound, "No such file or directory");
  EXPECT_EQ(not_found, IoError::from_os(2, IoErrorKind::NotFound, "No such file or directory"));
  // From here each comparison changes one thing: the description, then the code, then the form
  // with kind and text kept.
  EXPECT_FALSE(not_found == IoError::from_os(2, IoErrorKind::NotFound, "File not found."));
  EXPECT_FALSE(not_found ==
               IoError::from_os(3, IoErrorKind::NotFound, "No such file or directory"));
  EXPECT_FALSE(not_found ==
               IoError::with_message(IoErrorKind::NotFound, "No such file or directory"));
}

}  // namespace
}  // namespace velmora
