// A ROM pack through the batch functions the page calls, in Node with the
// built module: clashes as the calculator sees them (letters in either case
// one), the saved ZIP's entry names distinct in any case, ticking a row in
// and out of the ZIP and the group, a repeated ROM unticked and saying
// which it repeats (across two choices too), "Make all names usable" giving
// the command line's files and doing nothing the second time, a refused
// entry or a failing module as a row that says so, the clash warning's size
// bounded however many rows clash, and long work in slices that can stop.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { before, describe, test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import * as batch from "../page/batch.js";
import * as language from "../page/language.js";

import { modulePath, runNative } from "./support.mjs";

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

  test("the ZIP's entries differ in more than case, so that none overwrites another when unpacked", () => {
    const { rows } = take(["Tank.ch8", "TANK.ch8", "tank.rom", "pong.ch8", "Tank (2).ch8"]
        .map((name, i) => [name, rom(i)]));
    const entries = unzipSync(batch.zipFile(rows, settings).bytes);
    assert.deepEqual(Object.keys(entries),
                     ["Tank.89y", "TANK (2).89y", "tank (3).89y", "pong.89y", "Tank (2) (2).89y"]);
    assert.deepEqual(Object.values(entries), rows.map((row) => row.result.bytes));
  });
});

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
    for (const file of files) read.push(await batch.readFile(file));
    const { rows } = take(read.map((file) => [file.name, file.bytes]));
    assert.deepEqual(rows.map((row) => [row.source.name, row.source.refusal?.key ?? row.downloadName]), [
      ["a.ch8", "reasonDamagedEntry"], ["b.ch8", "b.89y"], ["c.ch8", "reasonEncrypted"], ["d.ch8", "d.89y"],
    ]);
    for (const row of rows.filter((r) => !batch.converted(r))) {
      assert.equal(row.result, undefined);
      assert.deepEqual(row.warnings, []);
    }
  });

  test("a module that fails on a ROM gives a refused row, with no warnings", () => {
    const failing = { convert() { throw new Error("Aborted(OOM)"); } };
    const row = batch.convertRow(failing, { name: "a.ch8", bytes: rom(1) }, settings);
    assert.deepEqual([row.result, row.warnings], [{ error: "Error: Aborted(OOM)", failed: true }, []]);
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
