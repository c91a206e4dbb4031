// The compressor's stream, byte for byte: known streams, the edge cases of the
// match choice, round trips through the reader, and agreement with the
// exhaustive search on inputs chosen to stress the fast one.
#include "compress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decompress.h"
#include "fixtures.h"
#include "reference_compressor.h"

namespace velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::compress_rom_exhaustive;
using testing_support::decompress_rom;

Bytes repeat(const Bytes& pattern, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes random_bytes(std::size_t n, std::uint32_t seed, std::uint8_t alphabet = 0) {
  std::mt19937 gen(seed);
  Bytes out(n);
  for (auto& b : out) {
    const std::uint32_t v = gen();
    b = static_cast<std::uint8_t>(alphabet == 0 ? v : v % alphabet);
  }
  return out;
}

// Random over the `alphabet` values counting down from 0xFF.
Bytes random_high_bytes(std::size_t n, std::uint32_t seed, std::uint8_t alphabet) {
  Bytes out = random_bytes(n, seed, alphabet);
  for (auto& b : out) b = static_cast<std::uint8_t>(0xFF - b);
  return out;
}

// Mostly 0xFF, with a sprinkling of other bytes.
Bytes escape_heavy(std::size_t n, std::uint32_t seed, unsigned percent_ff) {
  std::mt19937 gen(seed);
  Bytes out(n);
  for (auto& b : out) b = gen() % 100 < percent_ff ? 0xFF : static_cast<std::uint8_t>(gen() % 4);
  return out;
}

struct StreamCase {
  std::string what;
  Bytes rom;
  Bytes stream;
};

TEST(CompressRom, KnownStreams) {
  const std::vector<StreamCase> cases = {
      {"empty ROM", {}, {}},
      {"single 0xFF", {0xFF}, {0xFF, 0x00}},
      {"single byte", {0x41}, {0x41}},
      {"ABCD1ABCD2ABCD3: tie goes to the oldest",
       {0x41, 0x42, 0x43, 0x44, 0x31, 0x41, 0x42, 0x43, 0x44, 0x32, 0x41, 0x42, 0x43, 0x44, 0x33},
       {0x41, 0x42, 0x43, 0x44, 0x31, 0xFF, 0x04, 0x04, 0x32, 0xFF, 0x04, 0x09, 0x33}},
      {"overlapping source", {0x61, 0x61, 0x61, 0x61, 0x61, 0x61}, {0x61, 0xFF, 0x05, 0x00}},
      {"escaped literals and a 2-byte 0xFF match",
       {0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x01},
       {0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x02, 0x02, 0x01}},
      {"3-byte match without 0xFF refused",
       {0x41, 0x42, 0x43, 0x58, 0x41, 0x42, 0x43},
       {0x41, 0x42, 0x43, 0x58, 0x41, 0x42, 0x43}},
      {"3-byte match with one 0xFF taken",
       {0xFF, 0x41, 0x42, 0xFF, 0x41, 0x42},
       {0xFF, 0x00, 0x41, 0x42, 0xFF, 0x03, 0x02}},
      {"74-byte match cut to 63, then an 11-byte tie",
       repeat({0x61, 0x62}, 38),
       {0x61, 0x62, 0xFF, 0x3F, 0x01, 0xFF, 0x0B, 0x3F}},
      {"four 0xFF", {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0xFF, 0x03, 0x00}},
      {"first byte 0xFF is a literal even when repeated",
       {0xFF, 0xFF, 0xFF},
       {0xFF, 0x00, 0xFF, 0x02, 0x00}},
  };
  for (const StreamCase& c : cases) EXPECT_EQ(compress_rom(c.rom), c.stream) << c.what;
}

TEST(CompressRom, RunsBecomeOneLiteralAndOneReference) {
  for (std::size_t k = 4; k <= 64; ++k) {
    for (bool followed : {false, true}) {
      Bytes rom(k, 0x61);
      if (followed) rom.push_back(0x62);
      Bytes expected =
          k == 4 ? Bytes(4, 0x61) : Bytes{0x61, 0xFF, static_cast<std::uint8_t>(k - 1), 0x00};
      if (followed) expected.push_back(0x62);
      EXPECT_EQ(compress_rom(rom), expected) << "run of " << k << (followed ? " then 0x62" : "");
    }
  }
}

TEST(CompressRom, WindowReachesExactly1024BytesBack) {
  const Bytes word{0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
  const Bytes filler = random_bytes(2000, 7, 0);  // no 0x10..0x15 runs to confuse things
  auto rom_with_gap = [&](std::size_t back) {
    Bytes between(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(back - word.size()));
    return concat({word, between, word});
  };
  // The copy starts 1024 bytes back: D = 1023, written FF C6 FF.
  const Bytes found = compress_rom(rom_with_gap(1024));
  ASSERT_GE(found.size(), 3u);
  EXPECT_EQ(Bytes(found.end() - 3, found.end()), (Bytes{0xFF, 0xC6, 0xFF}));
  // 1025 bytes back is outside the window: the word stays literal.
  const Bytes missed = compress_rom(rom_with_gap(1025));
  EXPECT_EQ(Bytes(missed.end() - 6, missed.end()), word);
}

TEST(CompressRom, NearerLongerMatchBeatsFartherShorterOneAfterTheCut) {
  const Bytes text = random_bytes(100, 3, 200);  // bytes below 200: no 0xFF
  Bytes farther(text.begin(), text.begin() + 70);
  farther.push_back(0xF0);
  const Bytes head = concat({farther, {0xF1}, text, {0xF2}});
  // Both earlier copies are cut to 63; the nearer one (100 long, D = 100) is
  // referred to, and the next search, 63 bytes on, takes its remaining 37.
  Bytes expected = compress_rom(head);
  expected.insert(expected.end(), {0xFF, 0x3F, 0x64, 0xFF, 0x25, 0x64});
  EXPECT_EQ(compress_rom(concat({head, text})), expected);
}

TEST(CompressRom, MatchIsCutByTheEndOfTheInput) {
  // "abcdefg" then "abcde": the last match can only be 5 long.
  const Bytes rom{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x61, 0x62, 0x63, 0x64, 0x65};
  EXPECT_EQ(compress_rom(rom), (Bytes{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0xFF, 0x05, 0x06}));
}

// Inputs that stress the match search: each is compressed by both searches.
std::vector<std::pair<std::string, Bytes>> differential_inputs() {
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    inputs.emplace_back("random " + std::to_string(seed), random_bytes(4096, seed));
    inputs.emplace_back("random over 2 bytes " + std::to_string(seed),
                        random_bytes(1 + seed * 200, seed, 2));
    inputs.emplace_back("random over 5 bytes " + std::to_string(seed), random_bytes(4096, seed, 5));
    inputs.emplace_back("random over 3 or 4 bytes " + std::to_string(seed),
                        random_bytes(4096, seed, 3 + seed % 2));
    // Runs with a byte from a wide range after each: the rare byte is what
    // tells candidates apart.
    const Bytes rare = random_bytes(1000, seed);
    Bytes runs;
    for (std::size_t i = 0; runs.size() < 4096; ++i) {
      runs.insert(runs.end(), 1 + (i + seed) % 7, seed % 2 == 0 ? 0xFF : 0x41);
      runs.push_back(rare[i]);
    }
    inputs.emplace_back("runs with a rare byte after " + std::to_string(seed), runs);
    inputs.emplace_back("0xFF-heavy " + std::to_string(seed),
                        escape_heavy(4096, seed, 50 + 2 * seed));
  }
  for (std::size_t k = 1; k <= 70; ++k) {
    inputs.emplace_back("run " + std::to_string(k), Bytes(k, 0x61));
    inputs.emplace_back("0xFF run " + std::to_string(k), Bytes(k, 0xFF));
    inputs.emplace_back("run " + std::to_string(k) + " in text",
                        concat({random_bytes(50, 1), Bytes(k, 0x61), random_bytes(50, 2)}));
    // A pattern of period k, long enough to repeat many times; once alone,
    // once followed by a break and a shorter repeat.
    const Bytes pattern = random_bytes(k, static_cast<std::uint32_t>(k));
    inputs.emplace_back("period " + std::to_string(k), repeat(pattern, 4096 / k));
    inputs.emplace_back("period " + std::to_string(k) + " broken",
                        concat({repeat(pattern, 1500 / k + 1), {0x00}, repeat(pattern, 30)}));
  }
  // Periods about the window's size: the one copy worth a reference is at
  // the window's edge or just past it; over three byte values, 0xFF among
  // them, many shorter matches compete with it.
  for (std::size_t k : {1023u, 1024u, 1025u}) {
    for (std::uint8_t alphabet : {0, 3}) {
      const auto seed = static_cast<std::uint32_t>(k);
      Bytes rom =
          repeat(alphabet == 0 ? random_bytes(k, seed) : random_high_bytes(k, seed, alphabet), 5);
      rom.resize(4096);
      inputs.emplace_back("period " + std::to_string(k) + " over " + std::to_string(alphabet), rom);
    }
  }
  // Every short length, over two values with 0xFF and over three without,
  // where matches meet the end of the input.
  for (std::size_t n = 0; n <= 40; ++n) {
    inputs.emplace_back("length " + std::to_string(n) + " over FE FF",
                        random_high_bytes(n, static_cast<std::uint32_t>(n), 2));
    inputs.emplace_back("length " + std::to_string(n) + " over three",
                        random_bytes(n, static_cast<std::uint32_t>(n), 3));
  }
  for (std::size_t back : {1023u, 1024u, 1025u, 1026u}) {
    const Bytes word = random_bytes(20, 11);
    inputs.emplace_back("copy " + std::to_string(back) + " back",
                        concat({word, random_bytes(back - word.size(), 12), word}));
    inputs.emplace_back("run copy " + std::to_string(back) + " back",
                        concat({Bytes(80, 0x33), random_bytes(back - 80, 13), Bytes(90, 0x33)}));
  }
  // Many equally long matches at different distances: the same prefix with
  // a different continuation each time, then runs of falling lengths.
  {
    Bytes ties;
    for (unsigned i = 0; ties.size() < 4096; ++i) {
      ties.insert(ties.end(), {0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
      ties.push_back(static_cast<std::uint8_t>(i % 97));
    }
    inputs.emplace_back("many equal ties", ties);
    Bytes falling;
    for (std::size_t len = 90; len > 0 && falling.size() < 4000; --len) {
      falling.insert(falling.end(), len, 0x61);
      falling.push_back(static_cast<std::uint8_t>(len));
    }
    inputs.emplace_back("runs of falling lengths", falling);
    Bytes rising;
    for (std::size_t len = 1; rising.size() < 4000; ++len) {
      rising.insert(rising.end(), len, 0xFF);
      rising.push_back(0x00);
    }
    inputs.emplace_back("0xFF runs of rising lengths", rising);
  }
  // The real programs, and each of at most 4096 bytes again with bytes set
  // to 0xFF and stretches copied within it: new escapes and new repeats.
  std::mt19937 gen(99);
  for (auto& rom : testing_support::shared_roms()) {
    inputs.emplace_back(rom.name, rom.bytes);
    if (rom.bytes.empty() || rom.bytes.size() > 4096) continue;
    Bytes mutated = rom.bytes;
    for (int m = 0; m < 16; ++m) {
      const std::size_t at = gen() % mutated.size();
      const std::size_t from = gen() % mutated.size();
      const std::size_t length =
          std::min<std::size_t>({gen() % 80, mutated.size() - at, mutated.size() - from});
      const Bytes stretch(mutated.begin() + static_cast<std::ptrdiff_t>(from),
                          mutated.begin() + static_cast<std::ptrdiff_t>(from + length));
      std::copy(stretch.begin(), stretch.end(), mutated.begin() + static_cast<std::ptrdiff_t>(at));
      mutated[at] = 0xFF;
    }
    inputs.emplace_back(rom.name + " mutated", mutated);
  }
  return inputs;
}

TEST(CompressRom, AgreesWithTheExhaustiveSearch) {
  for (const auto& [name, rom] : differential_inputs()) {
    const Bytes expected = compress_rom_exhaustive(rom);
    EXPECT_EQ(compress_rom(rom), expected) << name;
  }
}

TEST(CompressRom, StreamDecodesToTheRomAndIsAtMostTwiceAsLong) {
  for (const auto& [name, rom] : differential_inputs()) {
    const Bytes stream = compress_rom(rom);
    EXPECT_LE(stream.size(), 2 * rom.size()) << name;
    EXPECT_EQ(decompress_rom(stream), rom) << name;
  }
  EXPECT_EQ(compress_rom(Bytes(4096, 0xFF)).size(), 2 + 65 * 3u);
  const Bytes worst = concat({{0xFF}, random_bytes(4095, 5)});
  EXPECT_LE(compress_rom(worst).size(), 8192u);
}

TEST(CompressRom, RealProgramsRoundTrip) {
  const auto roms = testing_support::shared_roms();
  if (roms.empty()) {
    GTEST_SKIP() << "no real programs in " << testing_support::shared_roms_folder().string();
  }
  for (const auto& rom : roms) {
    EXPECT_EQ(decompress_rom(compress_rom(rom.bytes)), rom.bytes) << rom.name;
  }
}

TEST(DecompressRom, RefusesMalformedStreams) {
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"ends after the escape byte", {0x41, 0xFF}},
      {"ends inside a back-reference", {0x41, 0xFF, 0x02}},
      {"reaches before the start", {0x41, 0xFF, 0x02, 0x01}},
      {"length 0", {0x41, 0x42, 0xFF, 0x40, 0x00}},
      {"length 1", {0x41, 0x42, 0xFF, 0x01, 0x00}},
  };
  for (const auto& [name, stream] : cases) EXPECT_EQ(decompress_rom(stream), std::nullopt) << name;
  EXPECT_EQ(decompress_rom(Bytes{0x61, 0xFF, 0x05, 0x00}), Bytes(6, 0x61));
}

}  // namespace
}  // namespace velmora
