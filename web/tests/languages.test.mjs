// The page in each of its languages in Debian's Chromium, opened from disk
// with the browser set to that language: every text is the table's, with
// the language's plurals and numbers; the switch changes every text on the
// page and nothing in the downloads, which are the command line's files in
// every language; the choice is kept for the next visit and is all the page
// stores. One screenshot per language.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { unzipSync } from "fflate";

import * as language from "../page/language.js";

import {
  chooseFiles, downloads, launchBrowser, openPage, screenshotDir, waitUntilReady,
} from "./browser.mjs";
import { EVERY_ROW_COUNT, EVERY_ROW_SET_ASIDE, writeEveryRow } from "./every_row.mjs";
import {
  LANGUAGES, MAX_ROM_SIZE, fromTable, modulePath, realRoms, runNative, scratchDir,
} from "./support.mjs";

const { languages } = language;

let romDir;
let roms;     // a batch whose every download is compared across languages
let everyRow; // a batch with every kind of row, for every kind of text
let module;   // the WebAssembly module, for the sizes the rows tell

before(async () => {
  romDir = scratchDir("velmora-language-roms-");
  const real = (realRoms() ?? []).filter((rom) => rom.bytes.length <= MAX_ROM_SIZE).slice(0, 2);
  roms = [
    ...real,
    { name: "spaceinvaders.ch8", bytes: Buffer.from([0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xff, 0xff]) },
    { name: "jeu-\u00e9t\u00e9.rom", bytes: Buffer.from([0x6a, 0x02, 0x12, 0x00]) },
    // Large enough that its size is written with a group separator.
    { name: "much-too-big.ch8", bytes: Buffer.alloc(12345, 0x12) },
  ].map((rom) => {
    const file = path.join(romDir, rom.name);
    fs.writeFileSync(file, rom.bytes);
    return { ...rom, path: file };
  });
  const everyRowDir = path.join(romDir, "every-row");
  fs.mkdirSync(everyRowDir);
  everyRow = writeEveryRow(everyRowDir);
  module = await createRequire(import.meta.url)(modulePath)();
});

after(() => fs.rmSync(romDir, { recursive: true, force: true }));

// What the rows of `roms` say in language `code` on a TI-89, from the table:
// a converted row's line, a refused row's whole text.
function expectedRows(code) {
  const t = language.translator(code);
  const bytes = (count) => t.text("byteCount", { count });
  return roms.map((rom) => {
    const result = module.convert({
      calc: "ti89", fileName: rom.name, folder: "main", varName: null, rom: new Uint8Array(rom.bytes),
    });
    if (result.error) {
      return t.text("refused", {
        rom: rom.name,
        reason: t.text("reasonTooLong", { size: bytes(rom.bytes.length), max: bytes(MAX_ROM_SIZE) }),
      });
    }
    const decoder = new TextDecoder();
    return t.text("converted", {
      file: result.outputName,
      variable: decoder.decode(result.folder) + "\\" + decoder.decode(result.variable),
      rom: rom.name, romSize: bytes(result.romSize), compressedSize: bytes(result.compressedSize),
    });
  });
}

// Every text of the page as shown: the title, the texts the markup takes
// from the table, the chooser's, the status, each row's, and every visible
// text node and text attribute, marked when it is a name (the tool's, a
// model's, a language's, a file's or a variable's), which reads the same in
// every language.
async function shownTexts(page) {
  return page.evaluate(() => {
    const nodes = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent.trim();
      const parent = node.parentElement;
      if (text === "" || parent.closest("script, style") || !parent.checkVisibility()) continue;
      nodes.push({ text, name: parent.closest("h1, option, code, a[download]:not(.actions a)") !== null });
    }
    // Texts that are read out or shown on hover rather than on the page.
    for (const attribute of ["aria-label", "aria-description", "title", "placeholder", "alt"]) {
      for (const element of document.body.querySelectorAll(`[${attribute}]`))
        nodes.push({ text: element.getAttribute(attribute).trim(), name: false });
    }
    const rows = Array.from(document.querySelectorAll("#results .row"), (item) => {
      const line = item.querySelector("p.line");
      return {
        refused: line === null,
        text: (line ?? item).textContent,
        download: line?.querySelector("a")?.getAttribute("download"),
        stored: line?.querySelector("code")?.textContent,
        label: item.querySelector(".row-name label")?.textContent,
        tickLabel: item.querySelector("label.visually-hidden")?.textContent,
        ticked: item.querySelector("input[type=checkbox]")?.checked ?? false,
        name: item.querySelector("input[type=text]")?.value,
        warnings: Array.from(item.querySelectorAll(".warning-text"), (warning) => warning.textContent),
      };
    });
    return {
      lang: document.documentElement.lang,
      title: document.title,
      marked: Array.from(document.querySelectorAll("[data-text]"), (element) => {
        const { text: key, ...params } = element.dataset;
        return { key, params, text: element.textContent };
      }),
      chosen: document.getElementById("roms-chosen").textContent,
      status: document.getElementById("status").textContent,
      setAside: Array.from(document.querySelectorAll("#set-aside-list span"), (item) => item.textContent),
      rows,
      nodes,
      choice: document.getElementById("language").value,
    };
  });
}

// The page is in `code` throughout: every text is that language's table's,
// the summary counts what the rows show, and a row's line names its file
// and variable. `exactRows`, when given, are what the rows must say.
function assertInLanguage(shown, code, fileCount, exactRows) {
  const { messages } = languages[code];
  const t = language.translator(code);
  const where = (what) => `${what} in ${code}`;
  assert.equal(shown.lang, code);
  assert.equal(shown.choice, code);
  assert.equal(shown.title, t.text("documentTitle"));
  for (const { key, params, text } of shown.marked) assert.equal(text, t.text(key, params), where(key));
  assert.equal(shown.chosen, t.text("romsChosen", { count: fileCount }));

  const refused = shown.rows.filter((row) => row.refused).length;
  const unticked = shown.rows.filter((row) => !row.refused && !row.ticked).length;
  const parts = [t.text("summaryConverted", { count: shown.rows.length - refused - unticked })];
  if (unticked) parts.push(t.text("summaryUnticked", { count: unticked }));
  if (refused) parts.push(t.text("summaryRefused", { count: refused }));
  if (shown.setAside.length) parts.push(t.text("summaryLeftOut", { count: shown.setAside.length }));
  assert.equal(shown.status, t.text("summary", { parts: parts.join(t.text("summaryJoin")) }));
  const kinds = Object.keys(messages).filter((key) => key.startsWith("kind"));
  for (const text of shown.setAside) {
    const found = fromTable(messages, ["setAsideItem"], text);
    assert.ok(found && kinds.some((kind) => t.text(kind) === found.kind), where(text));
  }

  const reasons = Object.keys(messages).filter((key) => key.startsWith("reason"));
  const warningKeys = Object.keys(messages).filter((key) => key.startsWith("warn"));
  const sizes = (text) => fromTable(messages, ["byteCount"], text);
  for (const row of shown.rows) {
    if (row.refused) {
      const found = fromTable(messages, ["refused", "archiveRefused"], row.text);
      assert.ok(found && fromTable(messages, reasons, found.reason), where(row.text));
      continue;
    }
    const found = fromTable(messages, ["converted"], row.text);
    assert.ok(found, where(row.text));
    assert.equal(found.file, row.download);
    assert.equal(found.variable, row.stored);
    assert.ok(sizes(found.romSize) && sizes(found.compressedSize), where(row.text));
    assert.equal(row.label, t.text("varNameLabel"));
    assert.ok(fromTable(messages, ["tickLabel"], row.tickLabel), where(row.tickLabel));
    for (const warning of row.warnings) assert.ok(fromTable(messages, warningKeys, warning), where(warning));
  }
  if (exactRows) assert.deepEqual(shown.rows.map((row) => row.text), exactRows);
}

// What a page shows that is the same in every language: its rows' files,
// variables, names and number of warnings.
function layout(shown) {
  return shown.rows.map(({ refused, download, stored, name, warnings }) =>
    ({ refused, download, stored, name, warnings: warnings.length }));
}

function zipEntries(files) {
  const [, zip] = files.find(([name]) => name.endsWith(".zip"));
  return Object.entries(unzipSync(zip)).map(([name, bytes]) => [name, Buffer.from(bytes)]);
}

const downloadsByLanguage = new Map();
const layoutByLanguage = new Map();

for (const { code, browser: browserLanguage } of LANGUAGES) {
  describe(`the browser in ${browserLanguage}`, { timeout: 120_000 }, () => {
    let browser;
    let close;
    before(async () => ({ browser, close } = await launchBrowser(browserLanguage)));
    after(async () => close?.());

    test(`the page is in ${languages[code].name} throughout, its files the command line's`, async () => {
      const page = await openPage(browser);
      await chooseFiles(page, roms);
      assertInLanguage(await shownTexts(page), code, roms.length, expectedRows(code));
      const files = await downloads(page);
      for (const rom of roms.filter((r) => r.bytes.length <= MAX_ROM_SIZE)) {
        const [[name, file]] = runNative(rom.name, rom.bytes, "ti89").written;
        const link = files.find(([download]) => download === name);
        assert.ok(link?.[1].equals(file), `${name} in ${code}`);
      }
      assert.ok(files.some(([name]) => name === "velmora.89g"), "the group file is offered");
      downloadsByLanguage.set(code, files);
      await page.close();
    });

    test("every kind of warning and refusal in its words", async () => {
      const page = await openPage(browser);
      await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
      const shown = await shownTexts(page);
      assertInLanguage(shown, code, everyRow.length);
      // A space in a name is named, and a 5 KB picture is set aside as one,
      // not refused as too long.
      const t = language.translator(code);
      const spaced = shown.rows.find((row) => row.name === "my game");
      assert.deepEqual(spaced?.warnings, [t.text("warnNameCharacters", {
        name: "my game", characters: t.text("characterSpace"),
      })]);
      assert.equal(shown.setAside.length, EVERY_ROW_SET_ASIDE);
      assert.ok(shown.setAside.some((text) => fromTable(languages[code].messages, ["setAsideItem"], text)?.file ===
                                              "photo.png"), `photo.png in ${code}`);
      // No number is split from its unit, nor a count from what it counts,
      // at a space where the line could break.
      for (const { text, name } of shown.nodes) {
        if (!name) assert.doesNotMatch(text, /(?<![-\w\u00a0\u202f])\d+[ \t\n](?=\p{L})/u, text);
      }
      layoutByLanguage.set(code, layout(shown));
      await page.screenshot({ path: path.join(screenshotDir, `velmora-page-${code}.png`), fullPage: true });
      await page.close();
    });

    test("the switch changes every text and no download, and is kept for the next visit", async () => {
      const page = await openPage(browser);
      assert.equal(await page.evaluate(() => localStorage.length), 0, "nothing stored before a choice");
      await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
      const before = await downloads(page);
      let previous = await shownTexts(page);
      const words = (shown) => new Set(shown.nodes.filter((n) => !n.name).map((n) => n.text));
      for (const other of [...LANGUAGES.map((row) => row.code).filter((c) => c !== code), code]) {
        await page.select("#language", other);
        const shown = await shownTexts(page);
        assertInLanguage(shown, other, everyRow.length);
        assert.deepEqual(layout(shown), layout(previous));
        const same = [...words(shown)].filter((text) => words(previous).has(text));
        assert.deepEqual(same, [], `texts that did not change from ${previous.lang} to ${other}`);
        const now = await downloads(page);
        assert.deepEqual(now.map(([name]) => name), before.map(([name]) => name));
        for (const [i, [name, bytes]] of now.entries()) {
          if (name.endsWith(".zip")) continue;  // a ZIP holds the time it was made
          assert.ok(bytes.equals(before[i][1]), `${name} in ${other}`);
        }
        assert.deepEqual(zipEntries(now), zipEntries(before));
        previous = shown;
      }
      // The choice outlives the tab, even against the browser's language.
      const choice = LANGUAGES.map((row) => row.code).find((c) => c !== code);
      await page.select("#language", choice);
      const next = await browser.newPage();
      await next.goto(page.url());
      await waitUntilReady(next);
      assert.equal(await next.evaluate(() => document.documentElement.lang), choice);
      const stored = await next.evaluate(() => Object.entries(localStorage));
      assert.deepEqual(stored, [["velmora-language", choice]]);
      assert.equal(await next.evaluate(() => document.cookie), "");
      await next.evaluate(() => localStorage.clear());
      await next.close();
      await page.close();
    });
  });
}

test("the downloads and the rows are the same in every language", () => {
  assert.equal(downloadsByLanguage.size, LANGUAGES.length);
  assert.equal(layoutByLanguage.size, LANGUAGES.length);
  const [[firstCode, firstFiles], ...others] = [...downloadsByLanguage.entries()];
  // A ZIP holds the time it was made: its files are compared.
  const links = (files) => files.filter(([name]) => !name.endsWith(".zip"));
  for (const [code, files] of others) {
    assert.deepEqual(links(files), links(firstFiles), `${code} and ${firstCode}`);
    assert.deepEqual(zipEntries(files), zipEntries(firstFiles),
                     `the ZIP's files in ${code} and ${firstCode}`);
    assert.deepEqual(layoutByLanguage.get(code), layoutByLanguage.get(firstCode));
  }
});
