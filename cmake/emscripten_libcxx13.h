// Forced into every file of the web build: the few C++20 library pieces that
// the libc++ of Debian's emscripten (version 13) lacks and the compressor
// uses, written over the older algorithms. A newer libc++ has them itself,
// and then this adds nothing.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <algorithm>
#include <iterator>
#include <memory>

namespace std {

template <typename T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}

namespace ranges {

template <typename Range, typename Value>
auto lower_bound(Range&& range, const Value& value) {
  return std::lower_bound(std::begin(range), std::end(range), value);
}

template <typename Range, typename Value>
auto count(Range&& range, const Value& value) {
  return std::count(std::begin(range), std::end(range), value);
}

}  // namespace ranges
}  // namespace std
#endif
