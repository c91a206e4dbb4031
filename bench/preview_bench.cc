// Times the first screen of every real ROM (../shared/roms, all sizes), the
// picture the web page draws beside each converted row; its counter per_rom
// is the time per ROM.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "chip8_picture.h"
#include "fixtures.h"

namespace {

void first_screens_of_real_roms(benchmark::State& state) {
  std::vector<velmora::testing_support::NamedRom> roms;
  for (auto& rom : velmora::testing_support::shared_roms())
    if (rom.name.ends_with(".ch8")) roms.push_back(std::move(rom));
  if (roms.empty()) {
    const std::string why =
        "no real ROMs in " + velmora::testing_support::shared_roms_folder().string();
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state)
    for (const auto& rom : roms)
      benchmark::DoNotOptimize(velmora::preview::first_screen(rom.bytes));
  state.counters["per_rom"] = benchmark::Counter(
      static_cast<double>(roms.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["roms"] = static_cast<double>(roms.size());
}
BENCHMARK(first_screens_of_real_roms)->Name("preview/real_roms")->Unit(benchmark::kMillisecond);

}  // namespace
