// The page itself in Debian's Chromium, headless, opened from disk with no
// server: several ROMs chosen at once convert for every model into downloads
// byte-identical with the command line's files, a ROM over 4096 bytes is
// refused by name, the ZIP holds every file, every row's name can be edited
// (the bytes of --var-name), clashes block the group file until renamed, a
// group larger than a calculator holds is offered in parts that libtifiles
// reads back, a group of 1,900 large ROMs is made whole, ZIP packs open and
// hostile ones are refused, the page works by keyboard and on
// a phone's width, it offers the models and the folder the command line's
// help lists, its script leaves no global name, and no request leaves it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import {
  chooseFiles, downloadBytes, dropFiles, dropUnreadable, eachRow, follow, launchBrowser, savedFile,
  waitForRows,
} from "./browser.mjs";
import {
  CALCS, MAX_ROM_SIZE, nativeHelpOption, nativeVersion, pagePath, realRoms, romsDir, runNative, scratchDir,
  tifilesGroup, tifilesRead, tifilesTools,
} from "./support.mjs";

const pageUrl = pathToFileURL(pagePath).href;

let browser;
let closeBrowser;
let romDir;
const requests = [];
const violations = [];  // what the page's security policy refused to load

// The ROMs the tests choose: a few real ones when the folder of real ROMs is there, one
// with a name longer than 8 bytes, and one over the limit.
const roms = [];
function chosenRoms() {
  const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE);
  const picked = real.filter((_, i) => i % Math.max(1, Math.floor(real.length / 4)) === 0).slice(0, 4);
  return [
    ...picked,
    { name: "spaceinvaders.ch8", bytes: Buffer.from([0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xff, 0xff]) },
    { name: "too-big.ch8", bytes: Buffer.alloc(MAX_ROM_SIZE + 1, 0x12) },
  ];
}

before(async () => {
  assert.ok(fs.existsSync(pagePath), `${pagePath} is missing: build it with cmake --preset web`);
  romDir = scratchDir("velmora-roms-");
  for (const rom of chosenRoms()) {
    fs.writeFileSync(path.join(romDir, rom.name), rom.bytes);
    roms.push({ ...rom, path: path.join(romDir, rom.name) });
  }
  // In English, the language these tests read the page in.
  ({ browser, close: closeBrowser } = await launchBrowser("en-US"));
});

after(async () => {
  await closeBrowser?.();
  if (romDir) fs.rmSync(romDir, { recursive: true, force: true });
});

// A fresh tab on the page, with every request it makes recorded.
async function openPage(viewport = { width: 760, height: 900 }, url = pageUrl,
                        seen = requests) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("request", (request) => seen.push(request.url()));
  await page.exposeFunction("reportViolation", (uri) => violations.push(uri));
  await page.evaluateOnNewDocument(() => document.addEventListener(
      "securitypolicyviolation", (event) => window.reportViolation(event.blockedURI)));
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("No ROM"));
  return page;
}

// What a row shows, its file made (run in the page on the row's element).
function readRow(item) {
  const link = item.querySelector("a");
  if (link) {
    const keep = (event) => event.preventDefault();
    window.addEventListener("click", keep, { capture: true });
    link.click();
    window.removeEventListener("click", keep, { capture: true });
  }
  return {
    text: item.textContent,
    line: item.querySelector("p.line")?.textContent,
    name: item.querySelector("input[type=text]")?.value,
    ticked: item.querySelector("input[type=checkbox]")?.checked,
    warnings: Array.from(item.querySelectorAll(".warning-text"), (li) => li.textContent),
    refused: item.classList.contains("refused"),
    download: link?.getAttribute("download"),
    href: link?.href,
    stored: item.querySelector("code")?.textContent,
  };
}

async function resultItems(page) {
  const items = [];
  await eachRow(page, readRow, (laidOut) => items.push(...laidOut));
  return items;
}

// The link is the native binary's file for the same ROM and options, by name
// and by bytes; gives that file back.
async function expectNativeDownload(page, item, rom, calc, args = []) {
  const native = runNative(rom.name, rom.bytes, calc, args);
  assert.equal(native.written.size, 1, rom.name);
  const [[name, file]] = native.written;
  assert.equal(item.download, name);
  assert.ok((await downloadBytes(page, item.href)).equals(file), `${rom.name} for ${calc}`);
  return { name, file };
}

// The name the calculator stores, read from the native file's name fields.
function storedName(file) {
  const field = (at) => {
    const bytes = file.subarray(at, at + 8);
    const end = bytes.indexOf(0);
    return new TextDecoder().decode(end < 0 ? bytes : bytes.subarray(0, end));
  };
  return field(10) + "\\" + field(64);
}

// Each step waits at most 30 s (puppeteer's own limit); a test never hangs CI.
describe("velmora.html from file://", { timeout: 120_000 }, () => {
  test("several ROMs for every model, byte for byte the command line's files", async () => {
    const page = await openPage();
    await chooseFiles(page, roms);
    for (const { calc } of CALCS) {
      await page.select("#calc", calc);
      await page.waitForFunction(
          (ext) => document.querySelector("#results a")?.download.endsWith(ext), {},
          CALCS.find((c) => c.calc === calc).extension);
      const items = await resultItems(page);
      assert.equal(items.length, roms.length);
      const zip = unzipSync((await savedFile(page, "#save-all"))[1]);
      for (const [i, rom] of roms.entries()) {
        const item = items[i];
        if (rom.bytes.length > MAX_ROM_SIZE) {
          assert.ok(item.refused, rom.name);
          assert.match(item.text, new RegExp(`^${rom.name} was not converted: it is 4097\u00a0bytes long`));
          assert.match(item.text, /at most 4096\u00a0bytes/);
          continue;
        }
        const { name, file } = await expectNativeDownload(page, item, rom, calc);
        assert.ok(Buffer.from(zip[name]).equals(file), `${name} in the ZIP`);
        assert.equal(item.stored, storedName(file));
      }
      assert.equal(Object.keys(zip).length, roms.length - 1);
    }
    assert.equal((await savedFile(page, "#save-all"))[0], "velmora-v200.zip");
    assert.equal((await resultItems(page)).find((item) => item.download === "spaceinvaders.v2y")
        ?.stored, "main\\spaceinv");
    await page.close();
  });

  test("folder and every row's variable name as on the command line, typed by keyboard alone", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    const other = { ...rom, name: "pong.ch8", path: path.join(romDir, "pong.ch8") };
    fs.writeFileSync(other.path, other.bytes);
    await chooseFiles(page, [rom, other]);
    // Tab order: file chooser, calculator, folder, then each row's download and name.
    const order = [];
    await page.focus("#roms");
    for (let i = 0; i < 11; ++i) {
      order.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
      await page.keyboard.press("Tab");
    }
    // Then the summary's actions, then each row's tick, download and name.
    assert.deepEqual(order, ["roms", "calc", "folder", "save-all", "save-group", "only-warnings", "clear",
                             "tick-0", "A", "name-0", "tick-1"]);
    const [first] = await resultItems(page);
    assert.equal(first.name, "spaceinvaders", "the name the command line gives, before it is cut");
    await page.focus("#calc");
    await page.keyboard.press("ArrowDown");  // TI-92 Plus
    await page.focus("#folder");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type("games");
    // From the folder, past the four actions, the tick and the download, to
    // the first row's name.
    for (let i = 0; i < 7; ++i) await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "name-0");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type("invaders");
    await page.waitForFunction(
        () => document.querySelector("#results code")?.textContent === "games\\invaders");
    // Typing keeps the field: the focus stays where the reader is.
    assert.equal(await page.evaluate(() => document.activeElement.id), "name-0");
    const [item, second] = await resultItems(page);
    await expectNativeDownload(page, item, rom, "ti92p", ["-f", "games", "-v", "invaders"]);
    await expectNativeDownload(page, second, other, "ti92p", ["-f", "games"]);
    // A new model converts again and keeps the typed name.
    await page.select("#calc", "v200");
    await page.waitForFunction(() => document.querySelector("#results a")?.download.endsWith(".v2y"));
    await expectNativeDownload(page, (await resultItems(page))[0], rom, "v200",
                               ["-f", "games", "-v", "invaders"]);
    // A folder the calculator cannot type is warned about once, by its field.
    assert.equal(await page.$eval("#folder-warnings", (p) => p.hidden), true);
    await page.focus("#folder");
    await page.keyboard.type(" 2");
    await page.waitForFunction(() => !document.getElementById("folder-warnings").hidden);
    assert.equal(await page.$eval("#folder-warnings", (p) => p.textContent),
                 "\u201cgames 2\u201d holds a space, which cannot be typed in a name on the calculator: " +
                 "use only letters, digits and _.");
    await expectNativeDownload(page, (await resultItems(page))[1], other, "v200", ["-f", "games 2"]);
    await page.close();
  });

  test("two ROMs that give one file name both go into the ZIP; a cut character shows", async () => {
    const page = await openPage();
    const twins = ["jeu-\u00e9t\u00e9.ch8", "jeu-\u00e9t\u00e9.rom"].map((name, i) => {
      const file = path.join(romDir, name);
      fs.writeFileSync(file, Buffer.from([0x00, 0xe0, 0x12, i]));
      return { name, path: file, bytes: fs.readFileSync(file) };
    });
    await chooseFiles(page, twins);
    const items = await resultItems(page);
    assert.deepEqual(items.map((item) => item.download), ["jeu-\u00e9t\u00e9.89y", "jeu-\u00e9t\u00e9.89y"]);
    // Eight bytes keep "jeu-\u00e9t" and the first byte of the last "\u00e9".
    assert.equal(items[0].stored, "main\\jeu-\u00e9t\ufffd");
    const zip = unzipSync((await savedFile(page, "#save-all"))[1]);
    assert.deepEqual(Object.keys(zip), ["jeu-\u00e9t\u00e9.89y", "jeu-\u00e9t\u00e9 (2).89y"]);
    for (const [i, name] of Object.keys(zip).entries()) {
      const [[, file]] = runNative(twins[i].name, twins[i].bytes, "ti89").written;
      assert.ok(Buffer.from(zip[name]).equals(file), name);
    }
    await page.close();
  });

  test("dropped files convert like chosen ones", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    await page.evaluate((name, bytes) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    }, rom.name, [...rom.bytes]);
    await page.waitForFunction(() => document.querySelectorAll("#results a").length === 1);
    const [item] = await resultItems(page);
    await expectNativeDownload(page, item, rom, "ti89");
    // The chooser, which names no file, says what was dropped instead.
    assert.equal(await page.$eval("#roms-chosen", (span) => span.textContent), "1\u00a0file dropped");
    await page.evaluate((bytes) => {
      const transfer = new DataTransfer();
      for (const name of ["a.ch8", "b.ch8", "c.ch8"])
        transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    }, [...rom.bytes]);
    // Added after the first: the same ROM again each time, so left unticked.
    await waitForRows(page, 4);
    assert.equal(await page.$eval("#roms-chosen", (span) => span.textContent), "3\u00a0files dropped");
    assert.deepEqual((await resultItems(page)).map((row) => [row.download, row.ticked]), [
      ["spaceinvaders.89y", true], ["a.89y", false], ["b.89y", false], ["c.89y", false]]);
    assert.equal((await resultItems(page))[1].warnings[0], "Same ROM as spaceinvaders.ch8: left out unless you tick it.");
    await page.close();
  });

  test("a file that cannot be read is named, and the others still convert", async () => {
    const page = await openPage();
    await dropUnreadable(page, roms.find((r) => r.name === "spaceinvaders.ch8"));
    const [gone, here] = await resultItems(page);
    assert.ok(gone.refused);
    assert.equal(gone.text,
                 "gone.ch8 was not converted: it could not be read (the browser says: It is gone.).");
    assert.equal(here.download, "here.89y");
    assert.equal(await page.$eval("#status", (p) => p.textContent), "1\u00a0ROM converted; 1\u00a0not converted.");
    await page.close();
  });

  test("rows that clash say so, block the group file, and a rename ends it", async (t) => {
    const real = realRoms();
    if (!real) return t.skip(`${romsDir} is not there`);
    const page = await openPage();
    const names = ["8ceattourny_d1.ch8", "8ceattourny_d2.ch8", "8ceattourny_d3.ch8", "snake.ch8",
                   "mini-lights-out.ch8"];
    const picked = names.map((name) => {
      const rom = real.find((r) => r.name === name);
      const file = path.join(romDir, name);
      fs.writeFileSync(file, rom.bytes);
      return { ...rom, path: file };
    });
    await chooseFiles(page, picked);
    let items = await resultItems(page);
    for (const [i, item] of items.slice(0, 3).entries()) {
      const others = names.slice(0, 3).filter((_, j) => j !== i);
      assert.match(item.warnings[0], new RegExp(
          `^On the calculator this is main\\\\8ceattou, as are ${others[0]} and ${others[1]}: ` +
          "the one sent last overwrites the others"));
      assert.match(item.warnings[1], /begins with a digit/);
    }
    assert.deepEqual(items[3].warnings, []);
    assert.deepEqual(items[4].warnings, [
      "\u201cmini-lig\u201d holds \u201c-\u201d, which cannot be typed in a name on the calculator: " +
      "use only letters, digits and _."]);
    const status = () => page.$eval("#status", (p) => p.textContent);
    assert.equal(await status(), "5\u00a0ROMs converted.");
    const counts = () => page.$eval("#counts", (p) => (p.hidden ? null : p.textContent));
    assert.equal(await counts(), "4\u00a0names to fix; 1\u00a0duplicate name.");
    const group = () => page.$eval("#save-group", (a) => {
      const why = document.getElementById("group-blocked");
      return {
        href: a.getAttribute("href"), disabled: a.getAttribute("aria-disabled"),
        why: why.hidden ? null : why.textContent,
      };
    });
    let state = await group();
    assert.equal(state.href, null);
    assert.equal(state.disabled, "true");
    assert.match(state.why, /^Two or more ticked ROMs would have the same name on the calculator/);

    // Renamed by keyboard, a row's file is the command line's with --var-name.
    const rename = async (index, name) => {
      await page.focus(`#name-${index}`);
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyA");
      await page.keyboard.up("Control");
      await page.keyboard.type(name);
      await page.waitForFunction((i, n) => document.querySelectorAll("#results .row")[i]
          .querySelector("code").textContent === "main\\" + n, {}, index, name);
    };
    await rename(1, "attny2");
    items = await resultItems(page);
    await expectNativeDownload(page, items[1], picked[1], "ti89", ["-v", "attny2"]);
    assert.match(items[0].warnings[0], /as is 8ceattourny_d3\.ch8: the one sent last overwrites the other\./);
    assert.equal((await group()).href, null, "two rows still clash");
    await rename(2, "attny3");
    await rename(0, "attny1");
    state = await group();
    assert.equal(state.disabled, null);
    assert.equal(state.why, null);
    assert.equal((await savedFile(page, "#save-group"))[0], "velmora.89g");
    assert.equal(await counts(), "1\u00a0name to fix.");
    assert.match(await page.$eval("#group-size", (p) => p.textContent),
                 /^The group file holds 5\u00a0ROMs in \d+\u00a0KB\.$/);
    // For every model, libtifiles reads the group back entry for entry and
    // makes the same bytes of the command line's files.
    for (const { calc, extension } of tifilesTools() ? CALCS : []) {
      await page.select("#calc", calc);
      await page.waitForFunction((ext) => document.querySelector("#results a").download.endsWith(ext) &&
          document.getElementById("stop").hidden, {}, extension);
      const [groupName, groupBytes] = await savedFile(page, "#save-group");
      assert.equal(groupName, "velmora" + extension.slice(0, 3) + "g");
      const dir = scratchDir("velmora-page-group-");
      try {
        const singles = [];
        for (const [i, rom] of picked.entries()) {
          const args = i < 3 ? ["-v", `attny${i + 1}`] : [];
          const [[, file]] = runNative(rom.name, rom.bytes, calc, args).written;
          singles.push(path.join(dir, `${i}${extension}`));
          fs.writeFileSync(singles[i], file);
        }
        const groupPath = path.join(dir, "velmora" + extension.slice(0, 3) + "g");
        fs.writeFileSync(groupPath, groupBytes);
        assert.deepEqual(tifilesRead(groupPath).entries, singles.map((f) => tifilesRead(f).entries[0]));
        assert.ok(groupBytes.equals(tifilesGroup(singles, extension.slice(0, 3) + "g")), calc);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    }
    await page.close();
  });

  // Random 4 KiB ROMs barely compress: 50 of them make a group of some
  // 210 KB, more than a calculator holds at once.
  test("a group larger than a calculator holds is offered in parts, each read back by libtifiles",
       async () => {
    const page = await openPage();
    let state = 29;
    const many = Array.from({ length: 50 }, (_, i) => {
      const bytes = Buffer.alloc(MAX_ROM_SIZE);
      for (let at = 0; at < bytes.length; ++at) {
        state = (Math.imul(state, 1103515245) + 12345) >>> 0;
        bytes[at] = state >>> 24;
      }
      const file = path.join(romDir, `many${i}.ch8`);
      fs.writeFileSync(file, bytes);
      return { name: `many${i}.ch8`, bytes, path: file };
    });
    await chooseFiles(page, many);
    const sizeText = await page.$eval("#group-size", (p) => p.textContent);
    assert.match(sizeText, /^At \d+\u00a0KB, the group file will not fit at once in the 188\u00a0KB of RAM a calculator gives variables\. Save it in these 2\u00a0parts instead/);
    const parts = await page.$$eval("#group-parts li", (items) => items.map((item) => item.textContent));
    assert.equal(parts.length, 2);
    assert.match(parts[0], /^velmora-1\.89g: \d+\u00a0ROMs, \d+\u00a0KB$/);
    // The whole group is still offered, for link software that sends it in pieces.
    assert.equal(await page.$eval("#save-group", (a) => a.getAttribute("aria-disabled")), null);
    const dir = scratchDir("velmora-page-parts-");
    try {
      const singles = many.map((rom, i) => {
        const [[, file]] = runNative(rom.name, rom.bytes, "ti89").written;
        fs.writeFileSync(path.join(dir, `${i}.89y`), file);
        return tifilesTools() ? tifilesRead(path.join(dir, `${i}.89y`)).entries[0] : null;
      });
      const entries = [];
      for (const n of [1, 2]) {
        const [name, href] = await follow(page, `#group-parts li:nth-child(${n}) a`);
        assert.equal(name, `velmora-${n}.89g`);
        const bytes = await downloadBytes(page, href);
        assert.ok(bytes.length <= 188_000, `${name}: ${bytes.length} bytes`);
        fs.writeFileSync(path.join(dir, name), bytes);
        if (tifilesTools()) entries.push(...tifilesRead(path.join(dir, name)).entries);
      }
      if (tifilesTools()) assert.deepEqual(entries, singles);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    await page.close();
  });

  // 1,900 random 4 KiB ROMs make a group of some 7.9 MB, just under the
  // largest group file: making it takes the module past the memory it
  // starts with, under the page's security policy, from disk.
  test("a ZIP of 1,900 large ROMs gives its whole group file and its parts", async () => {
    const page = await openPage();
    let state = 31;
    const entries = {};
    for (let i = 0; i < 1900; ++i) {
      const bytes = new Uint8Array(MAX_ROM_SIZE);
      for (let at = 0; at < bytes.length; ++at) {
        state = (Math.imul(state, 1103515245) + 12345) >>> 0;
        bytes[at] = state >>> 24;
      }
      entries[`l${i}.ch8`] = bytes;
    }
    const file = path.join(romDir, "large.zip");
    fs.writeFileSync(file, zipSync(entries, { level: 0 }));
    await chooseFiles(page, [{ path: file }], 1900);
    assert.match(await page.$eval("#group-size", (p) => p.textContent), /^At 7\d{3}\u00a0KB, /);
    assert.ok(await page.$$eval("#group-parts li", (items) => items.length) >= 40);
    const [name, href] = await follow(page, "#save-group");
    assert.equal(name, "velmora.89g");
    assert.equal(await page.$eval("#group-failed", (p) => p.hidden), true);
    const size = await page.evaluate(async (url) => (await (await fetch(url)).arrayBuffer()).byteLength, href);
    assert.ok(size > 7_000_000 && size <= 8_388_607, `${size} bytes`);
    await page.close();
  });

  test("a ZIP of the real ROMs dropped onto the page gives the command line's files", async (t) => {
    const real = realRoms();
    if (!real) return t.skip(`${romsDir} is not there`);
    const page = await openPage();
    const archive = zipSync(
        Object.fromEntries(real.map((r) => ["CHIP-8 pack/" + r.name, new Uint8Array(r.bytes)])));
    await dropFiles(page, [{ name: "pack.zip", bytes: archive }]);
    await waitForRows(page, real.length);
    assert.equal(await page.$eval("#roms-chosen", (span) => span.textContent), "1\u00a0file dropped");
    const count = new Intl.NumberFormat("en", { useGrouping: "min2" });
    // The list lays out the rows near the view: each is checked as it comes in.
    const items = [];
    await eachRow(page, readRow, async (laidOut) => {
      for (const item of laidOut) {
        const rom = real[items.length];
        items.push(item);
        if (rom.bytes.length > MAX_ROM_SIZE) {
          assert.equal(item.text, `CHIP-8 pack/${rom.name} in pack.zip was not converted: it is ` +
                                  `${count.format(rom.bytes.length)}\u00a0bytes long, and a CHIP-8 ROM ` +
                                  "holds at most 4096\u00a0bytes.");
          continue;
        }
        assert.ok(item.line.includes(`from CHIP-8 pack/${rom.name} in pack.zip:`), item.line);
        await expectNativeDownload(page, item, rom, "ti89");
      }
    });
    assert.equal(items.length, real.length);
    t.diagnostic(`${real.length} ROMs in one dropped ZIP`);
    await page.close();
  });

  test("hostile archives are refused with their reason, the other files still convert", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    const entries = (count) =>
      Object.fromEntries(Array.from({ length: count }, (_, i) => [`r${i}.ch8`, rom.bytes]));
    // Sizes set in the local header and the central directory of one entry.
    const declare = (archive, size) => {
      const bytes = Uint8Array.from(archive);
      const view = new DataView(bytes.buffer);
      for (let at = 0; at < bytes.length - 4; ++at) {
        if (view.getUint32(at, true) === 0x04034b50) view.setUint32(at + 22, size, true);
        if (view.getUint32(at, true) === 0x02014b50) view.setUint32(at + 24, size, true);
      }
      return bytes;
    };
    const huge = declare(zipSync({ "big.ch8": new Uint8Array(rom.bytes) }, { level: 0 }), 2 ** 30);
    const many = zipSync(entries(20000), { level: 0 });
    const bomb = declare(zipSync({ "bomb.ch8": [new Uint8Array(32 * 2 ** 20), { level: 9 }] }), 4096);
    await dropFiles(page, [{ name: "huge.zip", bytes: huge }, { name: "many.zip", bytes: many },
                           { name: "bomb.zip", bytes: bomb }, rom]);
    await waitForRows(page, 4, { timeout: 20_000 });
    const items = await resultItems(page);
    assert.deepEqual(items.map((item) => item.refused), [true, true, true, false]);
    assert.equal(items[0].text, "huge.zip was not opened: its files would take 1024\u00a0MiB once " +
                                "unpacked, and the page unpacks at most 64\u00a0MiB.");
    assert.equal(items[1].text, "many.zip was not opened: it holds 20,000\u00a0entries, and the page " +
                                "opens ZIP archives of at most 10,000\u00a0entries.");
    // The bomb is refused on its own row: it gives more than it declares.
    assert.equal(items[2].text, "bomb.ch8 in bomb.zip was not converted: it is damaged in the ZIP archive.");
    await expectNativeDownload(page, items[3], rom, "ti89");
    await page.close();
  });

  test("of a file larger than any ROM or archive only its start is read", async () => {
    const page = await openPage();
    const huge = [["huge.zip", 100 * 2 ** 20], ["movie.ch8", 3 * 2 ** 30], ["photo.png", 5000]]
        .map(([name, size]) => {
          const file = path.join(romDir, name);
          // A picture's signature; the rest sparse: nothing is written.
          fs.writeFileSync(file, name.endsWith(".png") ? Buffer.from("\x89PNG\r\n\x1a\n", "latin1") : "");
          fs.truncateSync(file, size);
          return { name, path: file };
        });
    // The picture is set aside, called what it is rather than too long.
    await chooseFiles(page, huge, 2);
    const refusals = [
      "huge.zip was not opened: the file itself is 100\u00a0MiB, and the page opens ZIP archives of " +
      "at most 80\u00a0MiB.",
      "movie.ch8 was not converted: it is 3,221,225,472\u00a0bytes long, and a CHIP-8 ROM holds at " +
      "most 4096\u00a0bytes.",
    ];
    assert.deepEqual((await resultItems(page)).map((item) => item.text), refusals);
    assert.deepEqual(await page.$$eval("#set-aside-list span", (all) => all.map((s) => s.textContent)),
                     ["photo.png: a PNG picture"]);
    assert.equal(await page.$eval("#status", (p) => p.textContent),
                 "0\u00a0ROMs converted; 2\u00a0not converted; 1\u00a0other file left out.");
    // Taken in anyway, it converts as the command line would: too long.
    await page.click("#set-aside summary");
    await page.click("#set-aside-list button");
    await waitForRows(page, 3);
    assert.deepEqual((await resultItems(page)).map((item) => item.text), [...refusals,
      "photo.png was not converted: it is 5000\u00a0bytes long, and a CHIP-8 ROM holds at most 4096\u00a0bytes."]);
    assert.equal(await page.$eval("#set-aside", (d) => d.hidden), true);
    for (const { path: file } of huge) fs.rmSync(file);
    await page.close();
  });

  test("the saved ZIP unpacks with unzip to the UTF-8 names; .ch8 alone is untitled.89y", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    // Three ROMs, none a repeat of another.
    const named = ["caf\u00e9\u2615.ch8", ".ch8", "pong.ch8"]
        .map((name, i) => ({ name, bytes: Buffer.concat([rom.bytes, Buffer.from([i])]) }));
    await dropFiles(page, named);
    await waitForRows(page, 3);
    const items = await resultItems(page);
    assert.deepEqual(items.map((item) => item.download), ["caf\u00e9\u2615.89y", "untitled.89y", "pong.89y"]);
    // The same bytes as the command line's ".89y".
    const [[nativeName, nativeFile]] = runNative(".ch8", named[1].bytes, "ti89").written;
    assert.equal(nativeName, ".89y");
    assert.ok((await downloadBytes(page, items[1].href)).equals(nativeFile));
    assert.ok(items[1].warnings[0].startsWith("Its file name would be just \u201c.89y\u201d"),
              items[1].warnings[0]);
    assert.ok(items[1].warnings[0].endsWith("so it is offered as untitled.89y."));
    const dir = scratchDir("velmora-unzip-");
    try {
      const zipPath = path.join(dir, "velmora-ti89.zip");
      fs.writeFileSync(zipPath, (await savedFile(page, "#save-all"))[1]);
      const out = path.join(dir, "out");
      execFileSync("unzip", ["-q", zipPath, "-d", out], { stdio: ["ignore", "ignore", "inherit"] });
      assert.deepEqual(fs.readdirSync(out).sort(), ["caf\u00e9\u2615.89y", "pong.89y", "untitled.89y"]);
      const sources = {
        "caf\u00e9\u2615.89y": "caf\u00e9\u2615.ch8", "untitled.89y": ".ch8", "pong.89y": "pong.ch8",
      };
      for (const [name, source] of Object.entries(sources)) {
        const [[, file]] = runNative(source, named.find((r) => r.name === source).bytes, "ti89").written;
        assert.ok(fs.readFileSync(path.join(out, name)).equals(file), name);
        assert.equal(fs.statSync(path.join(out, name)).mode & 0o777, 0o644, `${name}: an ordinary file`);
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
    await page.close();
  });

  test("every control has a label, and a phone's width needs no sideways scrolling", async () => {
    const page = await openPage({ width: 360, height: 740, isMobile: true, hasTouch: true });
    await chooseFiles(page, roms);
    const unlabelled = await page.$$eval("input, select",
        (controls) => controls.filter((c) => c.labels.length === 0).map((c) => c.id));
    assert.deepEqual(unlabelled, []);
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} px wide`);
    await page.close();
  });

  test("the page names the version of the command line it converts like", async () => {
    const page = await openPage();
    const text = await page.$eval("body", (body) => body.innerText);
    assert.ok(text.includes(nativeVersion() + "."), nativeVersion());
    assert.ok(!text.includes("@"), "a marker of the template is left");
    await page.close();
  });

  test("the models and the folder offered are those the command line's help lists", async () => {
    const page = await openPage();
    const models = await page.$$eval("#calc option", (options) => options.map((o) => [o.value, o.text]));
    assert.deepEqual(models.map(([value]) => value), nativeHelpOption("--calc").values);
    // Each by its name and the extension of its file.
    assert.deepEqual(models, CALCS.map(({ calc, option }) => [calc, option]));
    assert.equal(await page.$eval("#folder", (input) => input.value), nativeHelpOption("--folder").default);
    await page.close();
  });

  test("the page's script leaves no global name; the module's factory is the only one", async () => {
    const page = await openPage();
    const blankFile = path.join(romDir, "blank.html");
    fs.writeFileSync(blankFile, "<!DOCTYPE html><title>blank</title>");
    const blank = await browser.newPage();
    await blank.goto(pathToFileURL(blankFile).href);
    const names = () => Object.getOwnPropertyNames(window);
    const beside = new Set(await blank.evaluate(names));
    // What these tests add to the page's window: the policy's reporter and
    // puppeteer's query helpers.
    const tools = /^(reportViolation$|puppeteer_|__ariaQuerySelector)/;
    const added = (await page.evaluate(names)).filter((name) => !beside.has(name) && !tools.test(name));
    assert.deepEqual(added, ["createVelmora"]);
    await Promise.all([page.close(), blank.close()]);
  });

  test("served as a static file over HTTP it converts the same", async () => {
    const server = http.createServer((request, response) => {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(fs.readFileSync(pagePath));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${server.address().port}/velmora.html`;
    const seen = [];
    try {
      const page = await openPage(undefined, url, seen);
      const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
      await chooseFiles(page, [rom]);
      const [item] = await resultItems(page);
      await expectNativeDownload(page, item, rom, "ti89");
      await page.close();
    } finally {
      server.close();
    }
    assert.deepEqual(seen.filter((u) => !(u === url || /^(data|blob):/.test(u))), []);
  });

  test("no request left the page, and none was tried", () => {
    assert.ok(requests.length > 0);
    const outside = requests.filter((url) => !(url === pageUrl || /^(data|blob):/.test(url)));
    assert.deepEqual(outside, []);
    assert.deepEqual(violations, []);
  });
});
