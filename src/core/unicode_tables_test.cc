// The character tables behind quoting, at the edges of their ranges, where a
// table built wrongly from the Unicode Character Database goes wrong first.
#include "unicode_tables.h"

#include <gtest/gtest.h>

#include <utility>

namespace velmora {
namespace {

// The edges of the ranges that UnicodeData.txt gives as First/Last pairs and
// of the large unassigned stretches, where a table built line by line or off
// by one goes wrong.
TEST(NeedsUnicodeEscapeTest, RangeEdges) {
  const std::pair<char32_t, bool> cases[] = {
      {0x0000, true},   {0x001F, true},  {0x0020, true},   {0x0021, false},  {0x007E, false},
      {0x007F, true},   {0x009F, true},  {0x00A0, true},   {0x00A1, false},  {0x3400, false},
      {0x4DBF, false},  {0x4E00, false}, {0x9FFF, false},  {0xAC00, false},  {0xAC01, false},
      {0xC000, false},  {0xD7A3, false}, {0xD7A4, true},   {0xD800, true},   {0xDBFF, true},
      {0xDC00, true},   {0xDFFF, true},  {0xE000, true},   {0xF8FF, true},   {0xF900, false},
      {0xFFFD, false},  {0xFFFE, true},  {0x20000, false}, {0x20001, false}, {0x25000, false},
      {0x2A6DF, false}, {0x2A6E0, true}, {0x323AF, false}, {0x323B0, true},  {0xE0001, true},
      {0xE0100, true},  {0xF0000, true}, {0xFFFFD, true},  {0x10FFFF, true},
  };
  for (auto [code_point, escaped] : cases) {
    EXPECT_EQ(needs_unicode_escape(code_point), escaped)
        << std::hex << static_cast<unsigned>(code_point);
  }
}

}  // namespace
}  // namespace velmora
