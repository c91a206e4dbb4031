// The ROM compressor: a greedy LZ77 parse into the stream format the
// calculator reads. At each position the longest match (the oldest of equal
// length, found by src/core/match_finder.h) becomes a back-reference when its three
// bytes are fewer than the literal bytes it replaces.
#include "compress.h"

#include <algorithm>

#include "match_finder.h"

namespace velmora {
namespace {

using Span = std::span<const std::uint8_t>;

// What the bytes would cost as literals: 0xFF needs two.
std::size_t literal_cost(Span bytes) {
  return bytes.size() +
         static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), ESCAPE_BYTE));
}

void append_literal(std::vector<std::uint8_t>& out, std::uint8_t byte) {
  out.push_back(byte);
  if (byte == ESCAPE_BYTE) out.push_back(0x00);
}

// Length in the low six bits, the distance field's top two bits above them.
void append_reference(std::vector<std::uint8_t>& out, std::size_t length, std::size_t distance) {
  out.push_back(ESCAPE_BYTE);
  out.push_back(static_cast<std::uint8_t>(length | (distance >> 8) << 6));
  out.push_back(static_cast<std::uint8_t>(distance));
}

}  // namespace

std::vector<std::uint8_t> compress_rom(Span rom) {
  return with_match_finder(rom, [rom](auto& finder) {
    std::vector<std::uint8_t> out;
    // No token is longer than the literals it stands for.
    out.reserve(2 * rom.size());
    for (std::size_t p = 0; p < rom.size();) {
      const Match match = finder.longest(p);
      const std::size_t length = std::min(match.length, MAX_MATCH_LENGTH);
      // A reference is three bytes: worth it only for what costs four or more.
      if (length >= 4 || (length > 0 && literal_cost(rom.subspan(p, length)) >= 4)) {
        append_reference(out, length, p - match.source - 1);
        p += length;
      } else {
        append_literal(out, rom[p]);
        ++p;
      }
    }
    return out;
  });
}

}  // namespace velmora
