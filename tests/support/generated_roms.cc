// The generated inputs, each from its own fixed seed, so that every run sees
// the same bytes.
#include "generated_roms.h"

#include <random>

namespace velmora::testing_support {
namespace {

// Builds the compressor's inputs; near_equal counts instead of drawing random numbers. The
// standard fixes mt19937's output, and the bytes are taken from it by plain arithmetic, without a
// distribution, whose results may differ between libraries.
constexpr std::size_t kSize = 4096;

}  // namespace

// The period is both seed and divisor, so it must be at least 1.
Bytes periodic(std::size_t period) {
  std::mt19937 gen(static_cast<std::uint32_t>(period));
  Bytes pattern(period);
  for (auto& b : pattern) b = static_cast<std::uint8_t>(gen());
  Bytes out(kSize);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = pattern[i % period];
  return out;
}

Bytes random_rom() {
  std::mt19937 gen(1);
  Bytes out(kSize);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

Bytes escape_heavy() {
  std::mt19937 gen(2);
  Bytes out(kSize);
  for (auto& b : out) b = gen() % 4 != 0 ? 0xFF : static_cast<std::uint8_t>(gen() % 4);
  return out;
}

Bytes small_alphabet() {
  std::mt19937 gen(3);
  Bytes out(kSize);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen() % 4);
  return out;
}

Bytes rare_after_runs() {
  std::mt19937 gen(4);
  Bytes out;
  while (out.size() < kSize) {
    out.insert(out.end(), 1 + gen() % 6, 0xFF);
    // % 255 gives 0 to 254, so this byte is never 0xFF and ends the run.
    out.push_back(static_cast<std::uint8_t>(gen() % 255));
  }
  out.resize(kSize);
  return out;
}

Bytes near_equal() {
  Bytes out;
  for (unsigned i = 0; out.size() < kSize; ++i) {
    out.insert(out.end(), {0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    out.push_back(static_cast<std::uint8_t>(i % 97));
  }
  // The last 7-byte round can overshoot: 586 rounds make 4102 bytes, cut here to 4096.
  out.resize(kSize);
  return out;
}

}  // namespace velmora::testing_support
