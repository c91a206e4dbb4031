// Kind names and the rendering of IoError. (Placeholder.)
#include "io_error.h"

#include "os.h"

namespace velmora {

std::string_view kind_name(IoErrorKind) { return "Uncategorized"; }

IoErrorKind IoError::kind() const { return code_ ? os::classify_error(*code_) : kind_; }

std::optional<std::int32_t> IoError::os_code() const { return code_; }

std::string IoError::render() const { return "Kind(" + std::string(kind_name(kind())) + ")"; }

}  // namespace velmora
