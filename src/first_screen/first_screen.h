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
//   frame that ran a key test (EX9E, EXA1), changed nothing on the screen and
//   whose instructions all lie within KEY_LOOP_BYTES bytes of each other (the
//   program polls the keys in a small loop and does nothing else; a loop that
//   draws as it polls is an animation). It stops too when the program ends
//   (00FD, or a jump to itself), at an unknown instruction, at a read or
//   write outside memory or the stack, and when the budget is spent.
// - The picture is the screen at the stop; if that is blank, the last screen
//   that was not blank at the end of a frame, as a user would have seen it.
//
// Behaviour where CHIP-8 interpreters differ is a profile of named quirks,
// the CHIP-8 database's (Quirks below, one flag each, each acting at one
// place in first_screen.cc), chosen by platform: a known ROM runs with its
// platform's profile; for any other, guessed_first_screen says what it chose.
// The rest is the same on every platform: 00FE and 00FF clear the screen;
// scrolls move by pixels of the current resolution; DXY0 draws 16x16 in both
// resolutions; the starting place of a sprite wraps around the screen. A
// full stack or a return with none counts as an access outside memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::first_screen {

inline constexpr int INSTRUCTIONS_PER_FRAME = 100;
inline constexpr int MAX_FRAMES = 300;
inline constexpr int KEY_LOOP_BYTES = 32;

// The quirks, by the names of the CHIP-8 database's quirks.json; each false
// is the behaviour most interpreters share.
struct Quirks {
  bool shift = false;                     // 8XY6, 8XYE shift VX itself, not VY into VX
  bool memory_increment_by_x = false;     // FX55, FX65 leave I at I + X, not I + X + 1
  bool memory_leave_i_unchanged = false;  // FX55, FX65 leave I as it was
  bool wrap = false;                      // a sprite wraps around the edges, not clipped
  bool jump = false;                      // BXNN jumps to XNN + VX, not NNN + V0
  bool vblank = false;                    // a sprite draw ends its frame (one a frame)
  bool logic = false;                     // 8XY1, 8XY2, 8XY3 set VF to 0
  bool operator==(const Quirks&) const = default;
};

// Each quirk's database name with its flag, in the order of the bits the
// known-games table and the page pass quirks as (bit k is QUIRK_NAMES[k]).
struct QuirkName {
  std::string_view name;
  bool Quirks::*flag;
};
inline constexpr QuirkName QUIRK_NAMES[] = {
    {"shift", &Quirks::shift},
    {"memoryIncrementByX", &Quirks::memory_increment_by_x},
    {"memoryLeaveIUnchanged", &Quirks::memory_leave_i_unchanged},
    {"wrap", &Quirks::wrap},
    {"jump", &Quirks::jump},
    {"vblank", &Quirks::vblank},
    {"logic", &Quirks::logic},
};

// The quirks as those bits, and back.
unsigned quirk_bits(const Quirks& quirks);
Quirks quirks_of_bits(unsigned bits);

struct Profile {
  std::string_view platform;  // the database's platform id
  Quirks quirks;
};

// The database's platforms (platforms.json), in its order.
inline constexpr Profile PROFILES[] = {
    {"originalChip8", {.vblank = true, .logic = true}},
    {"hybridVIP", {.vblank = true, .logic = true}},
    {"modernChip8", {}},
    {"chip8x", {.vblank = true, .logic = true}},
    {"chip48", {.shift = true, .memory_increment_by_x = true, .jump = true}},
    {"superchip1", {.shift = true, .memory_increment_by_x = true, .jump = true}},
    {"superchip", {.shift = true, .memory_leave_i_unchanged = true, .jump = true}},
    {"megachip8", {.shift = true, .memory_leave_i_unchanged = true, .jump = true}},
    {"xochip", {.wrap = true}},
};

// The profile of a platform id, or null for one the table does not have.
const Profile* profile_of(std::string_view platform);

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
  // The platform whose profile guessed_first_screen chose; empty when the
  // quirks were given.
  std::string_view guessed_platform;
};

// The first screen with the given quirks (a known ROM's platform's).
FirstScreen first_screen(std::span<const std::uint8_t> rom, const Quirks& quirks);

// The first screen of a ROM whose platform is not known, with a guessed
// profile: modern CHIP-8's (no quirk at all); SUPER-CHIP 1.1's when that run
// met SUPER-CHIP instructions; and when it stopped on an unknown instruction
// or outside memory, SUPER-CHIP 1.1's shift and load/store choice on modern
// CHIP-8's, if the run with them ends otherwise (guessed_platform then says
// "superchip").
FirstScreen guessed_first_screen(std::span<const std::uint8_t> rom);

// The stop's name as the enumerator spells it ("waits_for_key"), for the
// tools and the page that report it.
const char* stop_name(Stop stop);

}  // namespace velmora::first_screen
