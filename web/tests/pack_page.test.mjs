// A ROM pack on the page itself, in Debian's Chromium opened from disk: a
// ZIP in the shape of a real download (one top folder, games/ and demos/,
// notes beside the ROMs, a README, a CHANGELOG, upper-case and bracketed
// names, the same ROM twice) becomes one row per ROM with the rest set
// aside; one click on "Make all names usable" enables the group, which
// libtifiles reads back as one lower-case, typable, distinct variable per
// ticked ROM holding the command line's bytes for that name; ticking a row
// out takes it out of the ZIP and the group; Clear empties the list; a
// damaged entry is a refused row among converted ones; and 1,000 rows under
// one name keep every warning short. The screenshot of the pack after the
// click, each row's picture drawn, is the README's.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import { dropFiles, eachRow, launchBrowser, openPage, savedFile, waitForRows } from "./browser.mjs";
import {
  MAX_ROM_SIZE, pagePath, realRoms, runNative, scratchDir, tifilesRead, tifilesTools,
} from "./support.mjs";

const screenshot = process.env.VELMORA_SCREENSHOT ?? path.join(path.dirname(pagePath), "velmora-pack.png");

let browser;
let close;
before(async () => ({ browser, close } = await launchBrowser("en-US")));
after(async () => close?.());

// The ROMs of the pack: the real ones where they are there, else made here.
function packRoms() {
  const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE && rom.bytes.length > 0);
  return (i) => (real.length > 8 ? new Uint8Array(real[i].bytes)
                                 : new Uint8Array([0x00, 0xe0, 0x6a, i, 0x12, 0x02]));
}

const text = (s) => new TextEncoder().encode(s);

// [path in the archive, bytes]: the ROMs, their notes and the documents.
function pack() {
  const rom = packRoms();
  const top = "chip8-roms-main/";
  const roms = [
    ["games/Pong [Paul Vervalin, 1990].ch8", rom(0)],
    ["games/15 Puzzle [Roger Ivie] (alt).ch8", rom(1)],
    ["games/15 Puzzle [Roger Ivie].ch8", rom(2)],
    ["games/TANK", rom(3)],
    ["games/Space Invaders [David Winter].ch8", rom(4)],
    ["games/Spacefight 2091 [Carsten Soerensen, 1992].ch8", rom(5)],
    ["demos/Maze [David Winter, 199x].ch8", rom(6)],
    ["demos/Maze (alt) [David Winter, 199x].ch8", rom(7)],
    ["demos/Particle Demo [zeroZshadow, 2008].ch8", rom(8)],
    // The same game as TANK, under another name.
    ["games/Tank.ch8", rom(3)],
  ];
  const others = [
    ["games/Pong [Paul Vervalin, 1990].txt", text("Pong, for two players.\r\nLeft: 1 and 4. Right: C and D.\r\n")],
    ["games/15 Puzzle [Roger Ivie] (alt).txt", text("Slide the tiles into order.\n")],
    ["games/Space Invaders [David Winter].txt", text("Caf\u00e9 edition \u2014 move with 4 and 6, fire with 5.\n")],
    ["demos/Maze [David Winter, 199x].txt", Uint8Array.from([...text("Draws a random maze.\r\n"), 0x1a])],
    ["README.md", text("# CHIP-8 ROMs\n\nGames, demos and programs.\n")],
    ["CHANGELOG.md", text("## 2024\n- Added Maze (alt).\n")],
    ["LICENSE", text("Each program keeps its author's terms.\n")],
  ];
  const entries = Object.fromEntries([...roms, ...others].map(([name, bytes]) => [top + name, bytes]));
  return { roms, others, archive: zipSync(entries) };
}

// Every row, each read as it comes into the document.
async function rowsShown(page) {
  const rows = [];
  await eachRow(page, (item) => ({
    name: item.querySelector("input[type=text]")?.value,
    ticked: item.querySelector("input[type=checkbox]")?.checked,
    stored: item.querySelector("code")?.textContent,
    warnings: Array.from(item.querySelectorAll(".warning-text"), (w) => w.textContent),
    text: item.textContent,
  }), (laidOut) => rows.push(...laidOut));
  return rows;
}

const status = (page) => page.$eval("#status", (p) => p.textContent);
const groupState = (page) => page.$eval("#save-group", (a) => ({
  disabled: a.getAttribute("aria-disabled") === "true",
  why: document.getElementById("group-blocked").hidden ? null : document.getElementById("group-blocked").textContent,
}));

describe("a ROM pack on the page", { timeout: 120_000 }, () => {
  test("one click makes every name usable; libtifiles reads the group as the command line's files", async (t) => {
    const page = await openPage(browser, { width: 1100, height: 820 });
    const { roms, others, archive } = pack();
    await dropFiles(page, [{ name: "chip8-roms-main.zip", bytes: archive }]);
    await waitForRows(page, roms.length);
    assert.equal(await status(page), "9\u00a0ROMs converted; 1\u00a0left unticked; 7\u00a0other files left out.");
    const setAside = await page.$$eval("#set-aside-list span", (all) => all.map((s) => s.textContent));
    assert.equal(setAside.length, others.length);
    let shown = await rowsShown(page);
    assert.deepEqual(shown.map((row) => row.ticked), [...Array(9).fill(true), false]);
    assert.equal(shown[9].warnings[0], "Same ROM as chip8-roms-main/games/TANK in chip8-roms-main.zip: " +
                                       "left out unless you tick it.");
    assert.ok((await groupState(page)).disabled, "the 15 Puzzles clash");

    await page.click("#fix-names");
    await page.waitForFunction(() => document.getElementById("counts").hidden);
    assert.deepEqual(await groupState(page), { disabled: false, why: null });
    shown = await rowsShown(page);
    const ticked = shown.map((row, i) => ({ ...row, rom: roms[i] })).filter((row) => row.ticked);
    const names = ticked.map((row) => row.name);
    for (const name of names) assert.match(name, /^[a-z][a-z0-9_]{0,7}$/, "typable and lower-case");
    assert.equal(new Set(names).size, names.length, names.join(" "));
    assert.equal(shown[9].name, "Tank", "an unticked row keeps its name");
    // The README's picture: the results, from their summary down.
    await page.evaluate(() => window.scrollTo(0, document.getElementById("results-title").offsetTop - 8));
    // With every row's first screen drawn.
    await page.waitForFunction(() => Array.from(document.querySelectorAll("#results canvas"))
        .every((canvas) => canvas.hidden || canvas.getAttribute("role") === "img"));
    await page.screenshot({ path: screenshot });

    // A second click changes nothing.
    await page.click("#fix-names").catch(() => {});
    assert.deepEqual((await rowsShown(page)).map((row) => row.name), shown.map((row) => row.name));

    const [groupName, group] = await savedFile(page, "#save-group");
    assert.equal(groupName, "velmora.89g");
    if (!tifilesTools()) return t.skip("libtifiles is not there to read the group back");
    const dir = scratchDir("velmora-pack-group-");
    try {
      fs.writeFileSync(path.join(dir, groupName), group);
      const { entries } = tifilesRead(path.join(dir, groupName));
      assert.equal(entries.length, ticked.length);
      for (const [i, row] of ticked.entries()) {
        const fileName = path.basename(row.rom[0]);
        const [[single, file]] = runNative(fileName, row.rom[1], "ti89", ["-v", row.name]).written;
        fs.writeFileSync(path.join(dir, single), file);
        assert.deepEqual(entries[i], tifilesRead(path.join(dir, single)).entries[0], row.name);
        assert.equal(entries[i].name, row.name);
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    await page.close();
  });

  test("ticking a row out and in changes the ZIP and the group; the ZIP's names differ in more than case", async () => {
    const page = await openPage(browser);
    const rom = (n) => ({ bytes: [0x6a, n, 0x12, 0x00] });
    await dropFiles(page, [{ name: "Tank.ch8", ...rom(1) }, { name: "TANK.ch8", ...rom(2) },
                           { name: "pong.ch8", ...rom(3) }]);
    await waitForRows(page, 3);
    const zipNames = async () => Object.keys(unzipSync((await savedFile(page, "#save-all"))[1]));
    assert.deepEqual(await zipNames(), ["Tank.89y", "TANK (2).89y", "pong.89y"]);
    const shown = await rowsShown(page);
    assert.match(shown[0].warnings[0], /^On the calculator this is main\\Tank, as is TANK\.ch8/);
    assert.deepEqual(await groupState(page), {
      disabled: true,
      why: "Two or more ticked ROMs would have the same name on the calculator: make all names usable, " +
           "rename them or untick one to save one group file.",
    });
    await page.click("#tick-1");
    await page.waitForFunction(() => !document.getElementById("save-group").hasAttribute("aria-disabled"));
    assert.deepEqual(await zipNames(), ["Tank.89y", "pong.89y"]);
    const group = async () => (await savedFile(page, "#save-group"))[1];
    const without = await group();
    await page.click("#tick-2");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("1\u00a0ROM"));
    assert.ok(without.length > (await group()).length, "one variable fewer");
    await page.click("#tick-2");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("2\u00a0ROMs"));
    assert.ok((await group()).equals(without));
    assert.equal(await status(page), "2\u00a0ROMs converted; 1\u00a0left unticked.");
    await page.close();
  });

  test("a second choice adds its rows after the first; Clear empties the list", async () => {
    const page = await openPage(browser);
    await dropFiles(page, [{ name: "a.ch8", bytes: [0x12, 0x00] }]);
    await waitForRows(page, 1);
    await dropFiles(page, [{ name: "b.ch8", bytes: [0x12, 0x02] }, { name: "notes.txt", bytes: text("Keys: 4 6.\n") }]);
    await waitForRows(page, 2);
    assert.deepEqual((await rowsShown(page)).map((row) => row.name), ["a", "b"]);
    assert.equal(await status(page), "2\u00a0ROMs converted; 1\u00a0other file left out.");
    await page.click("#clear");
    await waitForRows(page, 0);
    assert.equal(await status(page), "No ROM chosen yet.");
    assert.deepEqual(await page.$$eval("#set-aside-list li", (all) => all.length), 0);
    assert.equal(await page.$eval("#save-all", (a) => a.hidden), true);
    // What comes next starts a new list: the same ROM again is no repeat.
    await dropFiles(page, [{ name: "a.ch8", bytes: [0x12, 0x00] }]);
    await waitForRows(page, 1);
    assert.equal((await rowsShown(page))[0].ticked, true);
    await page.close();
  });

  test("a damaged entry is a refused row; the other entries and files convert", async () => {
    const page = await openPage(browser);
    const archive = Uint8Array.from(zipSync({ "a.ch8": new Uint8Array([0x12, 0x00, 0x00]),
                                              "b.ch8": new Uint8Array([0x12, 0x02]) }, { level: 0 }));
    archive[30 + "a.ch8".length] ^= 0xff;  // a's first byte: its CRC no longer holds
    await dropFiles(page, [{ name: "pack.zip", bytes: archive }, { name: "c.ch8", bytes: [0x12, 0x04] }]);
    await waitForRows(page, 3);
    assert.deepEqual((await rowsShown(page)).map((row) => row.name ?? row.text), [
      "a.ch8 in pack.zip was not converted: it is damaged in the ZIP archive.", "b", "c"]);
    assert.equal(await status(page), "2\u00a0ROMs converted; 1\u00a0not converted.");
    await page.close();
  });

  test("1,000 rows under one name: each warning names a few, then how many more", async () => {
    const page = await openPage(browser);
    const entries = Object.fromEntries(Array.from({ length: 1000 }, (_, i) =>
      [`clashing-${i}.ch8`, new Uint8Array([0x6a, i & 0xff, 0x6b, i >> 8, 0x12, 0x00])]));
    await dropFiles(page, [{ name: "many.zip", bytes: zipSync(entries, { level: 0 }) }]);
    await waitForRows(page, 1000);
    const longest = await page.$$eval("#results .warning-text", (all) => Math.max(...all.map((w) => w.textContent.length)));
    assert.ok(longest < 400, `a warning of ${longest} characters`);
    assert.equal(await page.$eval("#results .warning-text", (w) => w.textContent),
                 "On the calculator this is main\\clashing, as are clashing-1.ch8 in many.zip, clashing-2.ch8 in " +
                 "many.zip, clashing-3.ch8 in many.zip, and 996\u00a0others: the one sent last overwrites the " +
                 "others. Give each a name of its own.");
    // One rename updates the marks of the rows it leaves.
    await page.focus("#name-0");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type("other");
    await page.waitForFunction(() => document.querySelector("#row-0 code").textContent === "main\\other");
    assert.equal(await page.$eval("#warnings-0", (w) => w.hidden), true);
    assert.match(await page.$eval("#warnings-1 .warning-text", (w) => w.textContent),
                 /as are clashing-2\.ch8 in many\.zip, .*, and 995\u00a0others/);
    await page.close();
  });
});
