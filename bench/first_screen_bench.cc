// Times the first screen of every real ROM (../shared/roms, all sizes), the
// picture the web page draws beside each converted row; its counter per_rom
// is the time per ROM.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "first_screen.h"
#include "real_roms.h"

namespace {

void first_screens_of_real_roms(benchmark::State& state) {
  // All sizes: a ROM too large for memory gives a picture too.
  const auto roms = velmora::bench::real_roms(state, SIZE_MAX);
  if (roms.empty()) return;
  for (auto _ : state)
    for (const auto& rom : roms)
      benchmark::DoNotOptimize(velmora::first_screen::first_screen(rom.bytes));
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(first_screens_of_real_roms)->Name("first_screen/real_roms")->Unit(benchmark::kMillisecond);

}  // namespace
