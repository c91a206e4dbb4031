// Times the fast match search against the exhaustive one on inputs that are
// hard for one or the other: long runs, short and window-sized periods, noise,
// 0xFF-heavy data, many equally long matches, a four-value alphabet, runs with
// a rare byte after each, and the example ROM; and the fast search alone on
// each real ROM of at most 4096 bytes in VELMORA_ROMS_DIR, when it is there.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compress.h"
#include "conversion.h"
#include "fixtures.h"
#include "generated_roms.h"
#include "reference_compressor.h"

namespace {

using velmora::testing_support::Bytes;
using velmora::testing_support::escape_heavy;
using velmora::testing_support::near_equal;
using velmora::testing_support::periodic;
using velmora::testing_support::random_rom;
using velmora::testing_support::rare_after_runs;
using velmora::testing_support::small_alphabet;

Bytes example_rom() {
  std::ifstream in(VELMORA_EXAMPLE_ROM, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

template <typename Compress>
void run(benchmark::State& state, Compress compress, const Bytes& rom) {
  for (auto _ : state) benchmark::DoNotOptimize(compress(rom));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rom.size()));
}

struct Input {
  const char* name;
  Bytes rom;
};

const std::vector<Input>& inputs() {
  static const std::vector<Input> all = {
      {"equal4096", Bytes(4096, 0x61)},     {"period2", periodic(2)},
      {"period63", periodic(63)},           {"period64", periodic(64)},
      {"period65", periodic(65)},           {"random", random_rom()},
      {"ff_heavy", escape_heavy()},         {"near_equal", near_equal()},
      {"small_alphabet", small_alphabet()}, {"rare_after_runs", rare_after_runs()},
      {"smile_example", example_rom()},
  };
  return all;
}

// Writes every input as DIR/NAME.ch8, for timing the whole program on them.
int write_inputs(const std::string& dir) {
  for (const Input& input : inputs()) {
    std::ofstream out(dir + "/" + input.name + ".ch8", std::ios::binary);
    out.write(reinterpret_cast<const char*>(input.rom.data()),
              static_cast<std::streamsize>(input.rom.size()));
    if (!out) return 1;
  }
  return 0;
}

void register_all() {
  static const std::vector<velmora::testing_support::NamedRom> roms = [] {
    std::vector<velmora::testing_support::NamedRom> fit;
    for (auto& rom : velmora::testing_support::shared_roms())
      if (rom.name.ends_with(".ch8") && rom.bytes.size() <= velmora::MAX_ROM_SIZE)
        fit.push_back(std::move(rom));
    return fit;
  }();
  for (const auto& rom : roms) {
    benchmark::RegisterBenchmark(("fast/rom:" + rom.name).c_str(), [&rom](benchmark::State& s) {
      run(s, velmora::compress_rom, rom.bytes);
    });
  }
  for (const Input& input : inputs()) {
    benchmark::RegisterBenchmark(
        (std::string("fast/") + input.name).c_str(),
        [&input](benchmark::State& s) { run(s, velmora::compress_rom, input.rom); });
    benchmark::RegisterBenchmark(
        (std::string("exhaustive/") + input.name).c_str(), [&input](benchmark::State& s) {
          run(s, velmora::testing_support::compress_rom_exhaustive, input.rom);
        });
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string flag = "--write_inputs=";
  if (argc == 2 && std::string(argv[1]).starts_with(flag))
    return write_inputs(std::string(argv[1]).substr(flag.size()));
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
