// SHA-1 (FIPS 180-4, section 6.1) over a whole buffer at once: ROMs are at
// most a few kilobytes, so there is no streaming interface to keep.
#include "sha1.h"

#include <bit>
#include <cstddef>

namespace velmora::known_games {
namespace {

// Hashes a buffer in 64-byte blocks. The whole blocks are read straight from the input; what is
// left is copied into a padded tail of one or two blocks, and both go through State::add_block in
// order, since each block mixes into the sums the earlier ones left. The five words are then
// written out as 20 bytes, high byte first, and sha1_hex spells those as text.
constexpr std::size_t BLOCK_SIZE = 64;

struct State {
  std::array<std::uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

  // Reads exactly 64 bytes from block, so the caller pads short data first. Sums wrap modulo 2^32,
  // as the algorithm wants.
  void add_block(const std::uint8_t* block) {
    std::array<std::uint32_t, 80> w;
    for (std::size_t t = 0; t < 16; ++t)
      w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
             std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
    for (std::size_t t = 16; t < 80; ++t)
      w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (std::size_t t = 0; t < 80; ++t) {
      std::uint32_t f, k;
      if (t < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (t < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      // Computed before the shuffle below, which overwrites e and then a.
      std::uint32_t temp = std::rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = temp;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
};

}  // namespace

Sha1Digest sha1(std::span<const std::uint8_t> bytes) {
  State state;
  std::size_t whole = bytes.size() - bytes.size() % BLOCK_SIZE;
  for (std::size_t at = 0; at < whole; at += BLOCK_SIZE) state.add_block(bytes.data() + at);

  // The tail, the 0x80 byte, zeros and the length in bits fill one or two
  // last blocks.
  std::array<std::uint8_t, 2 * BLOCK_SIZE> tail{};
  std::size_t rest = bytes.size() - whole;
  for (std::size_t i = 0; i < rest; ++i) tail[i] = bytes[whole + i];
  tail[rest] = 0x80;
  // The 9 are the 0x80 byte and the 8 length bytes: 55 left over make 64 and fit one block, 56
  // make 65 and need two.
  std::size_t tail_size = rest + 9 <= BLOCK_SIZE ? BLOCK_SIZE : 2 * BLOCK_SIZE;
  std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
  for (std::size_t i = 0; i < 8; ++i)
    tail[tail_size - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (std::size_t at = 0; at < tail_size; at += BLOCK_SIZE) state.add_block(tail.data() + at);

  Sha1Digest digest;
  // Byte 5, for example, is h[1] shifted right by 16: the second byte of the second word.
  for (std::size_t i = 0; i < 20; ++i)
    digest[i] = static_cast<std::uint8_t>(state.h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::string sha1_hex(std::span<const std::uint8_t> bytes) {
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  text.reserve(40);
  for (std::uint8_t byte : sha1(bytes)) {
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 0xF];
  }
  return text;
}

}  // namespace velmora::known_games
