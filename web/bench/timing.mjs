// What the page's benchmarks share: the real ROMs they time, and rounds of
// about a second each after a warm-up, of which the median counts.
import { MAX_ROM_SIZE, realRoms, romsDir } from "../tests/support.mjs";

// Every real ROM of at most 4096 bytes; the benchmark ends when there is none.
export function timedRoms() {
  const roms = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE)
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
