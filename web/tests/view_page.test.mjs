// What the page's view shows around the rows, in Debian's Chromium opened
// from disk: the group's size text made again after a second drop and a
// tick; Clear and "Show only the rows with warnings" only once there are
// rows; a group of exactly a calculator's RAM offered whole and a byte more
// in parts; a group of exactly the largest size link software reads offered
// whole and a byte more not, said in MiB; a group that cannot be made said
// in words, a second click downloading nothing; the folder's warnings read
// from its 8 bytes; a ROM the CHIP-8 database knows named by it, and a row
// under any name; a byte-order mark in a name shown and warned about; the page
// outlined while files are dragged over it; the
// focus after every action on what says what happened; no description that
// points at nothing; and a long list laid out near the view only, every row
// still reached by keyboard and by "Show only the rows with warnings".
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { zipSync } from "fflate";

import { knownGameTexts } from "../page/known_game.js";
import * as language from "../page/language.js";

import {
  chooseFiles, dropFiles, launchBrowser, openAlteredPage, openPage, rowCount, savedFile, waitForRows,
} from "./browser.mjs";
import { MAX_ROM_SIZE, modulePath, realRoms, scratchDir } from "./support.mjs";

const t = language.translator("en");
let browser;
let close;
let velmora;
let dir;
before(async () => {
  ({ browser, close } = await launchBrowser("en-US"));
  velmora = await createRequire(import.meta.url)(modulePath)();
  dir = scratchDir("velmora-view-");
});
after(async () => {
  await close?.();
  fs.rmSync(dir, { recursive: true, force: true });
});

const romNumber = (n) => [0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00];
const kilobytes = (size) => t.text("kilobyteCount", { count: Math.ceil(size / 1000) });

// Random ROMs, barely compressed, whose group file is exactly `target`
// bytes: full ones while there is room for more than one, one that leaves
// room for about half a ROM, then one whose length makes up the rest.
function romsOfGroupSize(target, seed) {
  let state = seed;
  const random = (n) => Uint8Array.from({ length: n }, () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 24);
  const single = (rom) => velmora.convert({ calc: "ti89", fileName: "r.ch8", folder: "main", varName: null, rom })
      .bytes.length;
  const roms = [];
  let sum = 0;
  for (let room; (room = target - velmora.groupSize(roms.length + 1, sum)) > 4400;) {
    const rom = random(Math.min(MAX_ROM_SIZE, room - 2400));
    roms.push(rom);
    sum += single(rom);
  }
  // A random ROM's file is some hundred bytes longer than the ROM, give or
  // take a few: a few tries of each length near it.
  const room = target - velmora.groupSize(roms.length + 1, sum);
  for (let length = Math.max(1, room - 160); length <= Math.min(MAX_ROM_SIZE, room); ++length) {
    for (let tries = 0; tries < 4; ++tries) {
      const last = random(length);
      if (velmora.groupSize(roms.length + 1, sum + single(last)) === target) return [...roms, last];
    }
  }
  throw new Error(`no ROMs make a group of ${target} bytes`);
}

// The ROMs as one ZIP on disk, to choose.
function zipOnDisk(name, roms) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, zipSync(Object.fromEntries(roms.map((rom, i) => [`r${i}.ch8`, rom])), { level: 0 }));
  return { path: file };
}

const groupShown = (page) => page.evaluate(() => ({
  size: document.getElementById("group-size").textContent,
  parts: !document.getElementById("group-parts").hidden,
  whole: !document.getElementById("save-group").hasAttribute("aria-disabled"),
}));

describe("the page's view around the rows", { timeout: 180_000 }, () => {
  test("the group's size is counted again after a second drop and a tick", async () => {
    const page = await openPage(browser);
    await dropFiles(page, [{ name: "a.ch8", bytes: romNumber(1) }, { name: "b.ch8", bytes: romNumber(2) }]);
    await waitForRows(page, 2);
    const two = (await groupShown(page)).size;
    assert.match(two, /holds 2\u00a0ROMs /);
    await dropFiles(page, [{ name: "c.ch8", bytes: romNumber(3) }]);
    await waitForRows(page, 3);
    assert.match((await groupShown(page)).size, /holds 3\u00a0ROMs /);
    await page.click("#tick-2");
    assert.equal((await groupShown(page)).size, two);
    await page.close();
  });

  test("Clear and Show only the rows with warnings only once there is something to clear", async () => {
    const page = await openPage(browser);
    const shown = () => page.evaluate(() => ["clear", "only-warnings"].map((id) =>
      document.getElementById(id).checkVisibility()));
    assert.deepEqual(await shown(), [false, false], "the empty page");
    await dropFiles(page, [{ name: "a.ch8", bytes: romNumber(1) }]);
    await waitForRows(page, 1);
    assert.deepEqual(await shown(), [true, true]);
    await page.click("#clear");
    await waitForRows(page, 0);
    assert.deepEqual(await shown(), [false, false], "after Clear");
    await page.close();
  });

  test("a group of exactly a calculator's RAM is whole; a byte more is in parts", async () => {
    const page = await openPage(browser);
    const roms = romsOfGroupSize(velmora.variableRam, 5);
    await chooseFiles(page, [zipOnDisk("ram.zip", roms)], roms.length);
    assert.deepEqual(await groupShown(page), {
      size: t.text("groupSize", { count: roms.length, size: kilobytes(velmora.variableRam) }), parts: false, whole: true,
    });
    await dropFiles(page, [{ name: "one-more.ch8", bytes: [0x12] }]);
    await waitForRows(page, roms.length + 1);
    const more = await groupShown(page);
    assert.ok(more.parts && more.whole, "in parts, and still whole for link software");
    await page.close();
  });

  test("a group of exactly the largest size link software reads is offered; a byte more is not", async () => {
    const page = await openPage(browser);
    const roms = romsOfGroupSize(velmora.maxGroupSize, 9);
    await chooseFiles(page, [zipOnDisk("max.zip", roms)], roms.length);
    assert.equal((await groupShown(page)).whole, true);
    const [name, group] = await savedFile(page, "#save-group");
    assert.equal(name, "velmora.89g");
    assert.equal(group.length, velmora.maxGroupSize);
    await dropFiles(page, [{ name: "one-more.ch8", bytes: [0x12] }]);
    await waitForRows(page, roms.length + 1);
    const over = await groupShown(page);
    assert.equal(over.whole, false);
    assert.ok(over.size.startsWith(t.text("groupOverMax", { max: t.text("mebibyteCount", { count: 8 }) }) + " "),
              over.size);
    await page.close();
  });

  test("a group that cannot be made says why; a second click downloads nothing", async () => {
    const page = await openAlteredPage(browser, { failGroup: true });
    await dropFiles(page, [{ name: "a.ch8", bytes: romNumber(1) }]);
    await waitForRows(page, 1);
    for (let click = 0; click < 2; ++click) {
      assert.equal(await savedFile(page, "#save-group"), null, `click ${click + 1}`);
      assert.deepEqual(await page.$eval("#group-failed", (p) => [p.hidden, p.textContent]),
                       [false, t.text("groupFailed", { error: "Kind(OutOfMemory)" })]);
    }
    await page.close();
  });

  test("the folder is warned of by its first 8 bytes, as the calculator stores it", async () => {
    const page = await openPage(browser);
    const warned = async (folder) => {
      await page.focus("#folder");
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyA");
      await page.keyboard.up("Control");
      await page.keyboard.type(folder);
      return page.$eval("#folder-warnings", (p) => (p.hidden ? null : p.textContent));
    };
    assert.equal(await warned("abcdefgh!"), null, "the ninth byte is not stored");
    assert.match(await warned("abcdefg!"), /^\u201cabcdefg!\u201d holds /);
    // The field is described by its warnings while there are any.
    assert.equal(await page.$eval("#folder", (f) => f.getAttribute("aria-describedby")), "folder-hint folder-warnings");
    await warned("games");
    assert.equal(await page.$eval("#folder", (f) => f.getAttribute("aria-describedby")), "folder-hint");
    await page.close();
  });

  test("the page is outlined while files are dragged over it, and not after", async () => {
    const page = await openPage(browser);
    const outlined = () => page.evaluate(() => document.body.classList.contains("dragging") &&
        getComputedStyle(document.querySelector("main")).outlineStyle === "dashed");
    const drag = (type, leaving) => page.evaluate((kind, away) => {
      const target = away ? document.body : document.querySelector("h1");
      target.dispatchEvent(new DragEvent(kind, { bubbles: true, dataTransfer: new DataTransfer(),
                                                 relatedTarget: away ? null : document.body }));
    }, type, leaving);
    await drag("dragover");
    assert.equal(await outlined(), true);
    await drag("dragleave", false);
    assert.equal(await outlined(), true, "moving over the page's own parts");
    await drag("dragleave", true);
    assert.equal(await outlined(), false, "leaving the window");
    await drag("dragover");
    await dropFiles(page, [{ name: "a.ch8", bytes: romNumber(1) }]);
    assert.equal(await outlined(), false, "dropped");
    await page.close();
  });

  test("after each action the focus is on what says what happened, never the page's body", async () => {
    const page = await openAlteredPage(browser, { slowConvert: 1 });
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const notes = { name: "notes.txt", bytes: [...new TextEncoder().encode("Keys: 4 and 6.\n")] };
    await dropFiles(page, [{ name: "A B.ch8", bytes: romNumber(1) }, { name: "A-B.ch8", bytes: romNumber(2) }, notes]);
    await waitForRows(page, 2);
    await page.click("#fix-names");
    assert.equal(await focused(), "status", "Make all names usable");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("2\u00a0names made usable."));
    await page.click("#set-aside summary");
    await page.click("#set-aside-list button");
    assert.equal(await focused(), "status", "Convert it anyway");
    await waitForRows(page, 3);
    const pack = Array.from({ length: 3000 }, (_, i) => [`g${i}.ch8`, Uint8Array.from(romNumber(100 + i))]);
    await dropFiles(page, [{ name: "pack.zip", bytes: zipSync(Object.fromEntries(pack)) }]);
    await page.waitForSelector("#status[data-phase=converting]");
    await page.click("#stop");
    assert.equal(await focused(), "status", "Stop");
    await page.click("#clear");
    assert.equal(await focused(), "status", "Clear");
    assert.equal(await page.$eval("#status", (s) => s.textContent), "No ROM chosen yet.");
    await page.close();
  });

  test("a ROM the CHIP-8 database knows says its title, authors, year and platform; another says none",
       async (t_) => {
    const real = realRoms();
    if (!real) return t_.skip("no real ROMs");
    const known = real.find((rom) => velmora.knownGame(velmora.sha1(rom.bytes))?.authors.length > 0);
    const game = velmora.knownGame(velmora.sha1(known.bytes));
    const page = await openPage(browser);
    await dropFiles(page, [{ name: known.name, bytes: known.bytes }, { name: "mine.ch8", bytes: romNumber(77) }]);
    await waitForRows(page, 2);
    const texts = knownGameTexts(game, t);
    assert.deepEqual(await page.$$eval("#results .known-game", (all) => all.map((p) => (p.hidden ? null : p.textContent))),
                     [[texts.title, texts.credit, texts.platform, texts.keys].filter(Boolean).join(" · "), null]);
    await page.close();
  });

  test("a name is shown as stored, a byte-order mark too, and warned about; a known ROM under a note's name is a row",
       async (t_) => {
    const known = (realRoms() ?? []).find((rom) => velmora.knownGame(velmora.sha1(rom.bytes)));
    if (!known) return t_.skip("no real ROMs");
    const page = await openPage(browser);
    await dropFiles(page, [{ name: "\ufeffbrix.ch8", bytes: romNumber(5) }, { name: "README.txt", bytes: known.bytes }]);
    await waitForRows(page, 2);
    const rows = await page.$$eval("#results > li", (all) => all.map((li) => li.textContent));
    assert.equal(rows.length, 2);
    assert.match(rows[0], /main\\\ufeffbrix/);
    assert.match(rows[0], /“\ufeffbrix” holds/);
    assert.match(rows[1], /README\.txt/);
    await page.close();
  });

  test("a long list: laid out near the view, every row reached by keyboard and by the warnings switch", async () => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    // Every seventh is a repeat of the first, so warns of it.
    const count = 3000;
    const pack = Object.fromEntries(Array.from({ length: count }, (_, i) =>
      [`g${i}.ch8`, Uint8Array.from(romNumber(i % 7 === 6 ? 0 : i))]));
    await dropFiles(page, [{ name: "pack.zip", bytes: zipSync(pack) }]);
    await waitForRows(page, count);
    const elements = await page.evaluate(() => document.getElementsByTagName("*").length);
    assert.ok(elements < 10_000, `${elements} elements for ${count} rows`);
    // Screen readers hear each row's place and the total.
    assert.deepEqual(await page.$eval("#results > li", (li) => [li.getAttribute("aria-posinset"),
                                                                li.getAttribute("aria-setsize")]), ["1", "3000"]);
    // Down the list from a name field by the arrow key, past what was laid out.
    await page.focus("#name-0");
    for (let k = 0; k < 300; ++k) await page.keyboard.press("ArrowDown");
    assert.equal(await page.evaluate(() => document.activeElement.id), "name-300");
    // On by Tab from there: the next row's tick, then its download.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "tick-301");
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    assert.equal(await page.evaluate(() => document.activeElement.id), "tick-2999");
    assert.equal(await page.$eval("#tick-2999", (tick) => tick.closest("li").getAttribute("aria-posinset")), "3000");
    // Only the repeats, with their place among them.
    await page.click("#only-warnings");
    assert.equal(await page.evaluate(rowCount), Math.floor(count / 7), "the repeats");
    await page.focus("#results > li:first-child input[type=checkbox]");
    await page.keyboard.down("Control");
    await page.keyboard.press("Home");
    await page.keyboard.up("Control");
    assert.equal(await page.evaluate(() => document.activeElement.id), "tick-6");
    assert.equal(await page.$eval("#tick-6", (tick) => tick.closest("li").getAttribute("aria-posinset")), "1");
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    assert.equal(await page.evaluate(() => document.activeElement.id), "tick-2995");
    // No description points at an element empty or hidden.
    const empty = await page.$$eval("[aria-describedby]", (all) => all.flatMap((e) =>
      e.getAttribute("aria-describedby").split(" ").filter((id) => {
        const target = document.getElementById(id);
        return !target || target.textContent.trim() === "" || target.closest("[hidden]");
      }).map((id) => `${e.id || e.tagName} → ${id}`)));
    assert.deepEqual(empty, []);
    await page.close();
  });
});
