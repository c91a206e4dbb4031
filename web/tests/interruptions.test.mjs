// Work that arrives while the page is busy, on the page itself in Debian's
// Chromium opened from disk, as one table: Stop while the files are read,
// while a ZIP is unpacked and while the ROMs convert; a second drop, another
// model, a folder typed, a tick, a rename, Clear and the language while they
// convert; an empty ZIP. Each ends with a status in words and the Stop
// control gone, no error thrown in the page, every row counted by the
// summary and each of the model chosen, and the page converting normally
// afterwards. The converter is slowed so that a conversion lasts long
// enough to be interrupted in it.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { unzipSync, zipSync } from "fflate";

import {
  dropFiles, launchBrowser, openAlteredPage, rowCount, savedFile, waitForRows,
} from "./browser.mjs";
import { CALCS } from "./support.mjs";

let browser;
let close;
before(async () => ({ browser, close } = await launchBrowser("en-US")));
after(async () => close?.());

const romNumber = (n) => [0x6a, n & 0xff, 0x6b, n >> 8, 0x12, 0x00];
const PACK = 2000;
// A pack of distinct ROMs, as one ZIP.
function pack(count = PACK, prefix = "game", first = 0) {
  const entries = Object.fromEntries(Array.from({ length: count }, (_, i) =>
    [`${prefix}${i}.ch8`, Uint8Array.from(romNumber(first + i))]));
  return { name: `${prefix}s.zip`, bytes: zipSync(entries) };
}

// A tab on the page whose converter takes a millisecond more for each ROM,
// so that a pack's conversion lasts long enough to be interrupted on any
// machine.
const slowPage = () => openAlteredPage(browser, { slowConvert: 1 }, { width: 1100, height: 900 });

// A pack dropped, and the page waited for until its work is in `phase`
// (what the status element says of it, not out loud).
async function busyWith(page, files, phase) {
  await dropFiles(page, files);
  await page.waitForSelector(`#status[data-phase="${phase}"]`, { timeout: 60_000 });
  assert.equal(await page.$eval("#stop", (stop) => stop.hidden), false, "Stop is offered");
}

async function settled(page) {
  await page.waitForFunction(() => document.getElementById("stop").hidden &&
      document.getElementById("status").dataset.phase === "", { timeout: 120_000 });
  return page.$eval("#status", (status) => status.textContent);
}

// The summary's counts of ROMs converted, left unticked and not converted,
// in English.
function counted(summary) {
  const count = (what) => Number(new RegExp(`(\\d+)\u00a0(?:ROMs? )?${what}`).exec(summary)?.[1] ?? 0);
  return count("converted") + count("left unticked") + count("not converted");
}

async function typeInto(page, selector, text) {
  await page.focus(selector);
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyA");
  await page.keyboard.up("Control");
  await page.keyboard.type(text);
}

const gatedFiles = (page, files) => page.evaluate((list) => {
  // Reading waits until the test lets it go on, as a slow disk would.
  window.letRead = null;
  const gate = new Promise((resolve) => { window.letRead = resolve; });
  const read = File.prototype.arrayBuffer;
  File.prototype.arrayBuffer = function () { return gate.then(() => read.call(this)); };
  const transfer = new DataTransfer();
  for (const { name, bytes } of list) transfer.items.add(new File([Uint8Array.from(bytes)], name));
  document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
}, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));

// Each row: what it does to the page while it is busy, and what the page
// says and holds once it is done: the status, the rows and the model.
const INTERRUPTIONS = [
  ["Stop while the files are read", async (page) => {
    await gatedFiles(page, [{ name: "a.ch8", bytes: romNumber(1) }, { name: "b.ch8", bytes: romNumber(2) }]);
    await page.waitForSelector('#status[data-phase="reading"]');
    await page.click("#stop");
    await page.evaluate(() => window.letRead());
  }, { status: /^Stopped while reading 2\u00a0files: nothing was added\.$/, rows: 0 }],
  ["Stop while a ZIP is unpacked", async (page) => {
    // Unpacking takes too short a time to click in: Stop is clicked the
    // moment the page says it unpacks.
    await page.evaluate(() => {
      const status = document.getElementById("status");
      new MutationObserver((_, observer) => {
        if (status.dataset.phase !== "unpacking") return;
        observer.disconnect();
        window.stopOffered = !document.getElementById("stop").hidden;
        document.getElementById("stop").click();
      }).observe(status, { attributes: true });
    });
    await dropFiles(page, [pack(3000)]);
    await page.waitForFunction(() => window.stopOffered !== undefined);
    assert.equal(await page.evaluate(() => window.stopOffered), true, "Stop is offered while unpacking");
  }, { status: /^Stopped while unpacking: none of the files was added\.$/, rows: 0 }],
  ["Stop while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.click("#stop");
  }, { status: /^Stopped after \d+ of 2000\. \d+\u00a0ROMs converted\.$/ }],
  ["a second drop while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await dropFiles(page, [pack(3, "late", 5000)]);
  }, { status: /^2003\u00a0ROMs converted\.$/, rows: 2003 }],
  ["another model while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.select("#calc", "ti92p");
  }, { status: /^2000\u00a0ROMs converted\.$/, rows: 2000, calc: "ti92p" }],
  ["another model while converting again for another", async (page) => {
    await dropFiles(page, [pack()]);
    await waitForRows(page, PACK, { timeout: 60_000 });
    await page.select("#calc", "ti92p");
    await page.waitForSelector('#status[data-phase="converting"]');
    await page.select("#calc", "v200");
  }, { status: /^2000\u00a0ROMs converted\.$/, rows: 2000, calc: "v200" }],
  ["a folder typed while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await typeInto(page, "#folder", "games");
  }, { status: /^2000\u00a0ROMs converted\.$/, rows: 2000, folder: "games" }],
  ["a tick while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.click("#tick-0");
  }, { status: /^1999\u00a0ROMs converted; 1\u00a0left unticked\.$/, rows: 2000 }],
  ["a rename while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await typeInto(page, "#name-0", "renamed");
  }, { status: /^2000\u00a0ROMs converted\.$/, rows: 2000, first: "main\\renamed" }],
  ["Clear while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.click("#clear");
  }, { status: /^No ROM chosen yet\.$/, rows: 0 }],
  ["the language while converting", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.select("#language", "fr");
  }, { status: /^2000\u00a0ROM converties\.$/, rows: 2000, lang: "fr" }],
  ["the language just after Stop", async (page) => {
    await busyWith(page, [pack()], "converting");
    await page.click("#stop");
    await page.select("#language", "de");
  }, { status: /^Nach \d+ von 2000 angehalten\. /, lang: "de" }],
  ["an empty ZIP, and one holding only a folder", async (page) => {
    await dropFiles(page, [{ name: "empty.zip", bytes: zipSync({}) },
                           { name: "folder.zip", bytes: zipSync({ "games/": new Uint8Array(0) }) }]);
  }, { status: /^0\u00a0ROMs converted; 2\u00a0not converted\.$/, rows: 2 }],
];

describe("work that arrives while the page is busy", { timeout: 180_000 }, () => {
  for (const [what, interrupt, expected] of INTERRUPTIONS) {
    test(what, async () => {
      const page = await slowPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      try {
        await interrupt(page);
        const status = await settled(page);
        assert.match(status, expected.status);
        const rows = await page.evaluate(rowCount);
        if (expected.rows !== undefined) assert.equal(rows, expected.rows);
        if (expected.lang) {
          // Back in English for the counts.
          assert.equal(await page.evaluate(() => document.documentElement.lang), expected.lang);
          await page.select("#language", "en");
        }
        const summary = await page.$eval("#status", (s) => s.textContent);
        assert.equal(counted(summary), rows, `"${summary}" counts every row`);
        await expectModel(page, expected);
        // A normal conversion afterwards.
        await dropFiles(page, [{ name: "after.ch8", bytes: romNumber(9999) }]);
        await waitForRows(page, rows + 1);
        const end = await page.$eval("#status", (s) => s.textContent);
        assert.equal(counted(end), rows + 1, end);
        await expectModel(page, expected);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test("the status says how far a run is at most about once a second, and its end once", async () => {
    const page = await slowPage();
    await page.evaluate(() => {
      window.said = [];
      new MutationObserver(() => window.said.push([performance.now(), document.getElementById("status").textContent]))
          .observe(document.getElementById("status"), { childList: true, characterData: true, subtree: true });
    });
    await busyWith(page, [pack(4000)], "converting");
    const status = await settled(page);
    const said = await page.evaluate(() => window.said);
    assert.ok(said.length >= 3, `${said.length} changes`);
    assert.equal(said.at(-1)[1], status);
    assert.equal(said.filter(([, text]) => text === status).length, 1, "the end is said once");
    // Between any two changes while it ran, about a second or more.
    const gaps = said.slice(0, -1).map(([at], k) => (k ? at - said[k - 1][0] : Infinity));
    assert.ok(gaps.every((gap) => gap >= 950), gaps.join(", "));
    await page.close();
  });
});

// Every counted row's file in the saved ZIP is of the model chosen, and in
// the folder chosen; the first row shows the name expected.
async function expectModel(page, { calc = "ti89", folder = "main", first }) {
  if (first) assert.equal(await page.$eval("#row-0 code", (code) => code.textContent), first);
  const visible = await page.$eval("#save-all", (a) => !a.hidden);
  if (!visible) return;
  const saved = await savedFile(page, "#save-all");
  assert.equal(saved[0], `velmora-${calc}.zip`);
  const extension = CALCS.find((c) => c.calc === calc).extension;
  for (const [name, bytes] of Object.entries(unzipSync(saved[1]))) {
    assert.ok(name.endsWith(extension), `${name} is a ${calc} file`);
    assert.equal(new TextDecoder().decode(bytes.subarray(10, 10 + folder.length)), folder, name);
  }
}
