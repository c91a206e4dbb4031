// Kind names and the text an IoError shows in the failure line.
#include "io_error.h"

#include <array>
#include <cstddef>
#include <string>

#include "quote_text.h"

namespace velmora {
namespace {

// In declaration order, so that a kind's number indexes its name.
constexpr std::array<std::string_view, 41> kKindNames = {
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
// Uncategorized is number 40, so the table needs 41 names. A kind inserted before it fails here
// until the array's size is raised as well; the order of the names is not checked.
static_assert(kKindNames.size() == static_cast<std::size_t>(IoErrorKind::Uncategorized) + 1);

}  // namespace

// The index has no range check, so the kind must be a declared one: InvalidData, number 21, picks
// the 22nd name. The view refers to a string literal and never dangles.
std::string_view kind_name(IoErrorKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The form alone picks the layout, so an Os error with an empty description still shows its
// message field.
std::string IoError::render() const {
  std::string out;
  if (form_ == Form::Os) {
    out += "Os { code: ";
    out += std::to_string(code_);
    out += ", kind: ";
    out += kind_name(kind_);
    out += ", message: ";
    // The quotation marks come from quote_text; the pieces around it add none.
    out += quote_text(message_);
    out += " }";
  } else if (form_ == Form::Message) {
    out += "Error { kind: ";
    out += kind_name(kind_);
    out += ", message: ";
    out += quote_text(message_);
    out += " }";
  } else {
    // Form::Kind is what remains; its code is 0 and its message empty, so neither is shown.
    out += "Kind(";
    out += kind_name(kind_);
    out += ')';
  }
  return out;
}

}  // namespace velmora
