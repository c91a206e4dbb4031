// Times the page's batch converter as the page uses it: from handing it a
// ZIP of every real ROM of at most 4096 bytes to having every row (each
// ROM's link file and warnings, the clashes), the ZIP of every file and the
// group file, against converting the same ROMs one by one through the module,
// as the page did before it opened ZIPs. Never run by the tests:
//   node web/bench/batch_bench.mjs
import { createRequire } from "node:module";

import { zipSync } from "fflate";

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

const zipped = medianTime(fromZip, 10);
const single = medianTime(oneByOne, 10);
const show = ({ median, rounds }) =>
  `${median.toFixed(2)} ms (median of 5 rounds: ${rounds.map((r) => r.toFixed(2)).join(", ")})`;
console.log(`ROMs: ${roms.length}, ZIP ${archive.length} bytes, node ${process.version}`);
console.log(`ZIP to every row and the group file: ${show(zipped)}`);
console.log(`the same ROMs one by one through the module: ${show(single)}`);
console.log(`ZIP / one by one = ${(zipped.median / single.median).toFixed(2)}; ` +
            `${((zipped.median - single.median) * 1000 / roms.length).toFixed(1)} µs more per ROM`);
