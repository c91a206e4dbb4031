// The way out for a broken invariant of the tool itself: a diagnostic on
// standard error and exit status 101. No input reaches it.
#pragma once

#include <string_view>

namespace velmora {

inline constexpr int INTERNAL_FAULT_STATUS = 101;

[[noreturn]] void internal_fault(std::string_view what);

}  // namespace velmora
