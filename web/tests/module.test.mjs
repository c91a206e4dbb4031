// The WebAssembly module against the native command line: the same link file
// byte for byte for the real ROMs on every model, the same names for the
// folder and variable name cases, and the same refusal of a ROM over 4096
// bytes; its group file against libtifiles, which reads it back entry by
// entry and groups the command line's files into the same bytes, and a
// malformed group request that frees no group it did not make.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createHash } from "node:crypto";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import {
  CALCS, MAX_ROM_SIZE, modulePath, realRoms, romsDir, runNative, scratchDir, tifilesGroup,
  tifilesRead, tifilesTools,
} from "./support.mjs";

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

// Converts with the module as the page does; varName undefined means "not given".
function convert(calc, fileName, rom, { folder = "main", varName } = {}) {
  return velmora.convert({ calc, fileName, folder, varName, rom: new Uint8Array(rom) });
}

function nativeArgs({ folder, varName } = {}) {
  return [...(folder === undefined ? [] : ["-f", folder]),
          ...(varName === undefined ? [] : ["-v", varName])];
}

// The module's result must be what the native tool writes under the same name.
function assertSameAsNative(fileName, rom, calc, options = {}) {
  const result = convert(calc, fileName, rom, options);
  const native = runNative(fileName, rom, calc, nativeArgs(options));
  assert.equal(native.status, 0, native.stderr);
  assert.deepEqual([...native.written.keys()], [result.outputName], fileName);
  assert.ok(Buffer.from(result.bytes).equals(native.written.get(result.outputName)),
            `${fileName} for ${calc}: the bytes differ from the command line's`);
  return result;
}

describe("real ROMs", () => {
  const roms = realRoms();
  test("every ROM of at most 4096 bytes, every model, byte for byte", (t) => {
    if (!roms) return t.skip(`${romsDir} is not there`);
    const fitting = roms.filter((rom) => rom.bytes.length <= MAX_ROM_SIZE);
    assert.ok(fitting.length > 0);
    for (const rom of fitting) {
      for (const { calc } of CALCS) {
        const result = assertSameAsNative(rom.name, rom.bytes, calc);
        assert.equal(result.romSize, rom.bytes.length);
        assert.equal(result.bytes.length, result.compressedSize + 99, rom.name);
      }
    }
    t.diagnostic(`${fitting.length} ROMs x ${CALCS.length} models`);
  });

  test("every larger ROM is refused as by the command line", (t) => {
    if (!roms) return t.skip(`${romsDir} is not there`);
    const larger = roms.filter((rom) => rom.bytes.length > MAX_ROM_SIZE);
    for (const rom of larger) {
      const result = convert("ti89", rom.name, rom.bytes);
      assert.equal(result.error, "Kind(InvalidData)", rom.name);
      assert.equal(result.bytes, undefined);
      const native = runNative(rom.name, rom.bytes, "ti89");
      assert.equal(native.status, 1);
      assert.equal(native.stderr, "Error: Kind(InvalidData)\n");
    }
    t.diagnostic(`${larger.length} ROMs over ${MAX_ROM_SIZE} bytes`);
  });
});

describe("size limit", () => {
  test("4096 bytes convert, 4097 are refused, an empty ROM converts", () => {
    const filled = (size) => Buffer.alloc(size, 0xa5);
    assertSameAsNative("full.ch8", filled(4096), "v200");
    assertSameAsNative("empty.ch8", filled(0), "ti92p");
    const refused = convert("ti89", "over.ch8", filled(4097));
    assert.equal(refused.error, "Kind(InvalidData)");
    assert.equal(refused.romSize, 4097);
    assert.equal(refused.outputName, "over.89y");
    assert.equal(velmora.maxRomSize, 4096);
  });

  test("the module tells the page how much of a file to read and how a ROM too long is refused", () => {
    assert.equal(velmora.readLimit, 4097);
    assert.equal(velmora.tooLongError, "Kind(InvalidData)");
    assert.equal(convert("ti89", "over.ch8", Buffer.alloc(velmora.readLimit)).error, velmora.tooLongError);
  });

  test("a ROM larger than the module's memory is refused like any other", () => {
    const huge = convert("ti89", "huge.ch8", Buffer.alloc(32 << 20));
    assert.equal(huge.error, "Kind(InvalidData)");
    assert.equal(huge.romSize, 32 << 20);
  });
});

describe("sha1", () => {
  const nodeSha1 = (bytes) => createHash("sha1").update(bytes).digest("hex");

  test("the same digest as node:crypto at every padding edge, for large files and every real ROM", (t) => {
    const sizes = [0, 1, 3, 55, 56, 63, 64, 65, 119, 120, 4095, 4096, 4097, 1 << 20];
    for (const size of sizes) {
      const bytes = new Uint8Array(size).map((_, i) => (i * 131 + size) & 0xff);
      assert.equal(velmora.sha1(bytes), nodeSha1(bytes), `${size} bytes`);
    }
    assert.equal(velmora.sha1(new TextEncoder().encode("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    const roms = realRoms();
    if (!roms) return t.skip(`${romsDir} is not there`);
    for (const rom of roms) assert.equal(velmora.sha1(new Uint8Array(rom.bytes)), nodeSha1(rom.bytes), rom.name);
  });
});

describe("calculator table", () => {
  // Written out here, so that a change to the core's table shows.
  test("the models in the command line's order, with their names and extensions", () => {
    assert.deepEqual(velmora.calculators, [
      { value: "ti89", name: "TI-89 / TI-89 Titanium", extension: ".89y", groupExtension: ".89g" },
      { value: "ti92p", name: "TI-92 Plus", extension: ".9xy", groupExtension: ".9xg" },
      { value: "v200", name: "Voyage 200", extension: ".v2y", groupExtension: ".v2g" },
    ]);
    assert.deepEqual(velmora.calculators.map((model) => model.value), CALCS.map(({ calc }) => calc));
    assert.equal(velmora.defaultFolder, "main");
  });
});

describe("names", () => {
  const rom = Buffer.from([0x00, 0xe0, 0x12, 0x00]);
  const bytes = (text) => [...Buffer.from(text, "utf8")];
  // fileName, options, then the output name and the stored folder and variable.
  const cases = [
    ["pong.ch8", {}, "pong.89y", bytes("main"), bytes("pong")],
    ["spaceinvaders.ch8", {}, "spaceinvaders.89y", bytes("main"), bytes("spaceinv")],
    ["PONG.CH8", {}, "PONG.CH8.89y", bytes("main"), bytes("PONG.CH8")],
    ["game.rom", {}, "game.89y", bytes("main"), bytes("game")],
    ["game.rom.ch8", {}, "game.89y", bytes("main"), bytes("game")],
    ["game.ch8.rom", {}, "game.ch8.89y", bytes("main"), bytes("game.ch8")],
    ["game.bin", {}, "game.bin.89y", bytes("main"), bytes("game.bin")],
    [".ch8", {}, ".89y", bytes("main"), []],
    // A Windows path names the file after its last backslash or drive, as "/" does.
    ["C:\\roms\\pong.ch8", {}, "C:\\roms\\pong.89y", bytes("main"), bytes("pong")],
    ["C:pong.ch8", {}, "C:pong.89y", bytes("main"), bytes("pong")],
    ["games\\tetris.rom", {}, "games\\tetris.89y", bytes("main"), bytes("tetris")],
    ["dir\\", {}, "dir\\.89y", bytes("main"), []],
    ["pong.ch8", { varName: "" }, "pong.89y", bytes("main"), []],
    ["pong.ch8", { varName: "My Game!" }, "pong.89y", bytes("main"), bytes("My Game!")],
    ["pong.ch8", { folder: "" }, "pong.89y", [], bytes("pong")],
    ["pong.ch8", { folder: "chip8games" }, "pong.89y", bytes("chip8gam"), bytes("pong")],
    // One letter and four two-byte characters: the fourth is cut after its first byte.
    ["pong.ch8", { varName: "a\u00e9\u00e9\u00e9\u00e9" }, "pong.89y", bytes("main"),
     [...bytes("a\u00e9\u00e9\u00e9"), 0xc3]],
    ["jeu-\u00e9t\u00e9.ch8", {}, "jeu-\u00e9t\u00e9.89y", bytes("main"),
     bytes("jeu-\u00e9t\u00e9").slice(0, 8)],
    ["\u30b2\u30fc\u30e0.ch8", { folder: "\u30b2\u30fc\u30e0" }, "\u30b2\u30fc\u30e0.89y",
     bytes("\u30b2\u30fc\u30e0").slice(0, 8), bytes("\u30b2\u30fc\u30e0").slice(0, 8)],
  ];
  for (const [fileName, options, outputName, folder, variable] of cases) {
    test(`${fileName} ${JSON.stringify(options)}`, () => {
      const result = assertSameAsNative(fileName, rom, "ti89", options);
      assert.equal(result.outputName, outputName);
      assert.deepEqual([...result.folder], folder);
      assert.deepEqual([...result.variable], variable);
    });
  }

  test("the extension follows the model", () => {
    for (const { calc, extension } of CALCS)
      assert.equal(assertSameAsNative("roms.ch8", rom, calc).outputName, "roms" + extension);
  });

  // What no Linux shell can pass: the Windows build's command line keeps an
  // unpaired surrogate as its own three bytes (and then refuses the name as
  // not UTF-8); the page has no such check, so those bytes are stored.
  test("an unpaired surrogate in a name is its own three bytes, as in the Windows build", () => {
    const cases = [
      ["pong.ch8", { varName: "x\ud800" }, [0x78, 0xed, 0xa0, 0x80]],
      ["pong.ch8", { varName: "\udc00y" }, [0xed, 0xb0, 0x80, 0x79]],
      // A high surrogate before a letter leaves the letter alone.
      ["pong.ch8", { varName: "\ud800a" }, [0xed, 0xa0, 0x80, 0x61]],
      ["x\udfff.ch8", {}, [0x78, 0xed, 0xbf, 0xbf]],
      // A pair is one character.
      ["\ud83d\ude00.ch8", {}, [0xf0, 0x9f, 0x98, 0x80]],
    ];
    for (const [fileName, options, variable] of cases) {
      const result = convert("ti89", fileName, rom, options);
      assert.deepEqual([...result.variable], variable, JSON.stringify([fileName, options]));
      assert.deepEqual([...result.bytes.subarray(64, 72)], [...variable, 0, 0, 0, 0]);
    }
    const folder = "f\ud800";
    const group = velmora.group({ calc: "ti89", folder, roms: [{ fileName: "x\ud800.ch8", rom }] });
    const stored = convert("ti89", "x\ud800.ch8", rom, { folder });
    assert.deepEqual([...stored.folder], [0x66, 0xed, 0xa0, 0x80]);
    assert.ok(Buffer.from(group.bytes).includes(Buffer.from([0x66, 0xed, 0xa0, 0x80, 0, 0, 0, 0])));
    assert.ok(Buffer.from(group.bytes).includes(Buffer.from([0x78, 0xed, 0xa0, 0x80, 0, 0, 0, 0])));
  });

  test("a calculator the command line does not know is refused", () => {
    assert.equal(convert("TI89", "pong.ch8", rom).error, "unknown calculator");
  });
});

describe("group file", () => {
  // A few real ROMs (or made-up ones without them), one renamed, one empty,
  // one over the limit, which the group leaves out.
  function groupRoms() {
    const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE);
    const picked = real.filter((_, i) => i % 9 === 0).map((rom) => ({ fileName: rom.name, rom: rom.bytes }));
    return [
      ...picked,
      { fileName: "pong.ch8", rom: Buffer.from([0x00, 0xe0, 0x12, 0x00]) },
      { fileName: "spaceinvaders.ch8", varName: "invaders", rom: Buffer.from([0xa2, 0x2a, 0x60, 0x0c]) },
      { fileName: "empty.ch8", rom: Buffer.alloc(0) },
      { fileName: "too-big.ch8", rom: Buffer.alloc(MAX_ROM_SIZE + 1, 0x12) },
    ].map((rom) => ({ ...rom, rom: new Uint8Array(rom.rom) }));
  }

  for (const { calc, extension } of CALCS) {
    test(`${calc}: libtifiles reads it back entry by entry and writes the same bytes`, (t) => {
      if (!tifilesTools()) return t.skip("the libtifiles helpers are not built");
      const roms = groupRoms();
      const folder = "games";
      const group = velmora.group({ calc, folder, roms });
      assert.equal(group.outputName, "velmora" + extension.slice(0, 3) + "g");
      const dir = scratchDir("velmora-group-");
      try {
        const singles = [];
        for (const rom of roms.slice(0, -1)) {
          const native = runNative(rom.fileName, rom.rom, calc, [
            "-f", folder, ...(rom.varName === undefined ? [] : ["-v", rom.varName])]);
          const [[, file]] = native.written;
          singles.push(path.join(dir, `${singles.length}${extension}`));
          fs.writeFileSync(singles.at(-1), file);
        }
        const groupPath = path.join(dir, group.outputName);
        fs.writeFileSync(groupPath, group.bytes);
        const read = tifilesRead(groupPath);
        assert.deepEqual(read.entries, singles.map((file) => tifilesRead(file).entries[0]));
        assert.ok(Buffer.from(group.bytes).equals(tifilesGroup(singles, extension.slice(0, 3) + "g")),
                  "libtifiles' group of the command line's files");
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }

  test("no ROM, none that converts, or a request it cannot take gives no group file, as a value", () => {
    assert.equal(velmora.group({ calc: "ti89", folder: "main", roms: [] }).error, "Kind(InvalidInput)");
    const over = { fileName: "big.ch8", rom: new Uint8Array(MAX_ROM_SIZE + 1) };
    assert.equal(velmora.group({ calc: "ti89", folder: "main", roms: [over] }).error,
                 "Kind(InvalidInput)");
    assert.equal(velmora.group({ calc: "TI89", folder: "main", roms: [] }).error, "unknown calculator");
    // A request the module cannot take comes back as a failure, not an exception.
    const wrong = velmora.group({ calc: "ti89", folder: "main", roms: null });
    assert.equal(wrong.outputName, "velmora.89g");
    assert.match(wrong.error, /TypeError/);
  });

  test("a malformed request touches no group the module did not make: no call into it traps", async () => {
    const { module, traps } = await watchedModule();
    const rom = { fileName: "a.ch8", rom: new Uint8Array([0x12, 0x00]) };
    const good = () => module.group({ calc: "ti89", folder: "main", roms: [rom] });
    const made = good();
    for (const [what, request] of [
      ["no request", null], ["undefined", undefined], ["a calculator that throws", { get calc() { throw new Error("no"); } }],
      ["no ROMs", { calc: "ti89", folder: "main", roms: null }], ["a ROM that is null", { calc: "ti89", folder: "main", roms: [null] }],
    ]) {
      assert.ok(module.group(request).error, what);
      assert.deepEqual(traps, [], what);
    }
    assert.deepEqual(good(), made);
  });
});

// A module of its own whose every call into the WebAssembly is watched: the
// traps (a wasm fault, such as freeing what was never allocated) that
// reached a caller, even one that went on.
async function watchedModule() {
  const traps = [];
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const { instance, module } = await instantiate(...args);
    const exports = Object.fromEntries(Object.entries(instance.exports).map(([name, value]) => [
      name, typeof value !== "function" ? value : (...values) => {
        try {
          return value(...values);
        } catch (error) {
          traps.push(String(error));
          throw error;
        }
      }]));
    return { instance: { exports }, module };
  };
  try {
    return { module: await createRequire(import.meta.url)(modulePath)(), traps };
  } finally {
    WebAssembly.instantiate = instantiate;
  }
}
