// Prints the first screen of each ROM file named on the command line, one
// JSON line a ROM, for the web tests to hold the WebAssembly module's
// pictures to the native interpreter's:
//   {"width":64,"height":32,"pixels":"0110...","superChip":false,
//    "xoChip":false,"unknownInstructionAt":null,"outsideMemory":false,
//    "stop":"waits_for_key"}
// pixels has one digit a pixel, row by row; stop is the enumerator's name.
// A file it cannot read ends it with status 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "first_screen.h"

namespace {

const char* boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    std::ifstream in(argv[k], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[k]);
      return 1;
    }
    const std::vector<std::uint8_t> rom(std::istreambuf_iterator<char>(in), {});
    const velmora::first_screen::FirstScreen screen = velmora::first_screen::first_screen(rom);
    std::string pixels;
    for (std::uint8_t pixel : screen.pixels) pixels += pixel ? '1' : '0';
    const std::string unknown = screen.facts.unknown_instruction_at
                                    ? std::to_string(*screen.facts.unknown_instruction_at)
                                    : "null";
    std::printf(
        "{\"width\":%d,\"height\":%d,\"pixels\":\"%s\",\"superChip\":%s,\"xoChip\":%s,"
        "\"unknownInstructionAt\":%s,\"outsideMemory\":%s,\"stop\":\"%s\"}\n",
        screen.width, screen.height, pixels.c_str(), boolean(screen.facts.super_chip),
        boolean(screen.facts.xo_chip), unknown.c_str(), boolean(screen.facts.outside_memory),
        velmora::first_screen::stop_name(screen.stop));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
