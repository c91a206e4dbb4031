// Times the WebAssembly module drawing the first screen of every real ROM of
// at most 4096 bytes, as the page calls it (JavaScript bytes in, the picture
// copied out), one ROM at a time: the median per ROM over rounds of the
// whole corpus, and the slowest ROM's own median, since a row waits for its
// ROM alone. Never run by the tests:
//   node web/bench/picture_bench.mjs
import { createRequire } from "node:module";

import { modulePath } from "../tests/support.mjs";
import { medianTime, timedRoms } from "./timing.mjs";

const roms = timedRoms();
const velmora = await createRequire(import.meta.url)(modulePath)();

function drawAll() {
  for (const rom of roms) velmora.firstScreen(rom.bytes);
}

// Milliseconds per ROM, from the median round of all ROMs.
const { median, rounds } = medianTime(drawAll, 3);
console.log(`ROMs: ${roms.length}, node ${process.version}`);
console.log(`WebAssembly module: ${(median / roms.length).toFixed(3)} ms per ROM (median of 5 ` +
            `rounds: ${rounds.map((r) => (r / roms.length).toFixed(3)).join(", ")})`);

// The slowest ROMs, each timed alone: the median of 5 rounds of 20 pictures.
function aloneMs(rom) {
  const times = [];
  for (let r = 0; r < 5; ++r) {
    const start = process.hrtime.bigint();
    for (let k = 0; k < 20; ++k) velmora.firstScreen(rom.bytes);
    times.push(Number(process.hrtime.bigint() - start) / 1e6 / 20);
  }
  return times.sort((a, b) => a - b)[2];
}
const alone = roms.map((rom) => ({ name: rom.name, ms: aloneMs(rom) }))
    .sort((a, b) => b.ms - a.ms);
console.log("slowest alone: " +
            alone.slice(0, 3).map((r) => `${r.name} ${r.ms.toFixed(3)} ms`).join(", "));
