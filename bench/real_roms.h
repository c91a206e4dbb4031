// Shared by the benchmarks that time every real ROM: the ROMs (or the run
// skipped with a message when the folder is absent) and the time per ROM.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace velmora::bench {

// The real ROMs (.ch8) of at most max_size bytes; none, and the run marked
// skipped, when there are none.
inline std::vector<testing_support::NamedRom> real_roms(benchmark::State& state,
                                                        std::size_t max_size) {
  std::vector<testing_support::NamedRom> roms;
  for (auto& rom : testing_support::shared_roms())
    if (rom.name.ends_with(".ch8") && rom.bytes.size() <= max_size) roms.push_back(std::move(rom));
  if (roms.empty()) {
    const std::string why = "no real ROMs in " + testing_support::shared_roms_folder().string();
    state.SkipWithError(why.c_str());
  }
  return roms;
}

// Counters: per_rom, the seconds per ROM of an iteration over all of them,
// and how many ROMs that was.
inline void count_per_rom(benchmark::State& state, std::size_t roms) {
  state.counters["per_rom"] =
      benchmark::Counter(static_cast<double>(roms), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  state.counters["roms"] = static_cast<double>(roms);
}

}  // namespace velmora::bench
