// The double-quoted, backslash-escaped form in which failure lines and usage
// reports show texts.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// "text" with quotes, backslashes, control and invisible characters escaped.
// The input is UTF-8; invalid sequences are quoted as U+FFFD.
std::string quote_text(std::string_view text);

}  // namespace velmora
