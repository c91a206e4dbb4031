// Times the page itself with a pack of 10,000 ROMs, in Debian's Chromium
// opened from disk, as the page tests drive it: opening the pack (drop to
// every row shown), a keystroke in a name field until the frame that shows
// its new variable and clash marks, the ZIP of every ROM (the click on its
// link until the file is made) and "Make all names usable" on every row
// until the frame that shows it. Every name in the pack needs fixing (in
// capitals, with brackets), and rows clash in threes, so that each step
// does its most. Never run by the
// tests (no figure is asserted); run by hand after building the page:
//   node web/bench/pack_bench.mjs [ROM count]
import { zipSync } from "fflate";

import { launchBrowser, openPage, waitForRows } from "../tests/browser.mjs";
import { MAX_ROM_SIZE, realRoms } from "../tests/support.mjs";

const count = Number(process.argv[2] ?? 10000);

// Distinct ROMs: the real ones where they are there, each made unique by
// two bytes more, else made here; named like a real pack's.
function pack() {
  const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE - 2);
  const entries = {};
  for (let i = 0; i < count; ++i) {
    const base = real.length ? real[i % real.length].bytes : Buffer.from([0x00, 0xe0, 0x12, 0x00]);
    const title = Array.from(Math.floor(i / 3).toString(26).padStart(4, "0"),
                             (digit) => String.fromCharCode(97 + parseInt(digit, 26))).join("");
    const name = `roms/games/${title.toUpperCase()} ${["", "II", "(alt)"][i % 3]} [Author, 19${i % 100}].ch8`;
    entries[name] = Uint8Array.from([...base, i & 0xff, i >> 8]);
  }
  return zipSync(entries);
}

const all = [];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const archive = pack();
const { browser, close } = await launchBrowser("en-US");
try {
  const page = await openPage(browser, { width: 1100, height: 900 });
  // The time from an input event to the end of the frame after it: a
  // message posted from that frame's animation callback comes after its
  // rendering.
  await page.evaluate(() => {
    window.frameAfter = () => new Promise((resolve) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(null);
    }));
    window.keystrokes = [];
    document.addEventListener("input", (event) => {
      if (!event.target.id.startsWith("name-")) return;
      const start = performance.now();
      window.frameAfter().then((end) => window.keystrokes.push(end - start));
    }, { capture: true });
  });

  // Handed over as base64 (a list of 12 million numbers would take longer to
  // pass than to convert), then timed in the page from the drop.
  await page.evaluate((base64) => {
    window.pack = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  }, Buffer.from(archive).toString("base64"));
  const openStart = await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([window.pack], "pack.zip"));
    const start = performance.now();
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    return start;
  });
  await waitForRows(page, count, { timeout: 600_000 });
  const opening = (await page.evaluate(() => performance.now())) - openStart;

  // Keystrokes as a reader types them: in rows spread over the list, each
  // focused (and so scrolled into view) first, a letter typed and taken
  // back, which makes a clash and ends it again.
  for (let k = 0; k < 10; ++k) {
    await page.focus(`#name-${Math.floor((k * 997) % count)}`);
    await page.evaluate(() => window.frameAfter().then(() => window.frameAfter()));
    await page.evaluate(() => { window.keystrokes = []; });
    for (let key = 0; key < 6; ++key) await page.keyboard.press(key % 2 ? "Backspace" : "KeyQ");
    await page.waitForFunction(() => window.keystrokes.length === 6);
    all.push(...await page.evaluate(() => window.keystrokes));
  }
  const keystrokes = all;

  const zips = [];
  for (let k = 0; k < 5; ++k) {
    zips.push(await page.evaluate(() => {
      window.addEventListener("click", (event) => event.preventDefault(), { capture: true, once: true });
      const start = performance.now();
      const link = document.getElementById("save-all");
      link.click();
      const time = performance.now() - start;
      URL.revokeObjectURL(link.href);
      return time;
    }));
    // Ticking a row out and in again makes the ZIP stale.
    await page.click("#tick-0");
    await page.click("#tick-0");
  }

  const fixing = await page.evaluate(async () => {
    const start = performance.now();
    document.getElementById("fix-names").click();
    return (await window.frameAfter()) - start;
  });
  const left = await page.$eval("#counts", (p) => (p.hidden ? "none" : p.textContent));

  console.log(`Chromium ${await browser.version()}, ${count} ROMs, ZIP ${archive.length} bytes`);
  console.log(`opening the pack (drop to every row shown): ${ms(opening)}`);
  console.log(`a keystroke to the frame that shows it: median ${ms(median(keystrokes))} of ${keystrokes.length}` +
              ` (max ${ms(Math.max(...keystrokes))})`);
  console.log(`the ZIP of every ROM, click to file: median ${ms(median(zips))} of ${zips.length}`);
  console.log(`Make all names usable, click to the frame that shows it: ${ms(fixing)}; names left to fix: ${left}`);
} finally {
  await close();
}
