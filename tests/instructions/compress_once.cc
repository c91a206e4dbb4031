// The instruction-count check's driver: compresses one input once, so that
// callgrind can count the instructions executed inside compress_rom alone.
// The input is a generated one (--generated=NAME) or a ROM file; the stream's
// length goes to standard output, which also keeps the call from being
// optimised away.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "compress.h"
#include "generated_roms.h"

namespace {

using velmora::testing_support::Bytes;

const std::map<std::string, Bytes (*)()>& generated() {
  static const std::map<std::string, Bytes (*)()> all = {
      {"empty", [] { return Bytes(); }},
      {"equal4096", [] { return Bytes(4096, 0x61); }},
      {"random", velmora::testing_support::random_rom},
      {"ff_heavy", velmora::testing_support::escape_heavy},
      {"near_equal", velmora::testing_support::near_equal},
      {"small_alphabet", velmora::testing_support::small_alphabet},
      {"rare_after_runs", velmora::testing_support::rare_after_runs},
  };
  return all;
}

bool load(const std::string& argument, Bytes& rom) {
  const std::string flag = "--generated=";
  if (argument.starts_with(flag)) {
    auto found = generated().find(argument.substr(flag.size()));
    if (found == generated().end()) return false;
    rom = found->second();
    return true;
  }
  std::ifstream in(argument, std::ios::binary);
  rom.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad() && in.is_open();
}

}  // namespace

int main(int argc, char** argv) {
  Bytes rom;
  if (argc != 2 || !load(argv[1], rom)) {
    std::cerr << "usage: velmora_compress_once --generated=NAME | ROM_FILE\n";
    return 2;
  }
  std::cout << velmora::compress_rom(rom).size() << '\n';
  return 0;
}
