// Fuzzes the first-screen interpreter: any bytes as a ROM, run with the
// quirks its first byte's bits name and with the guessed profile, run to a
// stop with no undefined read or write (the sanitizers watch), a picture of
// one of the two resolutions with one pixel per place, each 0 or 1, facts
// that fit the stop, and the same result on a second run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "first_screen.h"
#include "fuzz_check.h"

namespace {

using velmora::first_screen::FirstScreen, velmora::first_screen::Stop;
namespace fuzz = velmora::fuzz;

void check(const FirstScreen& screen, const FirstScreen& again) {
  fuzz::require(
      (screen.width == 64 && screen.height == 32) || (screen.width == 128 && screen.height == 64),
      "a resolution of neither CHIP-8 nor SUPER-CHIP");
  fuzz::require(screen.pixels.size() == static_cast<std::size_t>(screen.width * screen.height),
                "not one pixel per place");
  fuzz::require(std::ranges::all_of(screen.pixels, [](std::uint8_t pixel) { return pixel <= 1; }),
                "a pixel neither lit nor dark");
  fuzz::require(
      screen.facts.unknown_instruction_at.has_value() == (screen.stop == Stop::unknown_instruction),
      "an unknown instruction without the stop at it, or the other way round");
  fuzz::require(!screen.facts.unknown_instruction_at || *screen.facts.unknown_instruction_at < 4096,
                "an unknown instruction outside memory");
  fuzz::require(screen.facts.outside_memory == (screen.stop == Stop::outside_memory),
                "an access outside memory without the stop at it, or the other way round");
  fuzz::require(
      again.pixels == screen.pixels && again.facts == screen.facts && again.stop == screen.stop,
      "another picture from the same ROM");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace first_screen = velmora::first_screen;
  const std::span<const std::uint8_t> rom(data, size);
  const first_screen::Quirks quirks = first_screen::quirks_of_bits(size > 0 ? data[0] : 0u);
  check(first_screen::first_screen(rom, quirks), first_screen::first_screen(rom, quirks));
  const FirstScreen guessed = first_screen::guessed_first_screen(rom);
  fuzz::require(!guessed.guessed_platform.empty(), "a guess that names no platform");
  check(guessed, first_screen::guessed_first_screen(rom));
  return 0;
}
