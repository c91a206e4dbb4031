// The picture of a ROM's first screen beside its row: the module's
// firstScreen() result drawn on a canvas, light pixels on a dark screen, and
// what the run met that a user should read in words, as message keys. It
// draws and names only; when to draw (the rows in view) and where the texts
// go is the row's business.

// Every picture takes 128x64 canvas pixels: the low resolution at 2x, the
// high one at 1x, so that pictures of both line up on the rows.
export const PICTURE_WIDTH = 128;
export const PICTURE_HEIGHT = 64;

// Red, green, blue of a lit and of a dark pixel.
const LIT = [0xf2, 0xf2, 0xe6];
const DARK = [0x1c, 0x1c, 0x22];

// Whether `screen` is a picture that can be drawn: 64x32 or 128x64 with a
// pixel for each place (the module's result when it could not run the ROM
// is none).
export function hasFirstScreen(screen) {
  if (screen === null || typeof screen !== "object") return false;
  const { width, height, pixels } = screen;
  const size = (width === 64 && height === 32) || (width === 128 && height === 64);
  return size && pixels?.length === width * height;
}

// Draws `screen` on `canvas`, which it sizes to 128x64; false, and the
// canvas left as it was, when there is no picture or the browser gives no
// 2D context.
export function drawFirstScreen(canvas, screen) {
  if (!hasFirstScreen(screen)) return false;
  try {
    const context = canvas.getContext("2d");
    if (!context) return false;
    canvas.width = PICTURE_WIDTH;
    canvas.height = PICTURE_HEIGHT;
    const image = context.createImageData(PICTURE_WIDTH, PICTURE_HEIGHT);
    const scale = PICTURE_WIDTH / screen.width;
    for (let y = 0; y < PICTURE_HEIGHT; ++y) {
      const row = Math.floor(y / scale) * screen.width;
      for (let x = 0; x < PICTURE_WIDTH; ++x) {
        const colour = screen.pixels[row + Math.floor(x / scale)] ? LIT : DARK;
        const at = (y * PICTURE_WIDTH + x) * 4;
        image.data[at] = colour[0];
        image.data[at + 1] = colour[1];
        image.data[at + 2] = colour[2];
        image.data[at + 3] = 0xff;
      }
    }
    context.putImageData(image, 0, 0);
    return true;
  } catch {
    return false;
  }
}

// The text alternative of the picture of the ROM `name` (its file name).
export function firstScreenAlt(name) {
  return { key: "firstScreenAlt", params: { name } };
}

// An address as the texts write it: "0x2A4".
function address(value) {
  return "0x" + value.toString(16).toUpperCase().padStart(3, "0");
}

// What the run met that a user choosing what to send should know, as
// { key, params } of the message tables, most telling first: a stop on an
// unknown instruction or a reach outside memory (the file may be no CHIP-8
// program, or may not run as it should), then the instructions an
// interpreter must have (XO-CHIP, which says SUPER-CHIP too, else
// SUPER-CHIP). None for a ROM that is plain CHIP-8, nor when there is no
// picture. For a ROM the CHIP-8 database knows (`known`, knownGame()'s
// object), its platform, which the row names, says more than these guesses:
// only that the picture was cut short, when it was.
export function firstScreenFacts(screen, known = null) {
  if (!hasFirstScreen(screen)) return [];
  const facts = screen.facts ?? {};
  const cutShort = typeof facts.unknownInstructionAt === "number" || facts.outsideMemory;
  if (known) return cutShort ? [{ key: "firstScreenKnownCutShort", params: {} }] : [];
  const said = [];
  if (typeof facts.unknownInstructionAt === "number") {
    said.push({ key: "firstScreenUnknownInstruction",
                params: { address: address(facts.unknownInstructionAt) } });
  }
  if (facts.outsideMemory) said.push({ key: "firstScreenOutsideMemory", params: {} });
  if (facts.xoChip) said.push({ key: "firstScreenXoChip", params: {} });
  else if (facts.superChip) said.push({ key: "firstScreenSuperChip", params: {} });
  return said;
}
