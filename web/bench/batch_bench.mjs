// Times the page's batch converter as the page uses it: from handing it a
// ZIP of every real ROM of at most 4096 bytes to having every row (each
// ROM's link file and warnings, the clashes) and the group file, against
// converting the same ROMs one by one through the module, as the page did
// before it opened ZIPs. Never run by the tests:
//   node web/bench/batch_bench.mjs
import { createRequire } from "node:module";

import { zipSync } from "fflate";

import { MAX_ROM_SIZE, loadBatchScripts, modulePath, realRoms } from "../tests/support.mjs";

const roms = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE)
    .map((rom) => ({ name: rom.name, bytes: new Uint8Array(rom.bytes) }));
if (roms.length === 0) {
  console.error("../shared/roms is not there: nothing to time");
  process.exit(1);
}

const velmora = await createRequire(import.meta.url)(modulePath)();
const { batch } = await loadBatchScripts();
const settings = { calc: "ti89", folder: "main" };
const archive = zipSync(Object.fromEntries(roms.map((rom) => ["roms/" + rom.name, rom.bytes])));

// The page's whole path: the ZIP opened with its limits, every entry
// inflated and converted, its warnings and the clashes found, and the group
// file made (here even while rows clash, so that it is always timed).
function fromZip() {
  const { rows } = batch.convertAll(velmora, [{ name: "roms.zip", bytes: archive }], settings);
  return batch.groupFile(velmora, rows, settings);
}

function oneByOne() {
  for (const rom of roms) velmora.convert({ ...settings, fileName: rom.name, rom: rom.bytes });
}

// Rounds of about a second each after a warm-up; the median time per call
// of `work`, in milliseconds.
function time(work) {
  for (let i = 0; i < 10; ++i) work();
  const rounds = [];
  for (let r = 0; r < 5; ++r) {
    let count = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0n;
    while (elapsed < 1_000_000_000n) {
      work();
      ++count;
      elapsed = process.hrtime.bigint() - start;
    }
    rounds.push(Number(elapsed) / 1e6 / count);
  }
  rounds.sort((a, b) => a - b);
  return { median: rounds[2], rounds };
}

const zipped = time(fromZip);
const single = time(oneByOne);
const show = ({ median, rounds }) =>
  `${median.toFixed(2)} ms (median of 5 rounds: ${rounds.map((r) => r.toFixed(2)).join(", ")})`;
console.log(`ROMs: ${roms.length}, ZIP ${archive.length} bytes, node ${process.version}`);
console.log(`ZIP to every row and the group file: ${show(zipped)}`);
console.log(`the same ROMs one by one through the module: ${show(single)}`);
console.log(`ZIP / one by one = ${(zipped.median / single.median).toFixed(2)}; ` +
            `${((zipped.median - single.median) * 1000 / roms.length).toFixed(1)} µs more per ROM`);
