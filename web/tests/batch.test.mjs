// The page's batch converter in Node, its modules imported from their
// sources, with the built module: a ZIP of the real ROMs gives every file
// byte for byte the command line's; the hostile archives (a declared 1 GiB,
// 20,000 entries, an entry that inflates beyond what it declares) are refused
// before any harm, and damaged, nested and odd entries each by name; the
// warnings each ROM gets; the rows the calculator would store under one
// name, which hold back the group file; the summary's counts; and the ZIP of
// every file.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { before, describe, test } from "node:test";

import { deflateSync, unzipSync, zipSync } from "fflate";

import * as batch from "../page/batch.js";
import * as warnings from "../page/warnings.js";
import * as zip from "../page/zip_reader.js";

import { EVERY_ROW_FILES, EVERY_ROW_SUMMARY } from "./every_row.mjs";
import { MAX_ROM_SIZE, modulePath, realRoms, romsDir, runNative } from "./support.mjs";

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

const settings = { calc: "ti89", folder: "main" };
const rom = new Uint8Array([0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xd0, 0x15, 0x12, 0x00]);
// Another ROM for each number, so that rows are no repeats of each other.
const romNumber = (n) => new Uint8Array([0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00]);

// Sets what the archive declares of an entry's size, in its local header and
// in the central directory, leaving its data as it is.
function declareSize(archive, name, size) {
  const bytes = Uint8Array.from(archive);
  const view = new DataView(bytes.buffer);
  const encoded = new TextEncoder().encode(name);
  for (const [signature, nameAt, sizeAt] of [[0x04034b50, 30, 22], [0x02014b50, 46, 24]]) {
    for (let at = 0; at + nameAt <= bytes.length; ++at) {
      if (view.getUint32(at, true) !== signature) continue;
      const named = bytes.subarray(at + nameAt, at + nameAt + encoded.length);
      if (named.every((byte, i) => byte === encoded[i])) view.setUint32(at + sizeAt, size, true);
    }
  }
  return bytes;
}

// What the page makes of the chosen files, through the functions it calls:
// the files set aside, a row per ROM, each converted under the name from
// its file, the clash index, and what depends on all the rows at once.
function rows(files, chosen = settings) {
  const all = batch.sources(files, velmora.maxRomSize);
  const setAside = all.filter((source) => source.setAside);
  const converted = batch.addRows(velmora, all.filter((source) => !source.setAside), chosen,
                                  batch.romIndex());
  const index = batch.clashIndex(chosen);
  converted.forEach((row, i) => index.set(i, row));
  const blocked = batch.groupBlocked(converted, index);
  return {
    rows: converted, setAside, index,
    clashing: converted.map((_, i) => index.others(i)),
    summary: batch.summary(converted, index, setAside.length),
    zip: blocked === "none" ? null : batch.zipFile(converted, chosen),
    group: blocked === "none" ? null : blocked ? { blocked } : batch.groupFile(velmora, converted, chosen),
  };
}

function archiveRefusal(archive) {
  const [row, ...rest] = rows([{ name: "pack.zip", bytes: archive }]).rows;
  assert.equal(rest.length, 0);
  return row.source.archiveRefusal;
}

describe("a ZIP of the real ROMs", () => {
  test("every entry converts as if chosen alone, byte for byte the command line's", (t) => {
    const real = realRoms();
    if (!real) return t.skip(`${romsDir} is not there`);
    const entries = Object.fromEntries(real.map((r) => ["chip8/games/" + r.name, new Uint8Array(r.bytes)]));
    const { rows: converted, clashing, group } = rows([{ name: "pack.zip", bytes: zipSync(entries) }]);
    assert.equal(converted.length, real.length);
    for (const [i, r] of real.entries()) {
      const row = converted[i];
      assert.equal(row.source.name, r.name);
      assert.equal(row.source.path, "chip8/games/" + r.name);
      assert.equal(row.source.archive, "pack.zip");
      const native = runNative(r.name, r.bytes, "ti89");
      if (r.bytes.length > MAX_ROM_SIZE) {
        // Refused by the size the archive declares, never inflated.
        assert.equal(native.status, 1);
        assert.equal(row.source.bytes, undefined);
        assert.deepEqual([row.result.error, row.result.romSize], ["Kind(InvalidData)", r.bytes.length]);
        continue;
      }
      const [[name, file]] = native.written;
      assert.equal(row.downloadName, name);
      assert.ok(Buffer.from(row.result.bytes).equals(file), r.name);
    }
    // The three 8ceattourny ROMs all become main\8ceattou.
    const attorney = real.map((r, i) => [r.name, i]).filter(([name]) => name.startsWith("8ceattourny"));
    assert.equal(attorney.length, 3);
    for (const [, i] of attorney)
      assert.deepEqual(clashing[i], attorney.map(([, j]) => j).filter((j) => j !== i));
    assert.deepEqual(group, { blocked: "clash" }, "no group while rows clash");
    t.diagnostic(`${real.length} ROMs in one ZIP`);
  });
});

describe("hostile and damaged archives", () => {
  test("an archive that declares 1 GiB is refused before anything is inflated", () => {
    const archive = declareSize(zipSync({ "a.ch8": rom, "b.ch8": rom }, { level: 0 }), "b.ch8", 2 ** 30);
    assert.deepEqual(archiveRefusal(archive),
                     { key: "reasonZipTooLarge", params: { size: 2 ** 30 + rom.length, max: 64 * 2 ** 20 } });
  });

  test("20,000 entries are refused, 10,000 open", () => {
    const entries = (count) => Object.fromEntries(Array.from({ length: count }, (_, i) => [`r${i}.ch8`, rom]));
    assert.deepEqual(archiveRefusal(zipSync(entries(20000), { level: 0 })),
                     { key: "reasonZipTooManyEntries", params: { count: 20000, max: 10000 } });
    const opened = zip.open(zipSync(entries(10000), { level: 0 }), { maxEntrySize: MAX_ROM_SIZE });
    assert.equal(opened.entries.length, 10000);
  });

  test("an entry that inflates beyond what it declares is a refused row; the others convert", () => {
    // 16 MiB of zeros deflate to about 16 KB; the archive claims 100 bytes.
    const bomb = deflateSync(new Uint8Array(16 * 2 ** 20), { level: 9 });
    const zeros = [new Uint8Array(16 * 2 ** 20), { level: 9 }];
    const archive = declareSize(zipSync({ "ok.ch8": rom, "bomb.ch8": zeros }), "bomb.ch8", 100);
    assert.ok(archive.length < bomb.length + 1000);
    // A stream of a plausible length that still gives more than declared,
    // and a stored entry with more bytes than declared.
    const short = declareSize(zipSync({ "x.ch8": new Uint8Array(4096) }), "x.ch8", 4000);
    const stored = declareSize(zipSync({ "s.ch8": rom }, { level: 0 }), "s.ch8", 4);
    const other = new Uint8Array([0x12, 0x34]);
    const made = rows([{ name: "pack.zip", bytes: archive }, { name: "short.zip", bytes: short },
                       { name: "stored.zip", bytes: stored }, { name: "other.ch8", bytes: other }]).rows;
    assert.deepEqual(made.map((row) => [row.source.name, row.source.refusal?.key ?? row.downloadName]), [
      ["ok.ch8", "ok.89y"], ["bomb.ch8", "reasonDamagedEntry"], ["x.ch8", "reasonDamagedEntry"],
      ["s.ch8", "reasonDamagedEntry"], ["other.ch8", "other.89y"],
    ]);
    for (const row of made.filter((r) => !batch.converted(r))) assert.deepEqual(row.warnings, []);
  });

  test("streams that inflate far and then fail make the archive damaged before long", () => {
    // Zeros inflate a thousandfold; cut short, the stream fails at its end.
    const far = deflateSync(new Uint8Array(9 * 2 ** 20), { level: 9 }).subarray(0, 9000);
    // Stored as they are, then declared as 4096 bytes deflated.
    const cutStreams = (names) => {
      const archive = zipSync(Object.fromEntries(names.map((name) => [name, far])), { level: 0 });
      const view = new DataView(archive.buffer);
      for (let at = 0; at < archive.length - 4; ++at) {
        const signature = view.getUint32(at, true);
        if (signature === 0x04034b50) view.setUint16(at + 8, 8, true);
        if (signature === 0x02014b50) {
          view.setUint16(at + 10, 8, true);
          view.setUint32(at + 24, 4096, true);
        }
      }
      return archive;
    };
    const many = cutStreams(Array.from({ length: 20 }, (_, i) => `f${i}.ch8`));
    assert.deepEqual(archiveRefusal(many), { key: "reasonZipDamaged", params: {} });
    // One such entry is refused by name.
    const [entry] = zip.open(cutStreams(["f.ch8"]), { maxEntrySize: MAX_ROM_SIZE }).entries;
    assert.equal(entry.refusal.key, "reasonDamagedEntry");
  });

  test("damaged archives and entries, nested archives, folders and names", () => {
    const good = zipSync({ "a.ch8": rom });
    assert.deepEqual(archiveRefusal(good.subarray(0, good.length - 30)), { key: "reasonZipDamaged", params: {} });
    assert.deepEqual(archiveRefusal(new TextEncoder().encode("not a zip at all")), { key: "reasonZipDamaged", params: {} });
    const corrupt = Uint8Array.from(zipSync({ "c.ch8": rom }, { level: 0 }));
    corrupt[30 + "c.ch8".length] ^= 0xff;  // the first byte of its data: the CRC no longer holds
    const inner = zipSync({ "x.ch8": rom });
    const archive = zipSync({
      "roms/": new Uint8Array(0),
      "__MACOSX/roms/._a.ch8": rom,
      "roms/a.ch8": rom,
      "roms/inner.zip": inner,
      "roms/big.ch8": new Uint8Array(MAX_ROM_SIZE + 1),
      "caf\u00e9\u2615.ch8": rom,
    });
    const opened = zip.open(archive, { maxEntrySize: MAX_ROM_SIZE });
    assert.deepEqual(opened.entries.map((e) => [e.path, e.name, e.refusal?.key ?? e.declaredSize ?? e.bytes.length]), [
      ["roms/a.ch8", "a.ch8", rom.length],
      ["roms/inner.zip", "inner.zip", "reasonNestedArchive"],
      ["roms/big.ch8", "big.ch8", MAX_ROM_SIZE + 1],
      ["caf\u00e9\u2615.ch8", "caf\u00e9\u2615.ch8", rom.length],
    ]);
    const [damaged] = zip.open(corrupt, { maxEntrySize: MAX_ROM_SIZE }).entries;
    assert.equal(damaged.refusal.key, "reasonDamagedEntry");
  });

  test("a damaged archive is refused or read, never a fault: every byte of one changed in turn", () => {
    const archive = zipSync({ "roms/a.ch8": rom, "b.ch8": [new Uint8Array(600).fill(7), { level: 9 }] });
    for (let at = 0; at < archive.length; ++at) {
      for (const value of [0x00, 0xff, archive[at] ^ 0x01]) {
        const bytes = Uint8Array.from(archive);
        bytes[at] = value;
        const opened = zip.open(bytes, { maxEntrySize: MAX_ROM_SIZE });
        assert.ok(opened.refusal || Array.isArray(opened.entries), `byte ${at} = ${value}`);
        for (const entry of opened.entries ?? [])
          assert.ok(entry.bytes || entry.refusal || entry.declaredSize !== undefined, `byte ${at}`);
      }
    }
  });

  test("of a file only what decides it is read: 4097 bytes, or a ZIP whole up to 80 MiB", async () => {
    // A file of any size that says how much of it was read; its bytes are
    // `byte` throughout but for `start`.
    const counted = (name, size, { byte = 0x12, start = [] } = {}) => {
      const file = {
        name, size, read: 0,
        slice(from, to = size) {
          const part = new Uint8Array(Math.min(to, size) - from).fill(byte);
          part.set(start.slice(from, from + part.length));
          file.read += part.length;
          return new Blob([part]);
        },
        arrayBuffer: () => file.slice(0).arrayBuffer(),
      };
      return file;
    };
    const max = zip.LIMITS.fileSize;
    const archive = zipSync({ "a.ch8": rom }, { level: 0 });
    // A ZIP of exactly the limit: the archive at the end of what comes before
    // it, as in a self-extractor.
    const atLimit = new Blob([new Uint8Array(max - archive.length), archive]);
    const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
    const files = [
      [counted("movie.ch8", 3 * 2 ** 30), 4097],
      [counted("photo.bin", 5000, { byte: 0, start: png }), 4097],
      [counted("huge.zip", max + 1), 4097],
      [Object.assign(atLimit, { name: "pack.zip" }), max],
    ];
    const read = [];
    for (const [file] of files) read.push(await batch.readFile(file, velmora.readLimit));
    assert.deepEqual(read.map((r) => r.bytes.length), files.map(([, length]) => length));
    assert.deepEqual(files.slice(0, 3).map(([file]) => file.read), [4097, 4097, 4097]);
    const made = rows(read);
    assert.deepEqual(made.setAside.map((source) => [source.name, source.declaredSize]), [["photo.bin", 5000]]);
    const [movie, huge, entry] = made.rows;
    assert.deepEqual(movie.result, { error: "Kind(InvalidData)", romSize: 3 * 2 ** 30 });
    assert.deepEqual(movie.warnings, []);
    assert.deepEqual(huge.source.archiveRefusal,
                     { key: "reasonZipFileTooLarge", params: { size: max + 1, max } });
    assert.equal(entry.downloadName, "a.89y");
    assert.equal(made.rows.length, 3);
  });

  test("a file that cannot be read is a row that says so", async () => {
    const gone = { name: "gone.ch8", size: 10, arrayBuffer: () => Promise.reject(new Error("It is gone.")) };
    assert.deepEqual(await batch.readFile(gone, velmora.readLimit),
                     { name: "gone.ch8", readError: "It is gone." });
  });

  test("a name without the UTF-8 flag is read as code page 437 unless it is UTF-8", () => {
    const archive = Uint8Array.from(zipSync({ "xx.ch8": rom }, { level: 0 }));
    const view = new DataView(archive.buffer);
    // "\x82t\x82.ch8" in code page 437 is "été.ch8" only when read as such.
    for (let at = 0; at < archive.length - 4; ++at) {
      const signature = view.getUint32(at, true);
      if (signature === 0x02014b50) archive.set([0x82, 0x74], at + 46);
    }
    const [entry] = zip.open(archive, { maxEntrySize: MAX_ROM_SIZE }).entries;
    assert.equal(entry.name, "\u00e9t.ch8");
  });
});

describe("warnings", () => {
  const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]);
  const text = (s) => new TextEncoder().encode(s);
  // A warning as [key, params, characters, kind], its unset tail left out.
  const notRom = (kind) => ["warnNotRom", undefined, undefined, kind];
  // File name, variable name (null: from the file name), ROM, the warnings.
  const cases = [
    ["pong.ch8", null, rom, []],
    ["spaceinvaders.ch8", null, rom, []],  // clipped to spaceinv, which the calculator types
    ["pong.ch8", "", rom, [["warnNameEmpty"]]],
    ["1dcell.ch8", null, rom, [["warnNameDigitFirst", { name: "1dcell" }]]],
    ["pong.ch8", "my game", rom, [["warnNameCharacters", { name: "my game" }, [" "]]]],
    ["GAME.CH8", null, rom, [["warnNameCharacters", { name: "GAME.CH8" }, ["."]],
                             ["warnNameCapitals", { name: "GAME.CH8", lower: "game.ch8" }]]],
    ["pong.ch8", "Pong", rom, [["warnNameCapitals", { name: "Pong", lower: "pong" }]]],
    ["mini-lights-out.ch8", null, rom, [["warnNameCharacters", { name: "mini-lig" }, ["-"]]]],
    ["9-x.ch8", null, rom,
     [["warnNameDigitFirst", { name: "9-x" }], ["warnNameCharacters", { name: "9-x" }, ["-"]]]],
    ["caf\u00e9.ch8", null, rom, [["warnNameCharacters", { name: "caf\u00e9" }, ["\u00e9"]]]],
    ["empty.ch8", null, new Uint8Array(0), [["warnEmptyRom"]]],
    ["photo.ch8", null, png, [notRom("kindPng")]],
    ["photo.jpg", "photo", new Uint8Array([0xff, 0xd8, 0xff, 0xe0]), [notRom("kindJpeg")]],
    ["anim.ch8", null, text("GIF89a...."), [notRom("kindGif")]],
    ["manual.ch8", null, text("%PDF-1.4\n"), [notRom("kindPdf")]],
    ["roms.ch8", null, new Uint8Array([0x1f, 0x8b, 0x08, 0x00]), [["warnGzip"]]],
    [".ch8", null, rom, [["warnUntitled", { name: ".89y", file: "untitled.89y" }], ["warnNameEmpty"]]],
    ["\ufeffbrix.ch8", null, rom, [["warnNameCharacters", { name: "\ufeffbrix" }, ["\ufeff"]]]],
    ["br\ufeffix.ch8", null, rom, [["warnNameCharacters", { name: "br\ufeffix" }, ["\ufeff"]]]],
    ["\ufeffspace invaders deluxe.ch8", null, rom, [["warnNameCharacters", { name: "\ufeffspace" }, ["\ufeff"]]]],
  ];
  for (const [fileName, varName, bytes, expected] of cases) {
    test(`${JSON.stringify(fileName)} named ${JSON.stringify(varName)}, ${bytes.length} bytes`, () => {
      const row = batch.convertRow(velmora, { name: fileName, bytes }, settings, varName);
      const shown = row.warnings.map((w) => [w.key, w.params, w.characters, w.kind]
          .filter((part, i, all) => all.slice(i).some((p) => p !== undefined)));
      assert.deepEqual(shown, expected);
      // A warning never stops the file: it is the command line's.
      const native = runNative(fileName, bytes, "ti89", varName === null ? [] : ["-v", varName]);
      const [[name, file]] = native.written;
      assert.equal(row.result.outputName, name);
      assert.ok(Buffer.from(row.result.bytes).equals(file));
    });
  }

  test("a byte-order mark in a name, chosen or in a ZIP, is shown as the calculator stores it", () => {
    const archive = zipSync({ "roms/\ufeffbrix.ch8": rom });
    for (const row of rows([{ name: "\ufeffbrix.ch8", bytes: rom }, { name: "pack.zip", bytes: archive }]).rows) {
      assert.deepEqual(Array.from(row.result.variable.subarray(0, 3)), [0xef, 0xbb, 0xbf]);
      assert.equal(warnings.fieldText(row.result.variable), "\ufeffbrix");
      assert.deepEqual(row.warnings.map((warning) => warning.characters), [["\ufeff"]]);
    }
  });

  test(".ch8 is offered as untitled.89y with the same bytes", () => {
    const row = batch.convertRow(velmora, { name: ".ch8", bytes: rom }, { calc: "v200", folder: "main" });
    assert.equal(row.result.outputName, ".v2y");
    assert.equal(row.downloadName, "untitled.v2y");
  });
});

describe("clashes and the group file", () => {
  test("rows clash on the stored 8-byte fields; renaming one ends it", () => {
    const files = ["octojam1title.ch8", "octojam10title.ch8", "game.ch8", "game.rom", "pong.ch8"]
        .map((name, i) => ({ name, bytes: romNumber(i) }));
    const result = rows(files);
    assert.deepEqual(result.clashing, [[1], [0], [3], [2], []]);
    assert.deepEqual(result.group, { blocked: "clash" });
    const renamed = result.rows.map((row, i) =>
      batch.convertRow(velmora, row.source, settings, i === 1 ? "octo10" : i === 3 ? "gamerom" : null));
    const index = batch.clashIndex(settings);
    renamed.forEach((row, i) => index.set(i, row));
    assert.deepEqual(renamed.map((_, i) => index.others(i)), [[], [], [], [], []]);
    const group = batch.groupFile(velmora, renamed, settings);
    assert.equal(group.outputName, "velmora.89g");
    assert.ok(Buffer.from(group.bytes).equals(Buffer.from(velmora.group({
      ...settings,
      roms: files.map((file, i) => ({ fileName: file.name, varName: renamed[i].varName, rom: file.bytes })),
    }).bytes)));
  });

  test("the group file is the converted rows' once none clash; none when no row converted", () => {
    const files = [{ name: "pong.ch8", bytes: rom }, { name: "tetris.ch8", bytes: romNumber(1) },
                   { name: "big.ch8", bytes: new Uint8Array(MAX_ROM_SIZE + 1) }];
    const { rows: converted, group } = rows(files);
    assert.equal(group.outputName, "velmora.89g");
    assert.deepEqual(group, batch.groupFile(velmora, converted.slice(0, 2), settings));
    const none = rows(files.slice(2));
    assert.deepEqual([none.zip, none.group], [null, null]);
  });

  test("a different folder, or another byte within 8, is no clash; the ninth byte is", () => {
    const [a, b] = ["spaceinvaders", "spaceinvasion"].map((name, i) => ({ name: name + ".ch8", bytes: romNumber(i) }));
    assert.deepEqual(rows([a, b]).clashing, [[1], [0]]);
    assert.deepEqual(rows([a, { ...b, name: "spaceinv.ch8" }, { name: "Spaceinw.ch8", bytes: romNumber(3) }]).clashing,
                     [[1], [0], []]);
    const index = batch.clashIndex({ calc: "ti89", folder: "games" });
    index.set(0, batch.convertRow(velmora, a, { calc: "ti89", folder: "games" }));
    const inMain = batch.clashIndex(settings);
    inMain.set(1, batch.convertRow(velmora, a, settings));
    assert.deepEqual([index.others(0), inMain.others(1)], [[], []]);
  });
});

describe("the summary and the ZIP", () => {
  test("the summary counts every kind of row the page shows", () => {
    const files = EVERY_ROW_FILES.map(([name, bytes]) => ({ name, bytes: new Uint8Array(bytes) }));
    assert.deepEqual(rows(files).summary, EVERY_ROW_SUMMARY);
  });

  test("the ZIP holds every converted file in the rows' order, a repeated name numbered", () => {
    const files = [
      { name: "pong.ch8", bytes: rom },
      { name: "pong.rom", bytes: rom.subarray(0, 8) },
      { name: "big.ch8", bytes: new Uint8Array(MAX_ROM_SIZE + 1) },
      { name: ".ch8", bytes: romNumber(1) },
    ];
    const v200 = { calc: "v200", folder: "main" };
    const { rows: converted, zip: archive } = rows(files, v200);
    assert.equal(archive.name, "velmora-v200.zip");
    const entries = unzipSync(archive.bytes);
    assert.deepEqual(Object.keys(entries), ["pong.v2y", "pong (2).v2y", "untitled.v2y"]);
    assert.deepEqual(Object.values(entries), converted.filter(batch.converted).map((row) => row.result.bytes));
    // Each entry made on Unix (the high byte of "version made by"), an
    // ordinary file readable by all.
    const view = new DataView(archive.bytes.buffer, archive.bytes.byteOffset, archive.bytes.length);
    const made = [];
    for (let at = 0; at + 46 <= archive.bytes.length; ++at) {
      if (view.getUint32(at, true) === 0x02014b50)
        made.push([archive.bytes[at + 5], view.getUint32(at + 38, true) >>> 16]);
    }
    assert.deepEqual(made, Array(3).fill([3, 0o100644]));
  });
});
