// Times the first screen of every real ROM (../shared/roms, all sizes), the
// picture the web page draws beside each converted row, as the page makes
// it: the ROM's SHA-1, its lookup in the CHIP-8 database's table, and the run
// with its platform's quirks or the guessed profile; beside it, the bare run
// with one fixed profile, and the digest and lookup alone. Each counter
// per_rom is the time per ROM.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "first_screen.h"
#include "known_games.h"
#include "real_roms.h"

namespace {

namespace first_screen = velmora::first_screen;
namespace known_games = velmora::known_games;

// All sizes: a ROM too large for memory gives a picture too.
void first_screens_with_profiles(benchmark::State& state) {
  const auto roms = velmora::bench::real_roms(state, SIZE_MAX);
  if (roms.empty()) return;
  for (auto _ : state) {
    for (const auto& rom : roms) {
      const auto known = known_games::known_game(known_games::sha1(rom.bytes));
      benchmark::DoNotOptimize(known ? first_screen::first_screen(rom.bytes, known->quirks)
                                     : first_screen::guessed_first_screen(rom.bytes));
    }
  }
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(first_screens_with_profiles)
    ->Name("first_screen/real_roms")
    ->Unit(benchmark::kMillisecond);

void first_screens_one_profile(benchmark::State& state) {
  const auto roms = velmora::bench::real_roms(state, SIZE_MAX);
  if (roms.empty()) return;
  const first_screen::Quirks octo = first_screen::profile_of("xochip")->quirks;
  for (auto _ : state)
    for (const auto& rom : roms)
      benchmark::DoNotOptimize(first_screen::first_screen(rom.bytes, octo));
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(first_screens_one_profile)
    ->Name("first_screen/real_roms_one_profile")
    ->Unit(benchmark::kMillisecond);

void digest_and_lookup(benchmark::State& state) {
  const auto roms = velmora::bench::real_roms(state, SIZE_MAX);
  if (roms.empty()) return;
  for (auto _ : state)
    for (const auto& rom : roms)
      benchmark::DoNotOptimize(known_games::known_game(known_games::sha1(rom.bytes)));
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(digest_and_lookup)->Name("known_games/sha1_and_lookup")->Unit(benchmark::kMicrosecond);

void lookup(benchmark::State& state) {
  const auto roms = velmora::bench::real_roms(state, SIZE_MAX);
  if (roms.empty()) return;
  std::vector<known_games::Sha1Digest> digests;
  for (const auto& rom : roms) digests.push_back(known_games::sha1(rom.bytes));
  for (auto _ : state)
    for (const auto& digest : digests) benchmark::DoNotOptimize(known_games::known_game(digest));
  velmora::bench::count_per_rom(state, roms.size());
}
BENCHMARK(lookup)->Name("known_games/lookup")->Unit(benchmark::kMicrosecond);

}  // namespace
