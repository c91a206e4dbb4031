// The page on a phone, either way up (and on a laptop), in each of its
// languages, with a pack shaped as people download them (the real ROMs, a
// few of them twice, beside notes, pictures and a README), in Debian's
// Chromium from disk: what stays
// on screen while the rows scroll takes at most a quarter of the height,
// before and after "Make all names usable"; tabbing from the top skips to
// the rows, through every row with each focused control in full view and
// never under what stays on screen, and from the rows back to the actions;
// axe-core finds no violation of WCAG 2.2 A and AA (target sizes included).
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { zipSync } from "fflate";

import { WCAG21_AA, audit, chooseFiles, launchBrowser, openPage } from "./browser.mjs";
import { LANGUAGES, realRoms, scratchDir } from "./support.mjs";

const VIEWPORTS = [
  { name: "upright", width: 360, height: 740, audited: true },
  { name: "sideways", width: 740, height: 360, audited: false },
  // Where the whole bar stays in sight.
  { name: "a laptop", width: 1024, height: 768, audited: false, desktop: true },
];
const MATRIX = LANGUAGES.flatMap((language) => VIEWPORTS.map((viewport) => ({ language, viewport })));
const WCAG22_AA = [...WCAG21_AA, "wcag22aa"];
const REPEATS = 6;  // ROMs that are in the pack twice, under a second folder

const roms = realRoms();
let dir;
let pack;

before(() => {
  if (!roms) return;
  dir = scratchDir("velmora-phone-");
  const entries = {};
  const text = (words) => new TextEncoder().encode(words);
  roms.forEach((rom, i) => {
    entries[`pack/${i % 2 ? "games" : "demos"}/${rom.name}`] = new Uint8Array(rom.bytes);
    if (i < 55) entries[`pack/notes/${rom.name.replace(/\.ch8$/, ".txt")}`] = text(`Notes on ${rom.name}.\nKeys: 4 and 6, 5 fires.\n`);
  });
  for (const rom of roms.slice(0, REPEATS)) entries[`pack/again/${rom.name}`] = new Uint8Array(rom.bytes);
  for (let i = 0; i < 8; ++i) entries[`pack/shots/shot${i}.png`] = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, i]);
  entries["pack/README.md"] = text("# The pack\n\nGames from the archive, with notes on their keys.\n");
  entries["pack/LICENSE"] = text("CC0 1.0 Universal\n");
  pack = path.join(dir, "pack.zip");
  fs.writeFileSync(pack, zipSync(entries, { level: 0 }));
});

after(() => dir && fs.rmSync(dir, { recursive: true, force: true }));

// The bottom of what stays on screen (fixed, or sticky and stuck at its
// place), leaving out what holds the focus; and where the focused element is.
function onScreen() {
  const focused = document.activeElement;
  let bar = 0;
  for (const element of document.querySelectorAll("body *")) {
    const { position, top } = getComputedStyle(element);
    if ((position !== "sticky" && position !== "fixed") || !element.checkVisibility() ||
        element.contains(focused)) continue;
    const box = element.getBoundingClientRect();
    const stays = position === "fixed" || box.top <= parseFloat(top) + 0.5;
    if (stays && box.bottom > 0 && box.top < innerHeight) bar = Math.max(bar, box.bottom);
  }
  const box = focused.getBoundingClientRect();
  return { bar, id: focused.id || focused.getAttribute("download") || focused.localName,
           top: box.top, bottom: box.bottom, height: innerHeight };
}

// Tabs from the top of the page: its first stop skips to the rows, every
// stop through them is in full view below what stays on screen, which takes
// at most a quarter of the height, until the link back to the actions, which
// leads to the first of them, in view too. Gives the tallest bar seen.
async function tabThrough(page, where) {
  const stop = async (backwards = false) => {
    if (backwards) await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    if (backwards) await page.keyboard.up("Shift");
    const seen = await page.evaluate(onScreen);
    const at = `${where}, ${seen.id}`;
    assert.ok(seen.bar <= seen.height / 4, `${at}: ${seen.bar} px stay on screen`);
    // Chromium scrolls to a fraction of a pixel.
    assert.ok(seen.top >= seen.bar - 0.5 && seen.bottom <= seen.height + 0.5,
              `${at}: at ${seen.top}..${seen.bottom}, under ${seen.bar} px or out of view`);
    return seen;
  };
  // The first stop of the page, before the language switch.
  await page.focus("#language");
  assert.equal((await stop(true)).id, "skip-to-rows");
  await page.keyboard.press("Enter");
  assert.equal((await stop()).id, "tick-0");
  let tallest = 0;
  let stops = 0;
  for (let seen = await stop(); seen.id !== "back-to-actions"; seen = await stop()) {
    tallest = Math.max(tallest, seen.bar);
    assert.ok(++stops < 1000, `${where}: the link back to the actions comes after the rows`);
  }
  // The list of files set aside, after the rows, is in view too.
  assert.equal((await stop()).id, "set-aside-title");
  await stop(true);
  await page.keyboard.press("Enter");
  const action = await stop();
  assert.ok(["fix-names", "save-all"].includes(action.id), `${where}: ${action.id} after the rows`);
  return tallest;
}

describe("on a phone", { skip: roms ? false : `no ROMs in ${process.env.VELMORA_ROMS_DIR ?? "../shared/roms"}`,
                         timeout: 300_000 }, () => {
  const browsers = new Map();
  after(async () => {
    for (const { close } of browsers.values()) await close();
  });

  for (const { language, viewport } of MATRIX) {
    test(`${language.code}, ${viewport.width}×${viewport.height} (${viewport.name})`, async (t) => {
      if (!browsers.has(language.code)) browsers.set(language.code, await launchBrowser(language.browser));
      const { browser } = browsers.get(language.code);
      const page = await openPage(browser, { width: viewport.width, height: viewport.height,
                                             isMobile: !viewport.desktop, hasTouch: !viewport.desktop });
      await chooseFiles(page, [{ path: pack }], roms.length + REPEATS);
      // Every row's picture drawn first, as when the list has been scrolled
      // through: a row drawn while the focus moves past it would move it.
      await page.$$eval("#results > li", async (rows) => {
        for (const list of rows) {
          list.scrollIntoView();
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        }
      });
      await page.waitForFunction(() => Array.from(document.querySelectorAll("#results canvas"))
          .every((canvas) => canvas.hidden || canvas.hasAttribute("role")));
      assert.ok(await page.$eval("#counts", (p) => !p.hidden), "names to fix, before");
      const tallest = [];
      for (const state of ["before", "after"]) {
        const where = `${language.code} ${viewport.width}×${viewport.height} ${state}`;
        if (viewport.audited) {
          const found = await audit(page, WCAG22_AA);
          assert.deepEqual(found.violations.map((rule) => `${rule.id}: ${rule.nodes.join("; ")}`), [], where);
        }
        tallest.push(await tabThrough(page, where));
        if (state === "before") {
          await page.click("#fix-names");
          await page.waitForFunction(() => document.getElementById("counts").hidden);
        }
      }
      t.diagnostic(`what stays on screen: ${tallest.map(Math.round).join(" px, then ")} px of ${viewport.height}`);
      await page.close();
    });
  }
});
