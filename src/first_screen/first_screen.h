// The first screen of a CHIP-8 program, for a picture beside its name before
// it is sent: a small interpreter of our own that runs the ROM without a user
// and returns the screen worth showing, and what the ROM turned out to use.
//
// It is for a picture only. It leaves out sound, keys (none is ever pressed),
// real time, and XO-CHIP beyond the few instructions that keep such a program
// going on one plane of a 4 KiB memory; it is not a player. It needs no
// operating system and writes nothing anywhere, so the web page uses it as is.
//
// The run, the same for every ROM so that a ROM always gives the same picture:
// - The ROM at 0x200 in 4 KiB of memory (what lies beyond 0xFFF is not
//   loaded: reaching it is a read outside memory), the 5-byte hexadecimal font
//   at 0x000 and the 10-byte large font after it.
// - INSTRUCTIONS_PER_FRAME instructions per 60 Hz frame, at most MAX_FRAMES
//   frames; the delay timer counts down once a frame. The random numbers
//   come from a fixed seed.
// - It stops when the program waits for a key: at FX0A, or at the end of a
//   frame that ran a key test (EX9E, EXA1) and whose instructions all lie
//   within KEY_LOOP_BYTES bytes of each other (the program polls the keys in a
//   small loop and does nothing else). It stops too when the program ends
//   (00FD, or a jump to itself), at an unknown instruction, at a read or
//   write outside memory or the stack, and when the budget is spent.
// - The picture is the screen at the stop; if that is blank, the last screen
//   that was not blank at the end of a frame, as a user would have seen it.
//
// Behaviour where CHIP-8 interpreters differ, chosen as the classic CHIP-8
// and the Octo assembler's defaults, which the programs of today are mostly
// written for: 8XY6 and 8XYE shift VY into VX; FX55 and FX65 leave I past the
// last register; BNNN jumps to NNN + V0; 8XY1, 8XY2 and 8XY3 leave VF alone;
// a sprite wraps around the edges of the screen; 00FE and 00FF clear the
// screen; scrolls move by pixels of the current resolution; DXY0 draws 16x16
// in both resolutions. A full stack or a return with none counts as an access
// outside memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::first_screen {

inline constexpr int INSTRUCTIONS_PER_FRAME = 100;
inline constexpr int MAX_FRAMES = 300;
inline constexpr int KEY_LOOP_BYTES = 32;

// What the run met, for words beside the picture.
struct Facts {
  bool super_chip = false;  // an instruction of SUPER-CHIP ran
  bool xo_chip = false;     // an instruction of XO-CHIP ran
  // The address of the instruction the run stopped at, when it knew none.
  std::optional<std::uint16_t> unknown_instruction_at;
  bool outside_memory = false;  // a read or write outside memory or the stack
  bool operator==(const Facts&) const = default;
};

enum class Stop {
  waits_for_key,
  program_ended,
  budget_spent,
  unknown_instruction,
  outside_memory,
};

struct FirstScreen {
  int width = 64;  // 64x32, or 128x64 in SUPER-CHIP's high resolution
  int height = 32;
  std::vector<std::uint8_t> pixels;  // width * height, row by row, 1 lit and 0 dark
  Facts facts;
  Stop stop = Stop::budget_spent;
};

FirstScreen first_screen(std::span<const std::uint8_t> rom);

// The stop's name as the enumerator spells it ("waits_for_key"), for the
// tools and the page that report it.
const char* stop_name(Stop stop);

}  // namespace velmora::first_screen
