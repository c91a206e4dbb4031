// Times the WebAssembly module making the first screen of every real ROM, of
// every size as the native benchmark first_screen/real_roms takes them, as the
// page calls it (JavaScript bytes in, its SHA-1, its lookup in the CHIP-8
// database, the run with its platform's quirks or the guess, the picture
// copied out): the median per ROM over rounds of the whole corpus, beside
// the bare run with one profile, the digest and lookup alone, and the native
// figure; and the slowest ROMs each timed alone, since a row waits for its
// own ROM only.
// Never run by the tests:
//   node web/bench/first_screen_bench.mjs [path of velmora_bench]
import { createRequire } from "node:module";

import { modulePath } from "../tests/support.mjs";
import { medianTime, nativePerRom, timedRoms } from "./timing.mjs";

const roms = timedRoms({ everySize: true });
const velmora = await createRequire(import.meta.url)(modulePath)();

// As the page draws a row's picture.
function asThePage(rom) {
  const known = velmora.knownGame(velmora.sha1(rom.bytes));
  return velmora.firstScreen(rom.bytes, known?.quirks);
}
const octo = velmora.profiles.find((profile) => profile.platform === "xochip").quirks;
const ways = [
  ["as the page (SHA-1, lookup, profile)", () => roms.forEach(asThePage)],
  ["one profile, no lookup", () => roms.forEach((rom) => velmora.firstScreen(rom.bytes, octo))],
  ["SHA-1 and lookup alone", () => roms.forEach((rom) => velmora.knownGame(velmora.sha1(rom.bytes)))],
];
console.log(`ROMs: ${roms.length}, node ${process.version}`);
let webPerRom;
for (const [what, run] of ways) {
  // Microseconds per ROM, from the median round of all ROMs.
  const { median, rounds } = medianTime(run, 3);
  const perRom = median * 1000 / roms.length;
  webPerRom ??= perRom;
  console.log(`WebAssembly module, ${what}: ${perRom.toFixed(1)} µs per ROM (median of 5 rounds: ` +
              `${rounds.map((r) => (r * 1000 / roms.length).toFixed(1)).join(", ")})`);
}
const native = nativePerRom("first_screen/real_roms", process.argv[2]);
if (native !== null) {
  console.log(`native (${native.bench}): ${native.perRom.toFixed(1)} µs per ROM; ` +
              `module / native = ${(webPerRom / native.perRom).toFixed(2)}`);
} else {
  console.log("native: no velmora_bench found (build it, or give its path)");
}

// The median of 5 rounds of 20 pictures of one ROM, in microseconds.
function aloneUs(rom) {
  const times = [];
  for (let r = 0; r < 5; ++r) {
    const start = process.hrtime.bigint();
    for (let k = 0; k < 20; ++k) asThePage(rom);
    times.push(Number(process.hrtime.bigint() - start) / 1e3 / 20);
  }
  return times.sort((a, b) => a - b)[2];
}
const alone = roms.map((rom) => ({ name: rom.name, us: aloneUs(rom) }))
    .sort((a, b) => b.us - a.us);
console.log("slowest alone: " +
            alone.slice(0, 3).map((r) => `${r.name} ${r.us.toFixed(0)} µs`).join(", "));
