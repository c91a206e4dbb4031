// The interpreter behind first_screen: one machine state, one instruction at a
// time, every address and every stack operation checked before it is used.
#include "first_screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace velmora::first_screen {
namespace {

constexpr std::uint32_t MEMORY_SIZE = 4096;
constexpr std::uint32_t PROGRAM_START = 0x200;
constexpr std::size_t STACK_SIZE = 16;
constexpr std::uint32_t SMALL_GLYPH_BYTES = 5;
constexpr std::uint32_t LARGE_GLYPH_BYTES = 10;
constexpr int SCROLL_SIDEWAYS = 4;
constexpr std::uint32_t RANDOM_SEED = 0x2545F491;

// The hexadecimal digits 0 to F, four pixels wide and five high.
constexpr std::array<std::uint8_t, 16 * SMALL_GLYPH_BYTES> SMALL_FONT = {
    0xF0, 0x90, 0x90, 0x90, 0xF0, 0x20, 0x60, 0x20, 0x20, 0x70, 0xF0, 0x10, 0xF0, 0x80, 0xF0, 0xF0,
    0x10, 0xF0, 0x10, 0xF0, 0x90, 0x90, 0xF0, 0x10, 0x10, 0xF0, 0x80, 0xF0, 0x10, 0xF0, 0xF0, 0x80,
    0xF0, 0x90, 0xF0, 0xF0, 0x10, 0x20, 0x40, 0x40, 0xF0, 0x90, 0xF0, 0x90, 0xF0, 0xF0, 0x90, 0xF0,
    0x10, 0xF0, 0xF0, 0x90, 0xF0, 0x90, 0x90, 0xE0, 0x90, 0xE0, 0x90, 0xE0, 0xF0, 0x80, 0x80, 0x80,
    0xF0, 0xE0, 0x90, 0x90, 0x90, 0xE0, 0xF0, 0x80, 0xF0, 0x80, 0xF0, 0xF0, 0x80, 0xF0, 0x80, 0x80};
// The large digits 0 to F of FX30, eight pixels wide and ten high, right
// after the small ones.
constexpr std::uint32_t LARGE_FONT_AT = SMALL_FONT.size();
constexpr std::array<std::uint8_t, 16 * LARGE_GLYPH_BYTES> LARGE_FONT = {
    0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF, 0x18, 0x78, 0x78, 0x18, 0x18, 0x18,
    0x18, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x03, 0xFF, 0xFF, 0xC0, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF,
    0x03, 0x03, 0xFF, 0xFF, 0x03, 0x03, 0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF, 0x03, 0x03,
    0x03, 0x03, 0xFF, 0xFF, 0xC0, 0xC0, 0xFF, 0xFF, 0x03, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0xC0,
    0xFF, 0xFF, 0xC3, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x03, 0x06, 0x0C, 0x18, 0x18, 0x18, 0x18,
    0xFF, 0xFF, 0xC3, 0xC3, 0xFF, 0xFF, 0xC3, 0xC3, 0xFF, 0xFF, 0xFF, 0xFF, 0xC3, 0xC3, 0xFF, 0xFF,
    0x03, 0x03, 0xFF, 0xFF, 0x7E, 0xFF, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xFC, 0xFC,
    0xC3, 0xC3, 0xFC, 0xFC, 0xC3, 0xC3, 0xFC, 0xFC, 0x3C, 0xFF, 0xC3, 0xC0, 0xC0, 0xC0, 0xC0, 0xC3,
    0xFF, 0x3C, 0xFC, 0xFE, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xFE, 0xFC, 0xFF, 0xFF, 0xC0, 0xC0,
    0xFF, 0xFF, 0xC0, 0xC0, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0xC0, 0xFF, 0xFF, 0xC0, 0xC0, 0xF0, 0xF0};
static_assert(LARGE_FONT_AT + LARGE_FONT.size() <= PROGRAM_START);

// The screen as rows of bits, the leftmost pixel in the highest bit, so that
// a sprite's row lands with one rotation and one XOR.
using Row = std::array<std::uint64_t, 2>;

struct Screen {
  static constexpr int MAX_WIDTH = 128;
  static constexpr int MAX_HEIGHT = 64;
  bool high_resolution = false;
  // In the low resolution, the first word of the first 32 rows.
  std::array<Row, MAX_HEIGHT> rows{};

  int width() const { return high_resolution ? MAX_WIDTH : MAX_WIDTH / 2; }
  int height() const { return high_resolution ? MAX_HEIGHT : MAX_HEIGHT / 2; }
  bool lit(int x, int y) const {
    return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 64)] >> (63 - x % 64)) &
           1;
  }
  bool blank() const {
    return std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row == Row{}; });
  }
  void clear() { rows.fill(Row{}); }
};

struct Machine {
  Quirks quirks;
  std::array<std::uint8_t, MEMORY_SIZE> memory{};
  std::array<std::uint8_t, 16> v{};
  std::array<std::uint32_t, STACK_SIZE> stack{};
  std::size_t depth = 0;
  // Wider than 12 bits, so that BNNN and XO-CHIP's I can point past memory
  // and be caught there rather than wrap.
  std::uint32_t pc = PROGRAM_START;
  std::uint32_t i = 0;
  std::uint8_t delay = 0;
  std::uint32_t random = RANDOM_SEED;
  std::array<std::uint8_t, 16> saved_flags{};  // FX75 and FX85
  std::uint8_t planes = 1;                     // XO-CHIP's FN01; only plane 1 is shown
  Screen screen;
  // What the current frame did, for the key loop and the last lit screen.
  bool screen_changed = false;
  bool waits_for_vblank = false;  // a sprite was drawn with the vblank quirk
  bool key_tested = false;
  std::uint32_t lowest_pc = 0;
  std::uint32_t highest_pc = 0;
  Facts facts;
};

using Outcome = std::optional<Stop>;
constexpr Outcome GO_ON = std::nullopt;

bool in_memory(std::uint32_t address, std::uint32_t count) {
  return address <= MEMORY_SIZE && count <= MEMORY_SIZE - address;
}

Outcome outside(Machine& m) {
  m.facts.outside_memory = true;
  return Stop::outside_memory;
}

Outcome unknown(Machine& m, std::uint32_t at) {
  m.facts.unknown_instruction_at = static_cast<std::uint16_t>(at);
  return Stop::unknown_instruction;
}

std::uint8_t next_random(Machine& m) {
  m.random ^= m.random << 13;
  m.random ^= m.random >> 17;
  m.random ^= m.random << 5;
  return static_cast<std::uint8_t>(m.random >> 24);
}

// XO-CHIP's F000 NNNN is four bytes long, and a skip passes over all of it.
void skip(Machine& m) {
  const bool long_load = in_memory(m.pc, 2) && m.memory[m.pc] == 0xF0 && m.memory[m.pc + 1] == 0x00;
  m.pc += long_load ? 4 : 2;
}

void skip_if(Machine& m, bool condition) {
  if (condition) skip(m);
}

// A row moved sideways by 0 < |dx| < 64 pixels, what leaves the screen lost.
Row shifted(const Row& row, int dx, bool high) {
  if (!high) return {dx > 0 ? row[0] >> dx : row[0] << -dx, 0};
  if (dx > 0) return {row[0] >> dx, row[1] >> dx | row[0] << (64 - dx)};
  return {row[0] << -dx | row[1] >> (64 + dx), row[1] << -dx};
}

void scroll_sideways(Machine& m, int dx) {
  for (Row& row : m.screen.rows) row = shifted(row, dx, m.screen.high_resolution);
  m.screen_changed = true;
}

void scroll_vertically(Machine& m, int dy) {
  auto& rows = m.screen.rows;
  const int height = m.screen.height();
  std::array<Row, Screen::MAX_HEIGHT> moved{};
  for (int y = 0; y < height; ++y)
    if (y - dy >= 0 && y - dy < height)
      moved[static_cast<std::size_t>(y)] = rows[static_cast<std::size_t>(y - dy)];
  rows = moved;
  m.screen_changed = true;
}

void set_resolution(Machine& m, bool high) {
  m.facts.super_chip = true;
  m.screen.high_resolution = high;
  m.screen.clear();
  m.screen_changed = true;
}

Outcome system(Machine& m, std::uint16_t op, std::uint32_t at) {
  const int n = op & 0xF;
  if ((op & 0xFFF0) == 0x00C0) {
    m.facts.super_chip = true;
    if (m.planes & 1) scroll_vertically(m, n);
    return GO_ON;
  }
  if ((op & 0xFFF0) == 0x00D0) {
    m.facts.xo_chip = true;
    if (m.planes & 1) scroll_vertically(m, -n);
    return GO_ON;
  }
  switch (op) {
    case 0x00E0:
      if (m.planes & 1) m.screen.clear();
      m.screen_changed = true;
      return GO_ON;
    case 0x00EE:
      if (m.depth == 0) return outside(m);
      m.pc = m.stack[--m.depth];
      return GO_ON;
    case 0x00FB:
    case 0x00FC:
      m.facts.super_chip = true;
      if (m.planes & 1) scroll_sideways(m, op == 0x00FB ? SCROLL_SIDEWAYS : -SCROLL_SIDEWAYS);
      return GO_ON;
    case 0x00FD:
      m.facts.super_chip = true;
      return Stop::program_ended;
    case 0x00FE:
    case 0x00FF:
      set_resolution(m, op == 0x00FF);
      return GO_ON;
    default:
      return unknown(m, at);
  }
}

// The logic quirk: the COSMAC VIP's OR, AND and XOR leave VF at 0.
Outcome reset_flag_after_logic(Machine& m) {
  if (m.quirks.logic) m.v[0xF] = 0;
  return GO_ON;
}

// The shift quirk: the HP48's interpreters shift VX itself.
std::uint8_t shift_source(const Machine& m, std::uint8_t vx, std::uint8_t vy) {
  return m.quirks.shift ? vx : vy;
}

Outcome arithmetic(Machine& m, std::uint16_t op, std::uint32_t at) {
  std::uint8_t& vx = m.v[(op >> 8) & 0xF];
  const std::uint8_t vy = m.v[(op >> 4) & 0xF];
  // The flag is written last, so that it wins when X is F.
  std::uint8_t flag;
  switch (op & 0xF) {
    case 0x0:
      vx = vy;
      return GO_ON;
    case 0x1:
      vx |= vy;
      return reset_flag_after_logic(m);
    case 0x2:
      vx &= vy;
      return reset_flag_after_logic(m);
    case 0x3:
      vx ^= vy;
      return reset_flag_after_logic(m);
    case 0x4:
      flag = vx + vy > 0xFF;
      vx = static_cast<std::uint8_t>(vx + vy);
      break;
    case 0x5:
      flag = vx >= vy;
      vx = static_cast<std::uint8_t>(vx - vy);
      break;
    case 0x6:
      flag = shift_source(m, vx, vy) & 1;
      vx = shift_source(m, vx, vy) >> 1;
      break;
    case 0x7:
      flag = vy >= vx;
      vx = static_cast<std::uint8_t>(vy - vx);
      break;
    case 0xE:
      flag = shift_source(m, vx, vy) >> 7;
      vx = static_cast<std::uint8_t>(shift_source(m, vx, vy) << 1);
      break;
    default:
      return unknown(m, at);
  }
  m.v[0xF] = flag;
  return GO_ON;
}

// A sprite row of width bits (8 or 16), highest first, as it lands on a
// screen row from column x on; what passes the right edge wraps round to the
// left one, or with `clip` is lost.
Row placed(std::uint32_t bits, int width, int x, bool high, bool clip) {
  const std::uint64_t top = static_cast<std::uint64_t>(bits) << (64 - width);
  if (!high) return {clip ? top >> x : std::rotr(top, x), 0};
  std::uint64_t left = top, right = 0;
  if (x >= 64) std::swap(left, right), x -= 64;
  if (x == 0) return {left, right};
  const std::uint64_t wrapped = clip ? 0 : right << (64 - x);
  return {left >> x | wrapped, right >> x | left << (64 - x)};
}

// DXYN: N rows of 8 pixels, or DXY0's 16 rows of 16, XORed onto the screen
// from a place that wraps round it; what passes its edges wraps round too,
// or with the wrap quirk off is clipped. VF tells whether a lit pixel went
// dark.
Outcome draw(Machine& m, std::uint16_t op) {
  const int n = op & 0xF;
  const int rows = n == 0 ? 16 : n;
  const int row_bytes = n == 0 ? 2 : 1;
  if (n == 0) m.facts.super_chip = true;
  if (!in_memory(m.i, static_cast<std::uint32_t>(rows * row_bytes))) return outside(m);
  Screen& s = m.screen;
  // Both sides are powers of two, so a mask wraps.
  const int x = m.v[(op >> 8) & 0xF] & (s.width() - 1);
  const int y0 = m.v[(op >> 4) & 0xF] & (s.height() - 1);
  bool went_dark = false;
  if (m.planes & 1) {
    const std::uint8_t* sprite = &m.memory[m.i];
    const bool clip = !m.quirks.wrap;
    for (int row = 0; row < rows; ++row, sprite += row_bytes) {
      if (clip && y0 + row >= s.height()) break;
      const std::uint32_t bits = row_bytes == 2 ? sprite[0] << 8 | sprite[1] : sprite[0];
      const Row ink = placed(bits, 8 * row_bytes, x, s.high_resolution, clip);
      Row& target = s.rows[static_cast<std::size_t>((y0 + row) & (s.height() - 1))];
      went_dark |= (target[0] & ink[0]) != 0 || (target[1] & ink[1]) != 0;
      target[0] ^= ink[0];
      target[1] ^= ink[1];
    }
    m.screen_changed = true;
  }
  m.v[0xF] = went_dark;
  // The vblank quirk: the COSMAC VIP waits for the display before each
  // sprite, so a frame draws at most one.
  m.waits_for_vblank = m.quirks.vblank;
  return GO_ON;
}

Outcome keys(Machine& m, std::uint16_t op, std::uint32_t at) {
  // No key is ever down: EX9E never skips, EXA1 always does.
  m.key_tested = true;
  if ((op & 0xFF) == 0x9E) return GO_ON;
  if ((op & 0xFF) == 0xA1) {
    skip(m);
    return GO_ON;
  }
  return unknown(m, at);
}

// Registers VX to VY, in that order (downwards when X > Y), to or from memory
// at I, which XO-CHIP's 5XY2 and 5XY3 leave as it is.
Outcome register_range(Machine& m, int x, int y, bool store) {
  m.facts.xo_chip = true;
  const int step = x <= y ? 1 : -1;
  const int count = (x <= y ? y - x : x - y) + 1;
  if (!in_memory(m.i, static_cast<std::uint32_t>(count))) return outside(m);
  for (int k = 0; k < count; ++k) {
    std::uint8_t& cell = m.memory[m.i + static_cast<std::uint32_t>(k)];
    std::uint8_t& reg = m.v[static_cast<std::size_t>(x + k * step)];
    if (store)
      cell = reg;
    else
      reg = cell;
  }
  return GO_ON;
}

Outcome compare_registers(Machine& m, std::uint16_t op, std::uint32_t at) {
  const int x = (op >> 8) & 0xF, y = (op >> 4) & 0xF;
  switch (op & 0xF) {
    case 0x0:
      skip_if(m, m.v[static_cast<std::size_t>(x)] == m.v[static_cast<std::size_t>(y)]);
      return GO_ON;
    case 0x2:
      return register_range(m, x, y, true);
    case 0x3:
      return register_range(m, x, y, false);
    default:
      return unknown(m, at);
  }
}

Outcome load_long_i(Machine& m) {
  m.facts.xo_chip = true;
  if (!in_memory(m.pc, 2)) return outside(m);
  m.i = static_cast<std::uint32_t>(m.memory[m.pc] << 8 | m.memory[m.pc + 1]);
  m.pc += 2;
  return GO_ON;
}

// FX33, FX55, FX65: the count bytes at I, checked, then the registers.
Outcome registers_at_i(Machine& m, std::uint16_t op) {
  const int x = (op >> 8) & 0xF;
  std::uint8_t& vx = m.v[static_cast<std::size_t>(x)];
  const std::uint32_t count = (op & 0xFF) == 0x33 ? 3 : static_cast<std::uint32_t>(x + 1);
  if (!in_memory(m.i, count)) return outside(m);
  std::uint8_t* cells = &m.memory[m.i];
  if ((op & 0xFF) == 0x33) {
    cells[0] = vx / 100, cells[1] = vx / 10 % 10, cells[2] = vx % 10;
    return GO_ON;
  }
  if ((op & 0xFF) == 0x55)
    std::copy_n(m.v.begin(), count, cells);
  else
    std::copy_n(cells, count, m.v.begin());
  // The load/store quirks: SUPER-CHIP 1.1 leaves I alone, CHIP-48 moves it
  // one short.
  if (m.quirks.memory_leave_i_unchanged) return GO_ON;
  m.i += m.quirks.memory_increment_by_x ? count - 1 : count;
  return GO_ON;
}

Outcome misc(Machine& m, std::uint16_t op, std::uint32_t at) {
  if (op == 0xF000) return load_long_i(m);
  const int x = (op >> 8) & 0xF;
  std::uint8_t& vx = m.v[static_cast<std::size_t>(x)];
  switch (op & 0xFF) {
    case 0x01:  // FN01: the planes that draw, clear and scroll work on
      m.facts.xo_chip = true;
      m.planes = static_cast<std::uint8_t>(x);
      return GO_ON;
    case 0x02:  // F002 and FX3A: sound, not heard here
      if (x != 0) return unknown(m, at);
      m.facts.xo_chip = true;
      return GO_ON;
    case 0x3A:
      m.facts.xo_chip = true;
      return GO_ON;
    case 0x07:
      vx = m.delay;
      return GO_ON;
    case 0x0A:
      return Stop::waits_for_key;
    case 0x15:
      m.delay = vx;
      return GO_ON;
    case 0x18:  // the sound timer: nothing here reads it
      return GO_ON;
    case 0x1E:
      m.i = (m.i + vx) & 0xFFFF;
      return GO_ON;
    case 0x29:
      m.i = (vx & 0xFu) * SMALL_GLYPH_BYTES;
      return GO_ON;
    case 0x30:
      m.facts.super_chip = true;
      m.i = LARGE_FONT_AT + (vx & 0xFu) * LARGE_GLYPH_BYTES;
      return GO_ON;
    case 0x33:
    case 0x55:
    case 0x65:
      return registers_at_i(m, op);
    case 0x75:
      m.facts.super_chip = true;
      std::copy_n(m.v.begin(), x + 1, m.saved_flags.begin());
      return GO_ON;
    case 0x85:
      m.facts.super_chip = true;
      std::copy_n(m.saved_flags.begin(), x + 1, m.v.begin());
      return GO_ON;
    default:
      return unknown(m, at);
  }
}

Outcome step(Machine& m) {
  if (!in_memory(m.pc, 2)) return outside(m);
  const std::uint32_t at = m.pc;
  const auto op = static_cast<std::uint16_t>(m.memory[at] << 8 | m.memory[at + 1]);
  m.lowest_pc = std::min(m.lowest_pc, at);
  m.highest_pc = std::max(m.highest_pc, at);
  m.pc += 2;
  const std::uint32_t nnn = op & 0xFFFu;
  const std::uint8_t nn = op & 0xFF;
  std::uint8_t& vx = m.v[(op >> 8) & 0xF];
  switch (op >> 12) {
    case 0x0:
      return system(m, op, at);
    case 0x1:
      // A jump to itself is how most programs end: nothing changes after it.
      if (nnn == at) return Stop::program_ended;
      m.pc = nnn;
      return GO_ON;
    case 0x2:
      if (m.depth == STACK_SIZE) return outside(m);
      m.stack[m.depth++] = m.pc;
      m.pc = nnn;
      return GO_ON;
    case 0x3:
      skip_if(m, vx == nn);
      return GO_ON;
    case 0x4:
      skip_if(m, vx != nn);
      return GO_ON;
    case 0x5:
      return compare_registers(m, op, at);
    case 0x6:
      vx = nn;
      return GO_ON;
    case 0x7:
      vx = static_cast<std::uint8_t>(vx + nn);
      return GO_ON;
    case 0x8:
      return arithmetic(m, op, at);
    case 0x9:
      if ((op & 0xF) != 0) return unknown(m, at);
      skip_if(m, vx != m.v[(op >> 4) & 0xF]);
      return GO_ON;
    case 0xA:
      m.i = nnn;
      return GO_ON;
    case 0xB:
      // The jump quirk: the HP48's interpreters add VX, X being NNN's top digit.
      m.pc = nnn + m.v[m.quirks.jump ? (op >> 8) & 0xF : 0];
      return GO_ON;
    case 0xC:
      vx = next_random(m) & nn;
      return GO_ON;
    case 0xD:
      return draw(m, op);
    case 0xE:
      return keys(m, op, at);
    default:
      return misc(m, op, at);
  }
}

// Runs one frame's instructions; the stop, if the program stopped in it.
// A frame that drew, or that a sprite's wait for the display cut short, is
// no key loop.
Outcome run_frame(Machine& m) {
  m.screen_changed = false;
  m.waits_for_vblank = false;
  m.key_tested = false;
  m.lowest_pc = m.highest_pc = m.pc;
  for (int n = 0; n < INSTRUCTIONS_PER_FRAME && !m.waits_for_vblank; ++n)
    if (const Outcome stop = step(m)) return stop;
  const bool key_loop = m.key_tested && !m.screen_changed && !m.waits_for_vblank &&
                        m.highest_pc - m.lowest_pc < KEY_LOOP_BYTES;
  if (key_loop) return Stop::waits_for_key;
  if (m.delay > 0) --m.delay;
  return GO_ON;
}

FirstScreen picture(const Machine& m, const std::optional<Screen>& last_lit, Stop stop) {
  const Screen& shown = m.screen.blank() && last_lit ? *last_lit : m.screen;
  FirstScreen result;
  result.width = shown.width();
  result.height = shown.height();
  result.pixels.reserve(static_cast<std::size_t>(result.width * result.height));
  for (int y = 0; y < result.height; ++y)
    for (int x = 0; x < result.width; ++x) result.pixels.push_back(shown.lit(x, y));
  result.facts = m.facts;
  result.stop = stop;
  return result;
}

}  // namespace

FirstScreen first_screen(std::span<const std::uint8_t> rom, const Quirks& quirks) {
  Machine m;
  m.quirks = quirks;
  std::copy(SMALL_FONT.begin(), SMALL_FONT.end(), m.memory.begin());
  std::copy(LARGE_FONT.begin(), LARGE_FONT.end(), m.memory.begin() + LARGE_FONT_AT);
  const std::size_t loaded = std::min<std::size_t>(rom.size(), MEMORY_SIZE - PROGRAM_START);
  std::copy_n(rom.begin(), loaded, m.memory.begin() + PROGRAM_START);
  // The last screen a user would have seen lit at the end of a frame.
  std::optional<Screen> last_lit;
  for (int frame = 0; frame < MAX_FRAMES; ++frame) {
    if (const Outcome stop = run_frame(m)) return picture(m, last_lit, *stop);
    if (m.screen_changed && !m.screen.blank()) last_lit = m.screen;
  }
  return picture(m, last_lit, Stop::budget_spent);
}

unsigned quirk_bits(const Quirks& quirks) {
  unsigned bits = 0;
  for (std::size_t k = 0; k < std::size(QUIRK_NAMES); ++k)
    if (quirks.*QUIRK_NAMES[k].flag) bits |= 1u << k;
  return bits;
}

Quirks quirks_of_bits(unsigned bits) {
  Quirks quirks;
  for (std::size_t k = 0; k < std::size(QUIRK_NAMES); ++k)
    quirks.*QUIRK_NAMES[k].flag = (bits >> k & 1) != 0;
  return quirks;
}

const Profile* profile_of(std::string_view platform) {
  for (const Profile& profile : PROFILES)
    if (profile.platform == platform) return &profile;
  return nullptr;
}

// Measured on the 100 ROMs of the shared folder the database knows: this
// guess draws the first screen of their own platform's profile for 97 (the
// three others are COSMAC VIP title animations, whose display wait no run
// can tell); Octo's profile in its place draws 94, and XO-CHIP's for a run
// that meets XO-CHIP instructions changes none.
FirstScreen guessed_first_screen(std::span<const std::uint8_t> rom) {
  const auto run_as = [rom](const Profile& profile) {
    FirstScreen screen = first_screen(rom, profile.quirks);
    screen.guessed_platform = profile.platform;
    return screen;
  };
  const auto failed = [](const FirstScreen& screen) {
    return screen.stop == Stop::unknown_instruction || screen.stop == Stop::outside_memory;
  };
  const Profile& super_chip = *profile_of("superchip");
  const Profile& modern = *profile_of("modernChip8");
  FirstScreen screen = run_as(modern);
  if (failed(screen)) {
    // The programs of the HP48 shift VX and leave I where it was.
    Profile other{super_chip.platform, modern.quirks};
    other.quirks.shift = super_chip.quirks.shift;
    other.quirks.memory_leave_i_unchanged = super_chip.quirks.memory_leave_i_unchanged;
    FirstScreen again = run_as(other);
    return failed(again) ? screen : again;
  }
  if (screen.facts.super_chip) return run_as(super_chip);
  return screen;
}

const char* stop_name(Stop stop) {
  switch (stop) {
    case Stop::waits_for_key:
      return "waits_for_key";
    case Stop::program_ended:
      return "program_ended";
    case Stop::budget_spent:
      return "budget_spent";
    case Stop::unknown_instruction:
      return "unknown_instruction";
    case Stop::outside_memory:
      return "outside_memory";
  }
  return "";
}

}  // namespace velmora::first_screen
