// Times the WebAssembly module converting every real ROM of at most 4096
// bytes, as the page calls it (JavaScript bytes in, link file bytes out), and
// sets it beside the native conversion of the same ROMs (Google Benchmark's
// convert/real_roms) and the page's size. Never run by the tests:
//   node web/bench/convert_bench.mjs [path of velmora_bench]
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { modulePath, pagePath } from "../tests/support.mjs";
import { medianTime, nativePerRom, timedRoms } from "./timing.mjs";

const roms = timedRoms();

const started = process.hrtime.bigint();
const velmora = await createRequire(import.meta.url)(modulePath)();
const startup = Number(process.hrtime.bigint() - started) / 1e6;

function convertAll() {
  for (const rom of roms)
    velmora.convert({ calc: "ti89", fileName: rom.name, folder: "main", rom: rom.bytes });
}

// Microseconds per ROM, from the median round of all ROMs.
const { median, rounds } = medianTime(convertAll, 20);
const webPerRom = median * 1000 / roms.length;

const native = nativePerRom("convert/real_roms", process.argv[2]);

console.log(`ROMs: ${roms.length}, node ${process.version}, module start-up ${startup.toFixed(1)} ms`);
console.log(`WebAssembly module: ${webPerRom.toFixed(1)} µs per ROM (median of 5 rounds: ` +
            `${rounds.map((r) => (r * 1000 / roms.length).toFixed(1)).join(", ")})`);
if (native !== null) {
  console.log(`native (${native.bench}): ${native.perRom.toFixed(1)} µs per ROM; ` +
              `module / native = ${(webPerRom / native.perRom).toFixed(2)}`);
} else {
  console.log("native: no velmora_bench found (build it, or give its path)");
}
for (const file of [pagePath, modulePath])
  if (fs.existsSync(file)) console.log(`${path.basename(file)}: ${fs.statSync(file).size} bytes`);
