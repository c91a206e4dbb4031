// The page's state and its runs in Node, with the built module: work that
// arrives while a run goes on (a second choice, another model or folder, a
// rename, a tick, Clear, "Make all names usable", Stop) is queued or folded
// in, never lost; at the end every chosen file is a row, set aside or
// refused by name, every row is a file of the model chosen, the clash index
// is the one the rows give, and the summary counts exactly the rows; Stop
// ends every phase (reading, unpacking, converting, naming) and says which.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { before, describe, test } from "node:test";

import { zipSync } from "fflate";

import * as batch from "../page/batch.js";
import * as pageState from "../page/page_state.js";

import { CALCS, modulePath } from "./support.mjs";

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

const settings = { calc: "ti89", folder: "main" };
// Another ROM for each number, so that rows are no repeats of each other.
const romNumber = (n) => new Uint8Array([0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00]);
const file = (name, bytes) => new File([bytes], name);
const roms = (count, prefix = "game") => Array.from({ length: count }, (_, i) => file(`${prefix}${i}.ch8`, romNumber(i)));
const zipOf = (name, count, prefix = "z") => file(name, zipSync(Object.fromEntries(
    Array.from({ length: count }, (_, i) => [`${prefix}${i}.ch8`, romNumber(1000 + i)])), { level: 0 }));

// A file whose reading waits until `gate` resolves, as a large file does.
function slowFile(name, bytes, gate) {
  const blob = file(name, bytes);
  return { name, size: blob.size, slice: (...a) => blob.slice(...a), arrayBuffer: () => gate.then(() => blob.arrayBuffer()) };
}

// The state with one step a slice, and at[n] done at the n-th pause
// between slices: an event that arrives mid-run.
function harness(at = {}) {
  const changes = [];
  let pauses = 0;
  const state = pageState.pageState(velmora, settings, {
    slice: 0,
    changed: (change) => changes.push(change),
    pause: async () => {
      at[++pauses]?.(state);
      await new Promise((resolve) => setImmediate(resolve));
    },
  });
  return { state, changes };
}

// What every run must leave: rows of the model chosen (or not converted),
// the clash index the rows give, and a summary of exactly the rows.
function assertConsistent(state) {
  const extension = CALCS.find((c) => c.calc === state.settings.calc).extension;
  for (const row of state.rows) {
    if (batch.converted(row)) assert.ok(row.result.outputName.endsWith(extension), row.result.outputName);
  }
  const fresh = batch.clashIndex(state.settings);
  state.rows.forEach((row, i) => fresh.set(i, row));
  assert.equal(state.index.clashCount, fresh.clashCount);
  state.rows.forEach((_, i) => assert.deepEqual(state.index.others(i), fresh.others(i)));
  const c = state.summary();
  assert.equal(c.roms + c.refused + c.unticked, state.rows.length);
  assert.equal(state.busy, false);
}

const names = (state) => state.rows.map((row) => row.source.path ?? row.source.name);

describe("the page's state and its runs", () => {
  test("a choice becomes rows, set aside files and refusals by name, each file once", async () => {
    const { state } = harness();
    const empty = file("empty.zip", zipSync({ "folder/": new Uint8Array(0) }));
    state.addFiles([...roms(3), file("notes.txt", new TextEncoder().encode("Keys: 4 and 6.\n")),
                    zipOf("pack.zip", 2), empty, file("big.ch8", new Uint8Array(5000).fill(0x12))]);
    await state.idle();
    assert.deepEqual(names(state), ["game0.ch8", "game1.ch8", "game2.ch8", "z0.ch8", "z1.ch8", "empty.zip", "big.ch8"]);
    assert.deepEqual(state.setAside.map((s) => s.name), ["notes.txt"]);
    assert.equal(state.rows[5].source.archiveRefusal.key, "reasonZipEmpty");
    assert.deepEqual(state.ended, { how: pageState.FINISHED, named: 0 });
    assertConsistent(state);
    assert.deepEqual(state.summary(), { roms: 5, refused: 2, unticked: 0, leftOut: 1, namesToFix: 0, clashes: 0 });
  });

  // Each interruption: what is chosen first, what arrives at the n-th pause
  // between slices, and what the state holds once the runs end.
  const interruptions = [
    ["a second choice while converting: its rows after the first's", roms(6), 3,
      (s) => s.addFiles(roms(2, "late")), (s) => {
        assert.deepEqual(names(s).slice(6), ["late0.ch8", "late1.ch8"]);
        assert.equal(s.rows.length, 8);
      }],
    ["a second choice while a ZIP is unpacked: added after the ZIP's rows", [zipOf("pack.zip", 5)], 2,
      (s) => s.addFiles(roms(1, "late")), (s) => {
        assert.deepEqual(names(s), ["z0.ch8", "z1.ch8", "z2.ch8", "z3.ch8", "z4.ch8", "late0.ch8"]);
      }],
    ["another model while converting: every row of that model", roms(8), 3,
      (s) => s.setSettings({ calc: "ti92p", folder: "main" }), (s) => assert.equal(s.rows.length, 8)],
    // Eight pauses while converting (one before the first step), then the
    // rows converted again.
    ["another model twice while converting again", roms(8), 7,
      (s) => s.setSettings({ calc: "ti92p", folder: "main" }), (s) => assert.equal(s.rows.length, 8),
      { 10: (s) => s.setSettings({ calc: "v200", folder: "main" }) }],
    ["a folder typed while converting: every row in it, clashes counted in it", roms(6), 2,
      (s) => s.setSettings({ calc: "ti89", folder: "games" }), (s) => {
        assert.ok(s.rows.every((row) => row.result.folder.length === 5));
      }],
    ["a rename while converting keeps the name", roms(6), 3,
      (s) => s.rename(0, "game1"), (s) => {
        assert.equal(s.rows[0].varName, "game1");
        assert.equal(s.index.clashCount, 1);
      }],
    ["a tick while converting again keeps the tick", roms(6), 8,
      (s) => s.tick(1, false), (s) => assert.equal(s.rows[1].ticked, false),
      { 5: (s) => s.setSettings({ calc: "v200", folder: "main" }) }],
    ["Clear while converting: empty, and the old run adds nothing", roms(6), 3,
      (s) => s.clear(), (s) => {
        assert.equal(s.rows.length, 0);
        assert.equal(s.ended, null);
      }],
    ["Clear, then a new choice while the old run unwinds", roms(6), 3,
      (s) => { s.clear(); s.addFiles(roms(2, "new")); }, (s) => {
        assert.deepEqual(names(s), ["new0.ch8", "new1.ch8"]);
      }],
    // The first pause of a conversion comes before its first step.
    ["Stop while converting: the rows so far, and how far it got", roms(6), 4,
      (s) => s.stop(), (s) => {
        assert.equal(s.rows.length, 3);
        assert.deepEqual(s.ended, { how: pageState.STOPPED, phase: pageState.CONVERTING, done: 3, total: 6,
                                    notAdded: 0 });
      }],
    ["Stop while unpacking a ZIP: no row, the phase said", [zipOf("pack.zip", 5)], 2,
      (s) => s.stop(), (s) => {
        assert.equal(s.rows.length, 0);
        assert.equal(s.ended.how, pageState.STOPPED);
        assert.equal(s.ended.phase, pageState.UNPACKING);
      }],
    ["Stop drops the choices waiting, and says how many files", roms(6), 3,
      (s) => { s.addFiles(roms(3, "late")); s.stop(); }, (s) => {
        assert.equal(s.rows.length, 2);
        assert.equal(s.ended.notAdded, 3);
      }],
    ["Stop while converting again: the rows not done are no file of the old model", roms(6), 8,
      (s) => s.stop(), (s) => {
        assert.equal(s.ended.phase, pageState.CONVERTING);
        const left = s.rows.filter(pageState.notConvertedAgain).length;
        assert.ok(left > 0 && left < 6, `${left} not converted again`);
        assert.equal(s.summary().refused, left);
      }, { 5: (s) => s.setSettings({ calc: "ti92p", folder: "main" }) }],
  ];

  for (const [what, chosen, when, interrupt, check, more = {}] of interruptions) {
    test(what, async () => {
      const { state, changes } = harness({ [when]: interrupt, ...more });
      state.addFiles(chosen);
      await state.idle();
      // A run may start again from the interruption: wait for it too.
      await state.idle();
      check(state);
      assertConsistent(state);
      assert.ok(changes.at(-1).ended, "the end of the run is told");
      // A normal run afterwards converts every row again for its model.
      state.addFiles(roms(1, "after"));
      await state.idle();
      assert.equal(state.ended.how, pageState.FINISHED);
      assert.equal(state.rows.at(-1).source.name, "after0.ch8");
      assert.ok(state.rows.every(batch.converted) || state.rows.some((row) => row.source.archiveRefusal));
      assertConsistent(state);
    });
  }

  test("Stop while reading the files: no row, the phase said, no run left", async () => {
    let open;
    const gate = new Promise((resolve) => { open = resolve; });
    const { state } = harness();
    state.addFiles([slowFile("a.ch8", romNumber(1), gate), slowFile("b.ch8", romNumber(2), gate)]);
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(state.run.phase, pageState.READING);
    state.stop();
    assert.equal(state.busy, false, "stopped at once, not when the read ends");
    assert.deepEqual(state.ended, { how: pageState.STOPPED, phase: pageState.READING, done: 0, total: 2, notAdded: 0 });
    open();
    await state.idle();
    assert.equal(state.rows.length, 0);
    assertConsistent(state);
  });

  test("Make all names usable in slices; a row renamed meanwhile keeps its name", async () => {
    const { state } = harness({ 7: (s) => s.rename(4, "mine") });
    state.addFiles(Array.from({ length: 6 }, (_, i) => file(`Clash ${i % 2}.ch8`, romNumber(i))));
    await state.idle();
    assert.equal(state.summary().namesToFix, 6);
    state.makeNamesUsable();
    assert.equal(state.run.phase, pageState.NAMING);
    await state.idle();
    assert.equal(state.rows[4].varName, "mine");
    assert.equal(state.ended.how, pageState.FINISHED);
    assert.equal(state.ended.named, 5);
    assert.equal(state.summary().namesToFix, 0);
    assertConsistent(state);
  });

  test("a failure ends the run in words and drops what waited", async () => {
    const broken = { ...velmora, convert: () => { throw new Error("no memory"); }, maxRomSize: velmora.maxRomSize };
    const state = pageState.pageState(broken, settings, { slice: 0 });
    // A conversion that throws is the row's own refusal, not the run's.
    state.addFiles(roms(1));
    await state.idle();
    assert.equal(state.rows[0].result.failed, true);
    const failing = pageState.pageState({ ...velmora, get maxRomSize() { throw new Error("gone"); } }, settings);
    failing.addFiles(roms(2));
    failing.addFiles(roms(3));
    await failing.idle();
    assert.deepEqual(failing.ended, { how: pageState.FAILED, error: "gone", notAdded: 3 });
    assert.equal(failing.busy, false);
  });
});
