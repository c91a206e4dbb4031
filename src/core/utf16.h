// UTF-16, the text of Windows's system calls, to and from the tool's UTF-8.
// Nothing of Windows itself: the conversion is tested on every host.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-16 as Windows hands it out, which may hold unpaired surrogates: each of
// those becomes its own three-byte form, so nothing is lost, and the result
// is invalid UTF-8 exactly when the input was invalid UTF-16.
std::string utf16_to_utf8(std::u16string_view text);

// The inverse of utf16_to_utf8: UTF-8, where the three-byte form of a
// surrogate stands for that lone unit again. Any other invalid sequence
// becomes U+FFFD as in lossy_utf8; the command line only lets valid text
// through to the system.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace velmora
