// Times the page's batch converter as the page uses it: from handing it a
// ZIP of every real ROM of at most 4096 bytes to having every row (each
// ROM's link file and warnings, the clashes), the ZIP of every file and the
// group file, against converting the same ROMs one by one through the module,
// as the page did before it opened ZIPs. Then the parts of that work whose
// cost could grow faster than the rows, each beside a bare baseline in the
// same run: inflating each entry in one call against the streaming
// inflater; the saved ZIP stored against deflated; and on 10,000 rows that
// share one name against 10,000 of distinct names, "Make all names usable"
// (its names, then with the conversions, against the conversions alone), the
// clash updates it makes, a tick in and out, and the ZIP's entry names.
// Never run by the tests:
//   node web/bench/batch_bench.mjs
import { createRequire } from "node:module";

import { Inflate, inflateSync, unzipSync, zipSync } from "fflate";

import * as batch from "../page/batch.js";
import { modulePath } from "../tests/support.mjs";
import { medianTime, timedRoms } from "./timing.mjs";

const roms = timedRoms();

const velmora = await createRequire(import.meta.url)(modulePath)();
const settings = { calc: "ti89", folder: "main" };
const archive = zipSync(Object.fromEntries(roms.map((rom) => ["roms/" + rom.name, rom.bytes])));

// The page's whole path, through the functions the page calls: the ZIP
// opened with its limits, every entry inflated, checked against the rules
// for files set aside and converted with its warnings, the clash index made,
// then the ZIP of every file and the group file, as the reader's clicks
// make them (here even while rows clash, so that the group is always timed).
function fromZip() {
  const rows = batch.addRows(velmora, batch.sources([{ name: "roms.zip", bytes: archive }], velmora.maxRomSize)
      .filter((source) => !source.setAside), settings, batch.romIndex());
  const index = batch.clashIndex(settings);
  rows.forEach((row, i) => index.set(i, row));
  batch.summary(rows, index, 0);
  batch.zipFile(rows, settings);
  return batch.groupFile(velmora, rows, settings);
}

function oneByOne() {
  for (const rom of roms) velmora.convert({ ...settings, fileName: rom.name, rom: rom.bytes });
}

const show = ({ median, rounds }) =>
  `${median.toFixed(2)} ms (median of 5 rounds: ${rounds.map((r) => r.toFixed(2)).join(", ")})`;
// Two timings of the same work, the second the baseline of the first.
function compare(what, work, baseline, baselineWhat, warmups = 3) {
  const timed = medianTime(work, warmups);
  const base = medianTime(baseline, warmups);
  console.log(`${what}: ${show(timed)}`);
  console.log(`  ${baselineWhat}: ${show(base)}; ratio ${(timed.median / base.median).toFixed(2)}`);
}

console.log(`ROMs: ${roms.length}, ZIP ${archive.length} bytes, node ${process.version}`);
compare("ZIP to every row and the group file", fromZip, oneByOne, "the same ROMs one by one through the module", 10);

// Each entry's stream inflated as the reader does now, in one call into a
// buffer of its size, and as it did before, by the streaming inflater.
const streams = Object.entries(unzipSync(archive)).map(([, bytes]) => ({
  size: bytes.length, data: zipSync({ x: bytes }).subarray(30 + 1, -(46 + 1 + 22)),
}));
compare("every entry inflated in one call", () => {
  for (const { data, size } of streams) inflateSync(data, { out: new Uint8Array(size + 1) });
}, () => {
  for (const { data } of streams) {
    const inflater = new Inflate(() => {});
    inflater.push(data, true);
  }
}, "by the streaming inflater");

const rows = batch.addRows(velmora, roms.map((rom) => ({ name: rom.name, bytes: rom.bytes })), settings,
                           batch.romIndex());
compare("the saved ZIP of every ROM's file, stored", () => batch.zipFile(rows, settings),
        () => zipSync(Object.fromEntries(rows.filter(batch.counted).map((row, i) => [i + ".89y", row.result.bytes])),
                      { os: 3 }),
        "deflated");

// 10,000 rows under one name, and 10,000 under names of their own that all
// need fixing too (capital letters): the same work but for the shared name.
const COUNT = 10_000;
const rom = (n) => new Uint8Array([0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00]);
const letters = (n) => Array.from({ length: 4 }, (_, k) => String.fromCharCode(97 + (Math.floor(n / 26 ** k) % 26))).join("");
function pack(name) {
  const made = batch.addRows(velmora, Array.from({ length: COUNT }, (_, i) => ({ name: name(i), bytes: rom(i) })),
                             settings, batch.romIndex());
  const index = batch.clashIndex(settings);
  made.forEach((row, i) => index.set(i, row));
  return { rows: made, index, renamed: batch.namesMadeUsable(velmora, made, settings, index) };
}
const oneName = pack(() => "Game.ch8");
const ownNames = pack((i) => "G" + letters(i) + ".ch8");
console.log(`${COUNT} rows: one name (${oneName.index.clashCount} clash, ${oneName.renamed.length} renamed) ` +
            `or their own (${ownNames.index.clashCount} clashes, ${ownNames.renamed.length} renamed)`);

compare("Make all names usable, its names, one name", () => batch.usableNameChanges(oneName.rows, settings, oneName.index),
        () => batch.usableNameChanges(ownNames.rows, settings, ownNames.index), "their own names", 1);
compare("Make all names usable with the conversions, one name",
        () => batch.namesMadeUsable(velmora, oneName.rows, settings, oneName.index),
        () => batch.namesMadeUsable(velmora, ownNames.rows, settings, ownNames.index), "their own names", 1);
console.log("  the conversions alone: " + show(medianTime(() => {
  for (const [i, row] of oneName.renamed)
    velmora.convert({ ...settings, fileName: row.source.name, varName: row.varName, rom: row.source.bytes });
}, 1)));

// The index as the page keeps it: every row added, then each renamed row
// set, with the first row's clash warning read after each (the row in view).
function clashUpdates({ rows: all, renamed }) {
  const index = batch.clashIndex(settings);
  all.forEach((row, i) => index.set(i, row));
  for (const [i, row] of renamed) {
    index.set(i, row);
    batch.clashWarning(index, 0);
  }
}
compare("the clash updates of Make all names usable, one name", () => clashUpdates(oneName),
        () => clashUpdates(ownNames), "their own names");

// A row in the middle ticked out and in again, its warning and the first
// row's read each time, as a click does.
function ticks({ rows: all, index }) {
  const i = COUNT >> 1;
  for (const ticked of [false, true]) {
    index.set(i, { ...all[i], ticked });
    batch.rowWarnings(all, index, i);
    batch.rowWarnings(all, index, 0);
    batch.summary(all, index, 0);
  }
}
compare("a tick out and in, one name", () => ticks(oneName), () => ticks(ownNames), "their own names");

compare("the ZIP's entry names, one name", () => batch.zipEntryNames(oneName.rows.map((row) => row.downloadName)),
        () => batch.zipEntryNames(ownNames.rows.map((row) => row.downloadName)), "their own names");
