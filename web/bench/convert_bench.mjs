// Times the WebAssembly module converting every real ROM of at most 4096
// bytes, as the page calls it (JavaScript bytes in, link file bytes out), and
// sets it beside the native conversion of the same ROMs (Google Benchmark's
// convert/real_roms) and the page's size. Never run by the tests:
//   node web/bench/convert_bench.mjs [path of velmora_bench]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { modulePath, pagePath, repo } from "../tests/support.mjs";
import { medianTime, timedRoms } from "./timing.mjs";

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

const benchCandidates = [process.argv[2], path.join(repo, "build-test/bench/velmora_bench"),
                         path.join(repo, "build/bench/velmora_bench")];
const bench = benchCandidates.find((file) => file && fs.existsSync(file));
let nativePerRom = null;
if (bench) {
  const report = JSON.parse(execFileSync(bench, [
    "--benchmark_filter=convert/real_roms", "--benchmark_repetitions=5",
    "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]));
  const median = report.benchmarks.find((b) => b.aggregate_name === "median");
  nativePerRom = median.per_rom * 1e6;
}

console.log(`ROMs: ${roms.length}, node ${process.version}, module start-up ${startup.toFixed(1)} ms`);
console.log(`WebAssembly module: ${webPerRom.toFixed(1)} µs per ROM (median of 5 rounds: ` +
            `${rounds.map((r) => (r * 1000 / roms.length).toFixed(1)).join(", ")})`);
if (nativePerRom !== null) {
  console.log(`native (${path.relative(repo, bench)}): ${nativePerRom.toFixed(1)} µs per ROM; ` +
              `module / native = ${(webPerRom / nativePerRom).toFixed(2)}`);
} else {
  console.log("native: no velmora_bench found (build it, or give its path)");
}
for (const file of [pagePath, modulePath])
  if (fs.existsSync(file)) console.log(`${path.basename(file)}: ${fs.statSync(file).size} bytes`);
