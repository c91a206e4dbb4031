/*
 * Pins down the text that each form of IoError renders to, along with its accessors and equality.
 * Expected strings are spelled out by hand, except for the operating system's description, which
 * is fetched through os::describe_error and quote_text because its wording depends on the host.
 * The tests share no state and can run in any order.
 */
#include "io_error.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include "os.h"
#include "quote_text.h"

namespace velmora {
namespace {

TEST(KindNameTest, NamesEveryKindInDeclarationOrder) {
  // Kept as a second, handwritten copy of the enum's order, so that moving or inserting a kind in
  // only one of the two places shows up here.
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
  // Uncategorized is the last enumerator, with value 40, so 41 names are due. The assertion ends
  // the test on a mismatch, before the loop pairs names with the wrong kinds.
  ASSERT_EQ(std::size(names), static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(kind_name(static_cast<IoErrorKind>(i)), names[i]) << i;
  }
}

TEST(IoErrorTest, BareKindRendersAsTuple) {
  IoError error = IoError::from_kind(IoErrorKind::InvalidData);
  EXPECT_EQ(error.render(), "Kind(InvalidData)");
  EXPECT_EQ(error.kind(), IoErrorKind::InvalidData);
  EXPECT_EQ(error.os_code(), std::nullopt);
  EXPECT_EQ(error.message(), nullptr);
}

TEST(IoErrorTest, KindWithMessageRendersAsStructWithQuotedMessage) {
  IoError error = IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer");
  EXPECT_EQ(error.render(),
            R"(Error { kind: WriteZero, message: "failed to write whole buffer" })");
  EXPECT_EQ(error.kind(), IoErrorKind::WriteZero);
  EXPECT_EQ(error.os_code(), std::nullopt);

  // The input holds real quotes and a real newline; the raw string expects each as a backslash
  // followed by a character.
  EXPECT_EQ(IoError::with_message(IoErrorKind::Other, "a \"b\"\n").render(),
            R"(Error { kind: Other, message: "a \"b\"\n" })");
}

// Code 2 is "file not found" both as an errno value and as a Windows error
// code; the description is the host's own.
TEST(IoErrorTest, OsErrorRendersCodeKindAndHostDescription) {
  IoError error = IoError::from_os(2);
  EXPECT_EQ(error.kind(), IoErrorKind::NotFound);
  EXPECT_EQ(error.os_code(), 2);
  std::string expected = "Os { code: 2, kind: NotFound, message: ";
  expected += quote_text(os::describe_error(2));
  expected += " }";
  EXPECT_EQ(error.render(), expected);
}

TEST(IoErrorTest, NegativeOsCodesKeepTheirSign) {
  // The minimum has no positive counterpart in 32 bits, so code that negated the number before
  // printing it would overflow.
  for (std::int32_t code : {-1, std::numeric_limits<std::int32_t>::min()}) {
    IoError error = IoError::from_os(code);
    std::string expected = "Os { code: ";
    expected += std::to_string(code);
    expected += ", kind: Uncategorized, message: ";
    expected += quote_text(os::describe_error(code));
    expected += " }";
    EXPECT_EQ(error.render(), expected);
  }
  // Checks the digits against a literal, independently of std::to_string: 11 characters of prefix,
  // 11 of number and the comma make 23.
  EXPECT_EQ(IoError::from_os(std::numeric_limits<std::int32_t>::min()).render().substr(0, 23),
            "Os { code: -2147483648,");
}

TEST(IoErrorTest, EqualityComparesFormsAndMessageTexts) {
  // A separate buffer, so the two messages are equal in text but not in address.
  std::string copy = "failed to write whole buffer";
  EXPECT_EQ(IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer"),
            IoError::with_message(IoErrorKind::WriteZero, copy.c_str()));
  EXPECT_FALSE(IoError::from_kind(IoErrorKind::WriteZero) ==
               IoError::with_message(IoErrorKind::WriteZero, "failed to write whole buffer"));
  // Both report NotFound from kind(), yet equality compares the stored code, which only the first
  // has.
  EXPECT_FALSE(IoError::from_os(2) == IoError::from_kind(IoErrorKind::NotFound));
  EXPECT_EQ(IoError::from_os(2), IoError::from_os(2));
}

}  // namespace
}  // namespace velmora
