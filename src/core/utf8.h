// UTF-8 checks and decoding shared by quoting, suggestions, the argument walk
// and the conversion to and from UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

bool is_valid_utf8(std::string_view bytes);

// The bytes with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The code points of the lossy decoding.
std::u32string decode_utf8(std::string_view bytes);

// The same, but the three-byte form of a surrogate (which append_utf8
// writes) decodes to that surrogate instead of to U+FFFD: the way back for
// text that came from UTF-16 with unpaired surrogates.
std::u32string decode_utf8_with_surrogates(std::string_view bytes);

// Appends the UTF-8 encoding of a code point. A surrogate gets its three-byte
// form (not valid UTF-8); a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace velmora
