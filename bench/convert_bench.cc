// Times the conversion of every real ROM of at most 4096 bytes (names, size
// check, compression, assembly), the work the web page's module does per ROM,
// so that web/bench/convert_bench.mjs can set the two side by side.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "fixtures.h"

namespace {

void convert_real_roms(benchmark::State& state) {
  std::vector<velmora::testing_support::NamedRom> roms;
  for (auto& rom : velmora::testing_support::shared_roms())
    if (rom.name.ends_with(".ch8") && rom.bytes.size() <= velmora::MAX_ROM_SIZE)
      roms.push_back(std::move(rom));
  if (roms.empty()) {
    const std::string why =
        "no real ROMs in " + velmora::testing_support::shared_roms_folder().string();
    state.SkipWithError(why.c_str());
    return;
  }
  velmora::Options options;
  options.calc = velmora::Calculator::Ti89;
  for (auto _ : state)
    for (const auto& rom : roms) {
      options.file = rom.name;
      benchmark::DoNotOptimize(velmora::convert_rom(options, rom.bytes));
    }
  // Seconds per ROM.
  state.counters["per_rom"] = benchmark::Counter(
      static_cast<double>(roms.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["roms"] = static_cast<double>(roms.size());
}
BENCHMARK(convert_real_roms)->Name("convert/real_roms")->Unit(benchmark::kMillisecond);

}  // namespace
