// The first screens in the WebAssembly module: the hand-made ROMs give the
// pictures the native interpreter's test holds them to (the one table of
// tests/support/first_screens.txt), every real ROM gives what the native
// interpreter gives, and a failure is a result with no picture; and
// first_screen.js's drawing and its facts in words, in every language.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import { translator } from "../page/language.js";
import {
  drawFirstScreen, hasFirstScreen, PICTURE_HEIGHT, PICTURE_WIDTH, firstScreenAlt, firstScreenFacts,
} from "../page/first_screen.js";

import { NO_FACTS, camel, handMadeCases, screenText as text } from "./first_screens.mjs";
import { LANGUAGES, modulePath, nativeBin, realRoms, repo, romsDir } from "./support.mjs";

// The native program that prints a ROM's first screen, built beside the
// native binary.
const printer = process.env.VELMORA_PRINT_FIRST_SCREEN ?? path.join(
    path.dirname(path.dirname(nativeBin)), "tests/first_screen/velmora_print_first_screen");

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

test("the hand-made ROMs give their known pictures, with each profile and the guess", () => {
  const cases = handMadeCases();
  assert.ok(cases.length > 0);
  const quirksOf = new Map(velmora.profiles.map(({ platform, quirks }) => [platform, quirks]));
  function check(c, screen, how) {
    const name = `${c.name} ${how}`;
    assert.equal(`${screen.width}x${screen.height}`, `${c.width}x${c.height}`, name);
    assert.ok(screen.pixels instanceof Uint8Array, name);
    assert.equal(screen.pixels.length, c.width * c.height, name);
    assert.equal(text(screen), c.picture, name);
    assert.deepEqual(screen.facts, c.facts, name);
    assert.equal(screen.stop, c.stop, name);
  }
  for (const c of cases) {
    for (const platform of c.profiles) {
      assert.ok(quirksOf.has(platform), `${c.name}: ${platform}`);
      const screen = velmora.firstScreen(new Uint8Array(c.rom), quirksOf.get(platform));
      assert.equal(screen.guessedPlatform, null, c.name);
      check(c, screen, `as ${platform}`);
    }
    if (c.guessed) {
      const screen = velmora.firstScreen(new Uint8Array(c.rom));
      assert.equal(screen.guessedPlatform, c.guessed, c.name);
      check(c, screen, "guessed");
    }
  }
});

test("every real ROM gives the native interpreter's picture and facts, twice, as the page runs it", (t) => {
  const roms = realRoms();
  if (!roms) return t.skip(`${romsDir} is not there`);
  if (!fs.existsSync(printer)) return t.skip(`${printer} is not built`);
  const printed = execFileSync(printer, roms.map((rom) => path.join(romsDir, rom.name)),
                               { maxBuffer: 64 << 20 });
  const native = printed.toString().trim().split("\n").map((line) => JSON.parse(line));
  assert.equal(native.length, roms.length);
  roms.forEach((rom, k) => {
    const bytes = new Uint8Array(rom.bytes);
    const quirks = velmora.knownGame(velmora.sha1(bytes))?.quirks;
    const screen = velmora.firstScreen(bytes, quirks);
    const expected = native[k];
    const { superChip, xoChip, unknownInstructionAt, outsideMemory, guessedPlatform } = expected;
    assert.deepEqual({ ...screen, pixels: screen.pixels.join("") }, {
      width: expected.width, height: expected.height, pixels: expected.pixels,
      facts: { superChip, xoChip, unknownInstructionAt, outsideMemory },
      stop: camel(expected.stop), guessedPlatform,
    }, rom.name);
    assert.deepEqual(velmora.firstScreen(bytes, quirks), screen, `${rom.name} again`);
  });
  t.diagnostic(`${roms.length} ROMs`);
});

// A real ROM's entry as tests/support/real_first_screens.txt writes it.
function realEntry(rom) {
  const bytes = new Uint8Array(rom.bytes);
  const sha1 = velmora.sha1(bytes);
  const known = velmora.knownGame(sha1);
  const screen = velmora.firstScreen(bytes, known?.quirks);
  const { superChip, xoChip, unknownInstructionAt, outsideMemory } = screen.facts;
  const facts = [superChip && "super_chip", xoChip && "xo_chip",
                 unknownInstructionAt !== null &&
                     `unknown_instruction_at 0x${unknownInstructionAt.toString(16).toUpperCase().padStart(3, "0")}`,
                 outsideMemory && "outside_memory"].filter(Boolean);
  let pixels = "";
  for (let at = 0; at + 4 <= screen.pixels.length; at += 4) {
    const [a, b, c, d] = screen.pixels.subarray(at, at + 4);
    pixels += ((a << 3) | (b << 2) | (c << 1) | d).toString(16);
  }
  const snake = (name) => name.replace(/[A-Z]/g, (letter) => "_" + letter.toLowerCase());
  return [`name: ${rom.name}`, `sha1: ${sha1}`,
          `profile: ${known ? known.platforms[0] ?? "none" : `guess ${screen.guessedPlatform}`}`,
          `screen: ${screen.width}x${screen.height}`, `facts: ${facts.length ? facts.join(" ") : "none"}`,
          `stop: ${snake(screen.stop)}`, `pixels: ${pixels}`].join("\n") + "\n";
}

test("every real ROM gives its committed first screen, as the page runs it", (t) => {
  const roms = realRoms();
  if (!roms) return t.skip(`${romsDir} is not there`);
  const file = path.join(repo, "tests/support/real_first_screens.txt");
  const committed = new Map();
  let name;
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    if (line.startsWith("name: ")) name = line.slice(6);
    committed.set(name, (committed.get(name) ?? "") + line + "\n");
  }
  assert.deepEqual([...committed.keys()].sort(), roms.map((rom) => rom.name).sort());
  for (const rom of roms) assert.equal(realEntry(rom), committed.get(rom.name), rom.name);
  t.diagnostic(`${roms.length} ROMs`);
});

test("what is no ROM gives no picture and throws nothing", () => {
  for (const given of [undefined, null, "rom", 42, [0x00, 0xe0], {}]) {
    const screen = velmora.firstScreen(given);
    assert.deepEqual({ ...screen, pixels: [...screen.pixels] },
                     { width: 0, height: 0, pixels: [], facts: NO_FACTS, stop: "failed",
                       guessedPlatform: null },
                     String(given));
    assert.equal(hasFirstScreen(screen), false);
    assert.deepEqual(firstScreenFacts(screen), []);
  }
});

// A canvas that keeps what is drawn on it, with the 2D context's calls the
// drawing makes.
function recordingCanvas() {
  const canvas = { width: 300, height: 150, drawn: null };
  canvas.getContext = (kind) => (kind !== "2d" ? null : {
    createImageData: (width, height) => ({
      width, height, data: new Uint8ClampedArray(width * height * 4),
    }),
    putImageData: (image, x, y) => {
      assert.deepEqual([x, y], [0, 0]);
      canvas.drawn = image;
    },
  });
  return canvas;
}

describe("drawing", () => {
  // A lit pixel at each corner of either resolution, and one in between.
  for (const [width, height] of [[64, 32], [128, 64]]) {
    test(`${width}x${height} fills the 128x64 canvas, each pixel ${PICTURE_WIDTH / width}x`, () => {
      const pixels = new Uint8Array(width * height);
      for (const at of [0, width - 1, (height - 1) * width, width * height - 1, 5 * width + 9])
        pixels[at] = 1;
      const canvas = recordingCanvas();
      assert.equal(drawFirstScreen(canvas, { width, height, pixels, facts: NO_FACTS }), true);
      assert.deepEqual([canvas.width, canvas.height], [PICTURE_WIDTH, PICTURE_HEIGHT]);
      const { data } = canvas.drawn;
      const scale = PICTURE_WIDTH / width;
      // Light on dark, every channel: red, green, blue, opaque.
      const lit = Uint8ClampedArray.from([0xf2, 0xf2, 0xe6, 0xff]);
      const dark = Uint8ClampedArray.from([0x1c, 0x1c, 0x22, 0xff]);
      for (let y = 0; y < PICTURE_HEIGHT; ++y) {
        for (let x = 0; x < PICTURE_WIDTH; ++x) {
          const wanted = pixels[Math.floor(y / scale) * width + Math.floor(x / scale)] ? lit : dark;
          const at = (y * PICTURE_WIDTH + x) * 4;
          assert.deepEqual(data.slice(at, at + 4), wanted, `(${x}, ${y})`);
        }
      }
    });
  }

  // [what, width, height, pixels, whether it is a picture]
  const SHAPES = [
    ["64x32", 64, 32, 64 * 32, true],
    ["128x64", 128, 64, 128 * 64, true],
    ["64x64", 64, 64, 64 * 64, false],
    ["128x32", 128, 32, 128 * 32, false],
    ["32x16", 32, 16, 32 * 16, false],
    ["64x32 with a pixel short", 64, 32, 64 * 32 - 1, false],
    ["128x64 with a pixel too many", 128, 64, 128 * 64 + 1, false],
  ];
  for (const [what, width, height, count, drawable] of SHAPES) {
    test(`a screen of ${what} is ${drawable ? "" : "no "}picture`, () => {
      const screen = { width, height, pixels: new Uint8Array(count), facts: NO_FACTS };
      assert.equal(hasFirstScreen(screen), drawable);
      assert.equal(drawFirstScreen(recordingCanvas(), screen), drawable);
    });
  }

  // A canvas whose browser gives up at one of the drawing's steps.
  const failing = (step) => {
    const canvas = recordingCanvas();
    const context = canvas.getContext("2d");
    const fail = () => { throw new Error(`${step} failed`); };
    canvas.getContext = step === "getContext" ? fail : () => ({ ...context, [step]: fail });
    return canvas;
  };
  for (const step of ["getContext", "createImageData", "putImageData"]) {
    test(`a canvas whose ${step} throws is reported as not drawn`, () => {
      const screen = velmora.firstScreen(new Uint8Array([0x12, 0x00]));
      assert.equal(drawFirstScreen(failing(step), screen), false);
    });
  }

  test("no picture, or no 2D context, leaves the canvas as it was", () => {
    const canvas = recordingCanvas();
    assert.equal(drawFirstScreen(canvas, velmora.firstScreen(null)), false);
    const short = { width: 64, height: 32, pixels: new Uint8Array(10), facts: NO_FACTS };
    assert.equal(drawFirstScreen(canvas, short), false);
    const screen = velmora.firstScreen(new Uint8Array([0x12, 0x00]));
    assert.equal(hasFirstScreen(screen), true);
    assert.equal(drawFirstScreen({ getContext: () => null }, screen), false);
    assert.deepEqual([canvas.width, canvas.height, canvas.drawn], [300, 150, null]);
  });
});

// What the run met, and what is said of it.
const FACT_ROWS = [
  ["plain CHIP-8", {}, []],
  ["SUPER-CHIP", { superChip: true }, [{ key: "firstScreenSuperChip", params: {} }]],
  ["XO-CHIP, which says SUPER-CHIP too", { superChip: true, xoChip: true },
   [{ key: "firstScreenXoChip", params: {} }]],
  ["an unknown instruction", { unknownInstructionAt: 0x2a4 },
   [{ key: "firstScreenUnknownInstruction", params: { address: "0x2A4" } }]],
  ["an unknown instruction at a low address", { unknownInstructionAt: 0x2e },
   [{ key: "firstScreenUnknownInstruction", params: { address: "0x02E" } }]],
  ["outside memory", { outsideMemory: true }, [{ key: "firstScreenOutsideMemory", params: {} }]],
  ["all of them, the stops first", { superChip: true, xoChip: true, unknownInstructionAt: 0xfff,
                                     outsideMemory: true },
   [{ key: "firstScreenUnknownInstruction", params: { address: "0xFFF" } },
    { key: "firstScreenOutsideMemory", params: {} }, { key: "firstScreenXoChip", params: {} }]],
];

describe("facts in words", () => {
  for (const [what, facts, said] of FACT_ROWS) {
    test(what, () => {
      const screen = {
        width: 64, height: 32, pixels: new Uint8Array(2048), facts: { ...NO_FACTS, ...facts },
      };
      assert.deepEqual(firstScreenFacts(screen), said);
    });
  }

  // A ROM the CHIP-8 database knows: its platform says what the guesses would.
  const KNOWN = { title: "Blinky", authors: [], year: "1991", platforms: ["superchip"], keys: {},
                  quirks: {} };
  const KNOWN_ROWS = [
    ["plain, SUPER-CHIP or XO-CHIP: nothing to add", [{}, { superChip: true }, { superChip: true, xoChip: true }], []],
    ["a stop on an unknown instruction or outside memory: cut short",
     [{ unknownInstructionAt: 0x2a4 }, { outsideMemory: true }, { superChip: true, outsideMemory: true }],
     [{ key: "firstScreenKnownCutShort", params: {} }]],
  ];
  for (const [what, factsList, said] of KNOWN_ROWS) {
    test(`a known ROM, ${what}`, () => {
      for (const facts of factsList) {
        const screen = { width: 64, height: 32, pixels: new Uint8Array(2048), facts: { ...NO_FACTS, ...facts } };
        assert.deepEqual(firstScreenFacts(screen, KNOWN), said, JSON.stringify(facts));
        assert.deepEqual(firstScreenFacts(screen, null), firstScreenFacts(screen), "unknown");
      }
    });
  }

  test("the module's facts of a file that is no program", () => {
    const screen = velmora.firstScreen(new Uint8Array([0x50, 0x4b, 0x03, 0x04]));
    assert.deepEqual(firstScreenFacts(screen),
                     [{ key: "firstScreenUnknownInstruction", params: { address: "0x200" } }]);
  });

  for (const { code } of LANGUAGES) {
    test(`every fact and the text alternative make a text in ${code}`, () => {
      const t = translator(code);
      for (const [, , said] of [...FACT_ROWS, ...KNOWN_ROWS]) {
        for (const { key, params } of said) {
          const words = t.text(key, params);
          if (params.address) assert.ok(words.includes(params.address), `${code} ${key}: ${words}`);
        }
      }
      const alt = firstScreenAlt("Pong.ch8");
      assert.equal(alt.key, "firstScreenAlt");
      assert.ok(t.text(alt.key, alt.params).includes("Pong.ch8"), code);
    });
  }
});
