// Times the page itself with packs of 1,000, 10,000 and 30,000 ROMs, in
// Debian's Chromium opened from disk, as the page tests drive it: opening
// the pack (the drop to every row listed and the run ended) and the longest
// task meanwhile; the elements in the document; a keystroke in a name field
// (its input event, in the page) until the frame that shows its new
// variable and clash marks, against the same in a bare input in the same
// tab; the renderer's memory after
// scrolling through every row; "Make all names usable" on every row (the
// click to the end of its run); the ZIP and the group file (the click on
// the link until the file is made). Every name in the pack needs fixing (in
// capitals, with brackets), and rows clash in threes, so that each step does
// its most. Never run by the tests (no figure is asserted); run by hand
// after building the page:
//   node web/bench/pack_bench.mjs [ROM count ...]
import { execFileSync } from "node:child_process";

import { zipSync } from "fflate";

import { launchBrowser, openPage, rowCount } from "../tests/browser.mjs";
import { MAX_ROM_SIZE, realRoms } from "../tests/support.mjs";

const counts = process.argv.length > 2 ? process.argv.slice(2).map(Number) : [1000, 10000, 30000];

// Distinct ROMs: the real ones where they are there, each made unique by
// two bytes more, else made here; named like a real pack's; in ZIPs of at
// most 10,000 entries (the most the page opens in one).
function packs(count) {
  const all = [];
  for (let first = 0; first < count; first += 10000) all.push(pack(Math.min(10000, count - first), first));
  return all;
}

function pack(count, first) {
  const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE - 2);
  const entries = {};
  for (let i = first; i < first + count; ++i) {
    const base = real.length ? real[i % real.length].bytes : Buffer.from([0x00, 0xe0, 0x12, 0x00]);
    const title = Array.from(Math.floor(i / 3).toString(26).padStart(4, "0"),
                             (digit) => String.fromCharCode(97 + parseInt(digit, 26))).join("");
    const name = `roms/games/${title.toUpperCase()} ${["", "II", "(alt)"][i % 3]} [Author, 19${i % 100}].ch8`;
    entries[name] = Uint8Array.from([...base, i & 0xff, (i >> 8) & 0xff]);
  }
  return zipSync(entries);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

// The resident memory of the browser's renderers, in MB: the tab's is the
// largest.
function rendererMemory(browser) {
  const pid = browser.process().pid;
  const table = execFileSync("ps", ["-e", "-o", "pid=,ppid=,rss=,args="]).toString().split("\n");
  const rows = table.map((line) => line.trim().split(/\s+/)).filter((cols) => cols.length > 3);
  const children = new Set([String(pid)]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [child, parent] of rows) if (children.has(parent) && !children.has(child)) children.add(child), grew = true;
  }
  const renderers = rows.filter(([child, , , ...args]) => children.has(child) && args.join(" ").includes("--type=renderer"));
  return Math.max(...renderers.map(([, , rss]) => Number(rss) / 1024));
}

// In the page: the time from an input event to the end of the frame after
// it (a message posted from that frame's animation callback comes after its
// rendering); a bare input beside the page's own; the longest task.
function instrument() {
  window.frameAfter = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(null);
  }));
  const bare = Object.assign(document.createElement("input"), { id: "bare", type: "text" });
  bare.setAttribute("aria-label", "bare");
  // Fixed in a corner: focusing it scrolls nothing away.
  Object.assign(bare.style, { position: "fixed", bottom: "0", right: "0" });
  document.body.append(bare);
  window.longest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
  }).observe({ type: "longtask" });
}

// Six keystrokes in the field `selector` (a letter typed, then taken back:
// a clash made and ended again), each its input event handled and the
// frame after it drawn, timed in the page: the list first left to lay out
// the rows the focus brought near, a few at a frame.
async function typeIn(page, selector) {
  await page.focus(selector);
  await page.evaluate(async () => {
    for (let frame = 0; frame < 30; ++frame) await window.frameAfter();
  });
  return page.evaluate(async (chosen) => {
    const field = document.querySelector(chosen);
    const times = [];
    for (let key = 0; key < 6; ++key) {
      const start = performance.now();
      field.value = key % 2 ? field.value.slice(0, -1) : field.value + "q";
      field.dispatchEvent(new InputEvent("input", { bubbles: true }));
      times.push((await window.frameAfter()) - start);
    }
    return times;
  }, selector);
}

async function clickToFile(page, id) {
  return page.evaluate((linkId) => {
    window.addEventListener("click", (event) => event.preventDefault(), { capture: true, once: true });
    const start = performance.now();
    const link = document.getElementById(linkId);
    link.click();
    const time = performance.now() - start;
    URL.revokeObjectURL(link.href);
    return time;
  }, id);
}

async function measure(browser, count) {
  const archives = packs(count);
  const page = await openPage(browser, { width: 1100, height: 900 });
  await page.evaluate(instrument);
  // Handed over as base64, then timed in the page from the drop. Decoded a
  // byte at a time into one array: a string or an object a character would
  // leave hundreds of megabytes for the collector in the tab measured.
  for (const archive of archives) {
    await page.evaluate((base64) => {
      const text = atob(base64);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      (window.packs ??= []).push(bytes);
    }, Buffer.from(archive).toString("base64"));
  }
  const openStart = await page.evaluate(() => {
    window.longest = 0;
    const transfer = new DataTransfer();
    window.packs.forEach((bytes, k) => transfer.items.add(new File([bytes], `pack${k}.zip`)));
    // The files hold the bytes, as a reader's dropped files do.
    window.packs = null;
    const start = performance.now();
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    return start;
  });
  // Asked a few times a second, not waited for in one call of the
  // browser's protocol, which would time out on a long opening.
  for (;;) {
    const done = await page.evaluate(`(${rowCount})() === ${count} && document.getElementById("stop").hidden`);
    if (done) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const opening = (await page.evaluate(() => performance.now())) - openStart;
  const longest = await page.evaluate(() => window.longest);
  const elements = await page.evaluate(() => document.getElementsByTagName("*").length);

  // Keystrokes in rows laid out in the middle of the list, each a letter
  // typed and taken back (which makes a clash and ends it again), and the
  // same in a bare input.
  await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight / 2));
  await page.evaluate(() => window.frameAfter().then(() => window.frameAfter()));
  const fields = await page.$$eval("#results input[type=text]", (all) => all.map((f) => f.id));
  const names = [];
  const bare = [];
  for (let k = 0; k < 8; ++k) {
    names.push(...await typeIn(page, `#${fields[Math.floor((k * fields.length) / 8)]}`));
    bare.push(...await typeIn(page, "#bare"));
  }

  const zips = [];
  for (let k = 0; k < 3; ++k) {
    zips.push(await clickToFile(page, "save-all"));
    // Ticking a row out and in again makes the ZIP stale.
    const tick = await page.$$eval("#results input[type=checkbox]", (boxes) => boxes.find((box) => {
      const { top } = box.getBoundingClientRect();
      return top > innerHeight / 2 && top < innerHeight - 50;
    }).id);
    for (let twice = 0; twice < 2; ++twice) await page.$eval(`#${tick}`, (box) => box.click());
  }

  // "Make all names usable", its run to the end.
  const fixing = await page.evaluate(async () => {
    window.longest = 0;
    const start = performance.now();
    document.getElementById("fix-names").click();
    const status = document.getElementById("status");
    while (status.dataset.phase !== "") await new Promise((resolve) => setTimeout(resolve, 5));
    return [(await window.frameAfter()) - start, window.longest];
  });
  const groupReady = await page.$eval("#save-group", (a) => !a.hasAttribute("aria-disabled"));
  const group = groupReady ? ms(await clickToFile(page, "save-group")) : "not offered whole";

  // Every row scrolled through, a screen at a time.
  await page.evaluate(async () => {
    for (let y = 0; y < document.documentElement.scrollHeight; y += innerHeight) {
      scrollTo(0, y);
      await window.frameAfter();
    }
  });
  const memory = rendererMemory(browser);
  const afterScroll = await page.evaluate(() => document.getElementsByTagName("*").length);
  await page.close();
  return {
    count, opening, longest, elements, afterScroll, memory, zip: median(zips), group, fixing,
    bytes: archives.reduce((sum, archive) => sum + archive.length, 0),
    name: median(names), bare: median(bare), nameMax: Math.max(...names),
  };
}

const { browser, close } = await launchBrowser("en-US");
try {
  console.log(`Chromium ${await browser.version()}`);
  const all = [];
  for (const count of counts) {
    const r = await measure(browser, count);
    all.push(r);
    console.log(`${count} ROMs: opening ${ms(r.opening)}, longest task while opening ${ms(r.longest)}; ` +
                `${r.elements} elements (${r.afterScroll} after scrolling through every row); ` +
                `keystroke median ${ms(r.name)} (max ${ms(r.nameMax)}) against a bare input's ${ms(r.bare)} ` +
                `(${(r.name / r.bare).toFixed(2)}x); renderer ${r.memory.toFixed(0)} MB after scrolling; ` +
                `Make all names usable ${ms(r.fixing[0])} (longest task ${ms(r.fixing[1])}); ` +
                `ZIP ${ms(r.zip)}; group ${r.group}`);
  }
  const first = all[0];
  for (const r of all.slice(1))
    console.log(`opening ${r.count} against ${first.count}: ${(r.opening / first.opening).toFixed(1)}x`);
} finally {
  await close();
}
