// What the page's benchmarks share: the real ROMs they time, rounds of about
// a second each after a warm-up, of which the median counts, and the native
// benchmark's figure to set beside the module's.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { MAX_ROM_SIZE, realRoms, repo, romsDir } from "../tests/support.mjs";

// Every real ROM of at most 4096 bytes (of every size with `everySize`); the
// benchmark ends when there is none.
export function timedRoms({ everySize = false } = {}) {
  const roms = (realRoms() ?? []).filter((rom) => everySize || rom.bytes.length <= MAX_ROM_SIZE)
      .map((rom) => ({ name: rom.name, bytes: new Uint8Array(rom.bytes) }));
  if (roms.length === 0) {
    console.error(`${romsDir} is not there: nothing to time`);
    process.exit(1);
  }
  return roms;
}

// The median time per call of `work` over 5 rounds, in milliseconds, and
// every round's.
export function medianTime(work, warmups) {
  for (let i = 0; i < warmups; ++i) work();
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

// The median per_rom of the native benchmark `name` (Google Benchmark's
// velmora_bench, at `given` or in a native build), in microseconds, and
// where velmora_bench is; null when there is none.
export function nativePerRom(name, given) {
  const candidates = [given, path.join(repo, "build-test/bench/velmora_bench"),
                      path.join(repo, "build/bench/velmora_bench")];
  const bench = candidates.find((file) => file && fs.existsSync(file));
  if (!bench) return null;
  const report = JSON.parse(execFileSync(bench, [
    `--benchmark_filter=${name}`, "--benchmark_repetitions=5",
    "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]));
  const median = report.benchmarks.find((b) => b.aggregate_name === "median");
  return { perRom: median.per_rom * 1e6, bench: path.relative(repo, bench) };
}
