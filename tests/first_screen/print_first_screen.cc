// Prints the first screen of each ROM file named on the command line as the
// page draws it (with the quirks of the platform the CHIP-8 database knows it
// for, else with the guessed profile), one JSON line a ROM, for the web tests
// to hold the WebAssembly module's pictures to the native interpreter's:
//   {"width":64,"height":32,"pixels":"0110...","superChip":false,
//    "xoChip":false,"unknownInstructionAt":null,"outsideMemory":false,
//    "stop":"waits_for_key","guessedPlatform":"xochip"}
// pixels has one digit a pixel, row by row; stop is the enumerator's name;
// guessedPlatform is null for a known ROM.
// A file it cannot read ends it with status 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "first_screen.h"
#include "known_games.h"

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
    namespace fs = velmora::first_screen;
    const auto known = velmora::known_games::known_game(velmora::known_games::sha1(rom));
    const fs::FirstScreen screen =
        known ? fs::first_screen(rom, known->quirks) : fs::guessed_first_screen(rom);
    std::string guessed = "null";
    if (!screen.guessed_platform.empty()) {
      guessed = '"';
      guessed.append(screen.guessed_platform).push_back('"');
    }
    std::string pixels;
    for (std::uint8_t pixel : screen.pixels) pixels += pixel ? '1' : '0';
    const std::string unknown = screen.facts.unknown_instruction_at
                                    ? std::to_string(*screen.facts.unknown_instruction_at)
                                    : "null";
    std::printf(
        "{\"width\":%d,\"height\":%d,\"pixels\":\"%s\",\"superChip\":%s,\"xoChip\":%s,"
        "\"unknownInstructionAt\":%s,\"outsideMemory\":%s,\"stop\":\"%s\",\"guessedPlatform\":%s}"
        "\n",
        screen.width, screen.height, pixels.c_str(), boolean(screen.facts.super_chip),
        boolean(screen.facts.xo_chip), unknown.c_str(), boolean(screen.facts.outside_memory),
        fs::stop_name(screen.stop), guessed.c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
