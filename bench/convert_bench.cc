// Times the conversion of every real ROM of at most 4096 bytes (names, size
// check, compression, assembly), the work the web page's module does per ROM,
// so that web/bench/convert_bench.mjs can set the two side by side.
#include <benchmark/benchmark.h>

#include "conversion.h"
#include "real_roms.h"

namespace {

void convert_real_roms(benchmark::State& state) {
  const auto roms = velmora::bench::real_roms(state, velmora::MAX_ROM_SIZE);
  if (roms.empty()) return;
  velmora::Options options;
  options.calc = velmora::Calculator::Ti89;
  for (auto _ : state)
    for (const auto& rom : roms) {
      options.file = rom.name;
      benchmark::DoNotOptimize(velmora::convert_rom(options, rom.bytes));
    }
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(convert_real_roms)->Name("convert/real_roms")->Unit(benchmark::kMillisecond);

}  // namespace
