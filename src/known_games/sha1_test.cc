// SHA-1 against the FIPS 180 examples and the lengths where the padding
// changes shape (55, 56 and 64 bytes: one or two last blocks).
#include "sha1.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmora::known_games {
namespace {

// Checks the hash from both ends: whole digests as hexadecimal text through this helper, and
// single bytes of the raw array. The helper views the characters as bytes without copying them,
// and the view is used up before the call returns. The inputs run from empty to a million bytes,
// so both the padding and long runs of blocks are covered.
std::string hex_of(std::string_view text) {
  return sha1_hex(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(Sha1, FipsExamplesAndPaddingEdges) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "a49b2446a02c645bf419f995b67091253a04a259"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
  };
  // A failure names the input by its size, as the longest would flood the log.
  for (const Case& c : cases) EXPECT_EQ(hex_of(c.input), c.digest) << c.input.size() << " bytes";
}

// Checks the first and last bytes against the ends of the "abc" digest, a9 and 9d.
TEST(Sha1, DigestBytesAreTheHexInOrder) {
  const std::vector<std::uint8_t> abc{'a', 'b', 'c'};
  Sha1Digest digest = sha1(abc);
  EXPECT_EQ(digest[0], 0xa9);
  EXPECT_EQ(digest[19], 0x9d);
}

}  // namespace
}  // namespace velmora::known_games
