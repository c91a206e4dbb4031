// A ROM pack through the batch functions the page calls, in Node with the
// built module: clashes as the calculator sees them (letters in either case
// one), the saved ZIP's entries stored under names distinct in any case that
// Windows can create, as Info-ZIP's unzip reads them, ticking a row in
// and out of the ZIP and the group, a known ROM never set aside, a repeated ROM unticked and saying
// which it repeats (across two choices too) by the SHA-1 of its bytes while
// it is left out, "Make all names usable" giving
// the command line's files and doing nothing the second time, a refused
// entry or a failing module as a row that says so, the clash warning's size
// bounded however many rows clash, and long work in slices that can stop.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import * as batch from "../page/batch.js";
import * as language from "../page/language.js";
import * as zip from "../page/zip_reader.js";

import { modulePath, realRoms, romsDir, runNative, scratchDir } from "./support.mjs";

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

const settings = { calc: "ti89", folder: "main" };
// A different ROM for each number.
const rom = (n) => new Uint8Array([0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00]);

// The page's state after it took `files` (name and bytes each) in one or
// more choices: the rows, the files set aside, the clash index.
function take(...choices) {
  const seen = batch.romIndex();
  const state = { rows: [], setAside: [], index: batch.clashIndex(settings) };
  for (const files of choices) {
    const all = batch.sources(files.map(([name, bytes]) => ({ name, bytes })), velmora.maxRomSize);
    state.setAside.push(...all.filter((source) => source.setAside));
    for (const row of batch.addRows(velmora, all.filter((source) => !source.setAside), settings, seen)) {
      state.rows.push(row);
      state.index.set(state.rows.length - 1, row);
    }
  }
  return state;
}

const names = (rows) => rows.map((row) => row.varName ?? row.result.variableName);
const sha1 = (bytes) => createHash("sha1").update(bytes).digest("hex");

// `bytes` and four more that give it the CRC-32 of `target`: the CRC of the
// appended word undoes the difference, by running the register backwards.
function crcTwin(target, bytes) {
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const register = (data) => data.reduce((c, b) => (table[(c ^ b) & 0xff] ^ (c >>> 8)) >>> 0, 0xffffffff);
  const want = register(target);
  const from = register(bytes);
  // Backwards from the register wanted after four bytes: each step's table
  // entry is known by its top byte, which no shifted register has.
  let c = want;
  for (let k = 0; k < 4; ++k) {
    const top = table.findIndex((entry) => entry >>> 24 === c >>> 24);
    c = (((c ^ table[top]) << 8) | top) >>> 0;
  }
  const tail = [0, 1, 2, 3].map((k) => ((from ^ c) >>> (8 * k)) & 0xff);
  return Uint8Array.from([...bytes, ...tail]);
}

describe("clashes as the calculator sees them", () => {
  // The file names, then for each row the rows it clashes with.
  const cases = [
    [["Tank.ch8", "TANK.ch8", "tank.ch8"], [[1, 2], [0, 2], [0, 1]]],
    [["Pong.ch8", "pong2.ch8"], [[], []]],
    // The ninth byte is cut, in any case.
    [["SpaceInvaders.ch8", "spaceinvasion.ch8"], [[1], [0]]],
    // Only ASCII letters fold: the calculator has no other case.
    [["\u00c9t\u00e9.ch8", "\u00e9t\u00e9.ch8"], [[], []]],
  ];
  for (const [files, expected] of cases) {
    test(files.join(", "), () => {
      const { rows, index } = take(files.map((name, i) => [name, rom(i)]));
      assert.deepEqual(rows.map((_, i) => index.others(i)), expected);
      assert.equal(index.clashCount, expected.some((others) => others.length) ? 1 : 0);
    });
  }

  test("a rename updates the index by the one name that changed, and names the rows to mark again", () => {
    const { rows, index } = take(["a.ch8", "b.ch8", "A.ch8", "c.ch8"].map((name, i) => [name, rom(i)]));
    assert.deepEqual([index.others(0), index.clashCount], [[2], 1]);
    rows[2] = batch.renamed(velmora, rows[2], settings, "C");
    assert.deepEqual([...index.set(2, rows[2])].sort(), [0, 2, 3]);
    assert.deepEqual([index.others(0), index.others(2), index.others(3), index.clashCount], [[], [3], [2], 1]);
    rows[3] = { ...rows[3], ticked: false };
    assert.deepEqual([...index.set(3, rows[3])].sort(), [2, 3]);
    assert.deepEqual([index.others(2), index.clashCount], [[], 0]);
  });

  test("the index kept one change at a time says what the rows say, whatever the order of the changes", () => {
    // Rows that take one of a few names, in or out, many sharing one name;
    // after every change the index against the rows themselves.
    const pool = ["game", "GAME", "game", "maze", "Bad name", "x"];
    const variants = pool.flatMap((name) => [true, false].map((ticked) => (
      { ...batch.convertRow(velmora, { name: "a.ch8", bytes: rom(0) }, settings, name), ticked })));
    const refused = batch.convertRow(velmora, { name: "big.ch8", declaredSize: 5000 }, settings);
    let state = 7;
    const random = (n) => ((state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 8) % n;
    const rows = [];
    const index = batch.clashIndex(settings);
    const key = (row) => (batch.counted(row) ? batch.clashKey(row, settings) : null);
    const others = (i) => rows.flatMap((row, j) => (j !== i && key(row) !== null && key(row) === key(rows[i]) ? [j] : []));
    const check = (what) => {
      const expected = rows.map((_, i) => others(i));
      assert.deepEqual(rows.map((_, i) => index.others(i)), expected, what);
      rows.forEach((_, i) => assert.deepEqual(batch.clashWarning(index, i), expected[i].length === 0 ? null :
          { key: "warnClash", others: expected[i].slice(0, 3), count: expected[i].length }, `${what}: row ${i}`));
      const keys = rows.map(key).filter((k) => k !== null);
      const clashes = new Set(keys.filter((k, i) => keys.indexOf(k) !== i)).size;
      assert.equal(index.clashCount, clashes, what);
      assert.deepEqual(batch.summary(rows, index, 0), {
        roms: rows.filter(batch.counted).length, refused: rows.filter((row) => !batch.converted(row)).length,
        unticked: rows.filter((row) => batch.converted(row) && !row.ticked).length, leftOut: 0,
        namesToFix: rows.filter((row, i) => batch.counted(row) && (batch.nameNeedsFixing(row) || expected[i].length)).length,
        clashes,
      }, what);
    };
    const change = (i, row) => {
      const before = i < rows.length ? others(i) : [];
      rows[i] = row;
      const touched = index.set(i, row);
      const expected = [...new Set([i, ...before, ...others(i)])].sort((a, b) => a - b);
      assert.deepEqual([...touched].sort((a, b) => a - b), expected, `row ${i}`);
      rows.forEach((_, j) => assert.equal(touched.has(j), expected.includes(j), `row ${i}, has ${j}`));
    };
    for (let i = 0; i < 60; ++i) change(i, i % 17 === 5 ? refused : variants[random(3) * 2]);
    check("added");
    for (let step = 0; step < 600; ++step) {
      change(random(rows.length), random(20) ? variants[random(variants.length)] : refused);
      if (step % 50 === 0) check(`step ${step}`);
    }
    check("changed");
    // All under one name, then renamed away from the first on, as "Make all
    // names usable" does, and back from the last on.
    rows.forEach((_, i) => change(i, variants[0]));
    check("one name");
    for (let i = 1; i < rows.length; ++i) {
      change(i, variants[6]);
      assert.deepEqual(batch.clashWarning(index, 0)?.others ?? [], others(0).slice(0, 3), `renamed ${i}`);
    }
    for (let i = rows.length - 1; i > 0; --i) change(i, variants[0]);
    check("back");
  });

  test("the ZIP's entries differ in more than case, so that none overwrites another when unpacked", () => {
    const { rows } = take(["Tank.ch8", "TANK.ch8", "tank.rom", "pong.ch8", "Tank (2).ch8"]
        .map((name, i) => [name, rom(i)]));
    const entries = unzipSync(batch.zipFile(rows, settings).bytes);
    assert.deepEqual(Object.keys(entries),
                     ["Tank.89y", "TANK (2).89y", "tank (3).89y", "pong.89y", "Tank (2) (2).89y"]);
    assert.deepEqual(Object.values(entries), rows.map((row) => row.result.bytes));
  });
});

describe("the saved ZIP unpacks everywhere", () => {
  // [file name, the ZIP's entry for it]: the characters Windows reserves and
  // control characters replaced, device names changed in any case, with an
  // extension or not, and the names still distinct as Windows compares them.
  const cases = [
    ["Tetris: Deluxe.ch8", "Tetris_ Deluxe.89y"],
    ["what?.ch8", "what_.89y"],
    ['a<b>c"d|e*f.ch8', "a_b_c_d_e_f.89y"],
    ["tab\there.ch8", "tab_here.89y"],
    ["bell\u0007\u007f.ch8", "bell__.89y"],
    ["CON.ch8", "CON_.89y"],
    ["aux", "aux_.89y"],
    ["com1.ch8", "com1_.89y"],
    ["Lpt9.rom", "Lpt9_.89y"],
    ["nul.tar.ch8", "nul_.tar.89y"],
    ["prn .ch8", "prn_ .89y"],
    ["com10.ch8", "com10.89y"],
    ["console.ch8", "console.89y"],
    ["lpt.ch8", "lpt.89y"],
    ["what_.ch8", "what_ (2).89y"],
    ["CON_.ch8", "CON_ (2).89y"],
  ];

  test("names Windows cannot create are made safe and kept distinct; each row's own link is the command line's", (t) => {
    const files = cases.map(([name], i) => [name, rom(i)]);
    const { rows } = take(files);
    rows.forEach((row, i) => {
      const [[name]] = runNative(files[i][0], files[i][1], "ti89").written;
      assert.equal(row.downloadName, name, files[i][0]);
    });
    const saved = batch.zipFile(rows, settings).bytes;
    const entries = unzipSync(saved);
    assert.deepEqual(Object.keys(entries), cases.map(([, entry]) => entry));
    assert.deepEqual(Object.values(entries), rows.map((row) => row.result.bytes));
    unzipChecks(t, saved, cases.map(([, entry]) => entry));
  });

  test("the rule alone: trailing dots and spaces dropped, every device name", () => {
    for (const [name, safe] of [
      ["game.", "game"], ["game. .", "game"], ["game ", "game"], [". .", "_"], ["", "_"],
      ["a/b\\c", "a_b_c"], ["CON", "CON_"], ["con.", "con_"], ["Com\u00b9.89y", "Com\u00b9_.89y"],
      ...["CON", "PRN", "AUX", "NUL", ...[..."0123456789"].flatMap((d) => ["COM" + d, "LPT" + d])]
          .flatMap((device) => [[device.toLowerCase() + ".x", device.toLowerCase() + "_.x"], [device, device + "_"]]),
    ]) assert.equal(batch.windowsName(name), safe, name);
  });

  test("a ZIP of stored files that Info-ZIP's unzip tests and lists", (t) => {
    const { rows } = take(Array.from({ length: 5 }, (_, i) => [`r${i}.ch8`, rom(i)]));
    const saved = batch.zipFile(rows, settings).bytes;
    const view = new DataView(saved.buffer, saved.byteOffset, saved.length);
    const methods = [];
    for (let at = 0; at + 46 <= saved.length; ++at)
      if (view.getUint32(at, true) === 0x02014b50) methods.push(view.getUint16(at + 10, true));
    assert.deepEqual(methods, [0, 0, 0, 0, 0], "every entry stored");
    unzipChecks(t, saved, rows.map((row) => row.downloadName));
  });

  test("10,000 rows of one name: every entry numbered in turn", () => {
    const names = batch.zipEntryNames(Array(10_000).fill("Game.89y"));
    assert.deepEqual(names, ["Game.89y", ...Array.from({ length: 9999 }, (_, i) => `Game (${i + 2}).89y`)]);
    assert.deepEqual(batch.zipEntryNames(["a.89y", "a (2).89y", "A.89y", "a (2).89y"]),
                     ["a.89y", "a (2).89y", "A (3).89y", "a (2) (2).89y"]);
  });
});

// Info-ZIP's unzip, when it is there: it tests every entry and lists them
// under `names`.
function unzipChecks(t, saved, names) {
  if (spawnSync("unzip", ["-v"]).status !== 0) return t.diagnostic("no unzip here");
  const dir = scratchDir("velmora-saved-zip-");
  try {
    const file = path.join(dir, "saved.zip");
    fs.writeFileSync(file, saved);
    const tested = spawnSync("unzip", ["-t", file], { encoding: "utf8" });
    assert.equal(tested.status, 0, tested.stdout + tested.stderr);
    const listed = spawnSync("unzip", ["-Z1", file], { encoding: "utf8" });
    assert.deepEqual(listed.stdout.split("\n").filter(Boolean), names);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe("rows in or out", () => {
  test("ticking a row out and in again changes the ZIP, the group and the counts", () => {
    const state = take([["pong.ch8", rom(1)], ["tetris.ch8", rom(2)], ["blitz.ch8", rom(3)]]);
    const { rows, index } = state;
    const zipNames = () => Object.keys(unzipSync(batch.zipFile(rows, settings).bytes));
    const group = () => Buffer.from(batch.groupFile(velmora, rows, settings).bytes);
    const groupOf = (kept) => Buffer.from(velmora.group({
      ...settings, roms: kept.map((row) => ({ fileName: row.source.name, varName: null, rom: row.source.bytes })),
    }).bytes);
    const all = group();
    rows[1] = { ...rows[1], ticked: false };
    index.set(1, rows[1]);
    assert.deepEqual(zipNames(), ["pong.89y", "blitz.89y"]);
    assert.ok(group().equals(groupOf([rows[0], rows[2]])));
    assert.deepEqual(batch.summary(rows, index, 0), { roms: 2, refused: 0, unticked: 1, leftOut: 0,
                                                      namesToFix: 0, clashes: 0 });
    rows[1] = { ...rows[1], ticked: true };
    index.set(1, rows[1]);
    assert.deepEqual(zipNames(), ["pong.89y", "tetris.89y", "blitz.89y"]);
    assert.ok(group().equals(all));
    // None ticked: nothing to group.
    rows.forEach((row, i) => index.set(i, rows[i] = { ...row, ticked: false }));
    assert.equal(batch.groupBlocked(rows, index), "none");
  });

  test("an unticked row that clashes blocks nothing; ticked, it blocks the group", () => {
    const { rows, index } = take([["game.ch8", rom(1)], ["game.rom", rom(2)]]);
    assert.equal(batch.groupBlocked(rows, index), "clash");
    rows[1] = { ...rows[1], ticked: false };
    index.set(1, rows[1]);
    assert.equal(batch.groupBlocked(rows, index), null);
    assert.deepEqual(batch.rowWarnings(rows, index, 0), []);
  });

  test("the same ROM again, in the same choice or a later one, is unticked and says which it repeats", () => {
    const { rows, index } = take([["Tank.ch8", rom(7)], ["pong.ch8", rom(1)], ["TANK", rom(7)]],
                                 [["pong-copy.ch8", rom(1)], ["tetris.ch8", rom(2)]]);
    assert.deepEqual(rows.map((row) => [row.ticked, row.sameAs?.name ?? null]), [
      [true, null], [true, null], [false, "Tank.ch8"], [false, "pong.ch8"], [true, null],
    ]);
    assert.deepEqual(batch.rowWarnings(rows, index, 2)[0], { key: "warnSameRom", source: rows[0].source });
    // Unticked, it is no clash: Tank and TANK are one variable.
    assert.equal(index.clashCount, 0);
    // A rename keeps it unticked.
    assert.equal(batch.renamed(velmora, rows[2], settings, "tank2").ticked, false);
    // Ticked, it is no longer left out and says so no more; unticked again, it does.
    const sameRom = () => batch.rowWarnings(rows, index, 2).some((warning) => warning.key === "warnSameRom");
    for (const ticked of [true, false]) {
      index.set(2, rows[2] = { ...rows[2], ticked });
      assert.equal(sameRom(), !ticked, `ticked: ${ticked}`);
    }
  });

  test("repeats are found by the SHA-1 of the bytes: a CRC-32 collision is no repeat", () => {
    // Four bytes after a ROM can give it any CRC-32: these give rom(1)'s.
    const forged = crcTwin(rom(1), rom(2));
    assert.equal(zip.crc32(forged), zip.crc32(rom(1)));
    const { rows } = take([["a.ch8", rom(1)], ["b.ch8", forged], ["c.ch8", Uint8Array.from(rom(1))]]);
    assert.deepEqual(rows.map((row) => [row.ticked, row.sameAs?.name ?? null]),
                     [[true, null], [true, null], [false, "a.ch8"]]);
    assert.deepEqual(rows.map((row) => row.sha1), [rom(1), forged, rom(1)].map(sha1));
    // Renamed or for another model, a row keeps its digest.
    assert.equal(batch.renamed(velmora, rows[1], { calc: "v200", folder: "x" }, "b2").sha1, sha1(forged));
  });
});

describe("Make all names usable", () => {
  const pack = [
    ["Pong [Paul Vervalin, 1990].ch8", rom(1)],
    ["15 Puzzle [Roger Ivie] (alt).ch8", rom(2)],
    ["15 Puzzle [Roger Ivie].ch8", rom(3)],
    ["TANK", rom(4)],
    ["tetris.ch8", rom(5)],
    ["tetris2.ch8", rom(6)],
  ];

  test("every name with a warning changes, the others stay; each file is the command line's", () => {
    const { rows, index } = take(pack);
    const before = names(rows);
    const changes = batch.namesMadeUsable(velmora, rows, settings, index);
    for (const [i, row] of changes) {
      rows[i] = row;
      index.set(i, row);
    }
    const after = names(rows);
    assert.deepEqual(after.slice(4), before.slice(4), "rows without warnings keep their names");
    assert.deepEqual(changes.map(([i]) => i), [0, 1, 2, 3]);
    for (const [i, row] of changes) {
      const [[, file]] = runNative(row.source.name, row.source.bytes, "ti89", ["-f", "main", "-v", row.varName])
          .written;
      assert.ok(Buffer.from(row.result.bytes).equals(file), row.varName);
      assert.match(row.varName, /^[a-z][a-z0-9_]{0,7}$/);
      assert.deepEqual(batch.rowWarnings(rows, index, i), []);
    }
    assert.equal(new Set(after).size, after.length);
    assert.equal(batch.groupBlocked(rows, index), null);
    assert.equal(batch.summary(rows, index, 0).namesToFix, 0);
    // A second time changes nothing.
    assert.deepEqual(batch.namesMadeUsable(velmora, rows, settings, index), []);
  });

  test("unticked rows keep their names and count as no clash", () => {
    const { rows, index } = take([["a b.ch8", rom(1)], ["a b.rom", rom(1)]]);
    const changes = batch.namesMadeUsable(velmora, rows, settings, index);
    assert.deepEqual(changes.map(([i]) => i), [0]);
  });
});

describe("every entry's fate on its row", () => {
  // The stored entry's data byte flipped: its CRC no longer holds.
  function damaged(archive, name) {
    const bytes = Uint8Array.from(archive);
    const at = bytes.findIndex((_, i) => new TextDecoder().decode(bytes.subarray(i, i + name.length)) === name);
    bytes[at + name.length] ^= 0xff;
    return bytes;
  }
  // The encryption flag set in every header.
  function encrypted(archive) {
    const bytes = Uint8Array.from(archive);
    const view = new DataView(bytes.buffer);
    for (let at = 0; at + 4 <= bytes.length; ++at) {
      const signature = view.getUint32(at, true);
      if (signature === 0x04034b50) bytes[at + 6] |= 1;
      if (signature === 0x02014b50) bytes[at + 8] |= 1;
    }
    return bytes;
  }

  test("a damaged or encrypted entry is a refused row; the other entries and files convert", async () => {
    const good = zipSync({ "roms/a.ch8": rom(1), "roms/b.ch8": rom(2) }, { level: 0 });
    const files = [
      new File([damaged(good, "roms/a.ch8")], "pack.zip"),
      new File([encrypted(zipSync({ "c.ch8": rom(3) }, { level: 0 }))], "secret.zip"),
      new File([rom(4)], "d.ch8"),
    ];
    const read = [];
    for (const file of files) read.push(await batch.readFile(file, velmora.readLimit));
    const { rows } = take(read.map((file) => [file.name, file.bytes]));
    assert.deepEqual(rows.map((row) => [row.source.name, row.source.refusal?.key ?? row.downloadName]), [
      ["a.ch8", "reasonDamagedEntry"], ["b.ch8", "b.89y"], ["c.ch8", "reasonEncrypted"], ["d.ch8", "d.89y"],
    ]);
    for (const row of rows.filter((r) => !batch.converted(r))) {
      assert.equal(row.result, undefined);
      assert.deepEqual(row.warnings, []);
    }
  });

  test("a ROM the database knows is a row under any name; an entry left packed is set aside by its name", (t) => {
    const known = (realRoms() ?? []).find((r) => velmora.knownGame(velmora.sha1(r.bytes)));
    if (!known) return t.skip(`no known ROM in ${romsDir}`);
    const site = damaged(zipSync({ "js/jquery.min.js": rom(1), "js/app.ch8": rom(2) }, { level: 0 }), "js/jquery.min.js");
    const all = batch.sources([
      { name: "README.txt", bytes: known.bytes }, { name: ".nvmrc", bytes: known.bytes },
      { name: "README.txt", bytes: new TextEncoder().encode("A note beside the games, in words.\n") },
      { name: "site.zip", bytes: site },
    ], velmora.maxRomSize, velmora);
    assert.deepEqual(all.map((source) => [source.name, source.setAside ?? source.refusal?.key ?? null]), [
      ["README.txt", null], [".nvmrc", null], ["README.txt", "kindDocument"],
      ["jquery.min.js", "kindScript"], ["app.ch8", null],
    ]);
  });

  test("a module that fails on a ROM gives a refused row, with no warnings", () => {
    const failing = { convert() { throw new Error("Aborted(OOM)"); } };
    const row = batch.convertRow(failing, { name: "a.ch8", bytes: rom(1) }, settings);
    assert.deepEqual([row.result, row.warnings], [{ error: "Error: Aborted(OOM)", failed: true }, []]);
  });

  test("a module that fails to give a digest: the rows convert, and none is taken for a repeat", () => {
    const failing = { convert: (request) => velmora.convert(request), sha1() { throw new Error("Aborted(OOM)"); } };
    const rows = batch.addRows(failing, [{ name: "a.ch8", bytes: rom(1) }, { name: "b.ch8", bytes: rom(1) }],
                               settings, batch.romIndex());
    assert.deepEqual(rows.map((row) => [row.downloadName, row.sha1, row.ticked]), [["a.89y", null, true], ["b.89y", null, true]]);
  });
});

test("a clash warning names at most a few rows however many clash", () => {
  const files = Array.from({ length: 1000 }, (_, i) => [`clashing-${i}.ch8`, rom(i)]);
  const { rows, index } = take(files);
  const t = language.translator("en");
  const warning = batch.clashWarning(index, 500);
  assert.deepEqual([warning.others, warning.count], [[0, 1, 2], 999]);
  assert.equal(index.clashCount, 1);
  // As the page words it: the named rows, then how many more.
  const others = [...warning.others.map((j) => rows[j].source.name), t.text("otherRows", { count: 996 })];
  const text = t.text("warnClash", { variable: "main\\clashing", others: others.join(", "), count: warning.count });
  assert.ok(text.length < 300, text);
  assert.match(text, /996\u00a0others/);
});

describe("long work in slices", () => {
  test("every item runs, in more than one slice, with progress after each", async () => {
    const done = [];
    const progress = [];
    let pauses = 0;
    const ran = await batch.inSlices(10, (i) => done.push(i), {
      slice: 0, progress: (n) => progress.push(n), pause: async () => { ++pauses; },
    });
    assert.deepEqual([ran, done, progress, pauses],
                     [10, [...Array(10).keys()], [...Array(10).keys()].map((i) => i + 1), 9]);
  });

  test("Stop ends it between slices", async () => {
    let stop = false;
    const ran = await batch.inSlices(10, (i) => { if (i === 3) stop = true; }, {
      slice: 0, stopped: () => stop, pause: async () => {},
    });
    assert.equal(ran, 4);
  });

  test("a ZIP is opened an entry at a time, to the same sources; Stop keeps those before it", async () => {
    const entries = Object.fromEntries(Array.from({ length: 5 }, (_, i) => [`r${i}.ch8`, rom(i)]));
    const files = [{ name: "pong.ch8", bytes: rom(9) }, { name: "pack.zip", bytes: zipSync(entries) },
                   { name: "tetris.ch8", bytes: rom(8) }];
    let pauses = 0;
    const sliced = await batch.sourcesInSlices(files, 4096, { slice: 0, pause: async () => { ++pauses; } });
    assert.deepEqual(sliced, batch.sources(files, 4096));
    assert.equal(pauses, 5);
    let left = 2;
    const stopped = await batch.sourcesInSlices(files, 4096, {
      slice: 0, stopped: () => left-- === 0, pause: async () => {},
    });
    assert.deepEqual(stopped.map((source) => source.name), ["pong.ch8"]);
  });
});
