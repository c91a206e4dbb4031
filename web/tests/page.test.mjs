// The page itself in Debian's Chromium, headless, opened from disk with no
// server: several ROMs chosen at once convert for every model into downloads
// byte-identical with the command line's files, a ROM over 4096 bytes is
// refused by name, the ZIP holds every file, the page works by keyboard and
// on a phone's width, and no request leaves it.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, describe, test } from "node:test";

import { unzipSync } from "fflate";

import { launchBrowser } from "./browser.mjs";
import {
  CALCS, MAX_ROM_SIZE, nativeVersion, pagePath, realRoms, runNative, scratchDir,
} from "./support.mjs";

const screenshot = process.env.VELMORA_SCREENSHOT ?? path.join(path.dirname(pagePath), "velmora-page.png");
const pageUrl = pathToFileURL(pagePath).href;

let browser;
let closeBrowser;
let romDir;
const requests = [];
const violations = [];  // what the page's security policy refused to load

// The ROMs the tests choose: a few real ones when ../shared/roms is there, one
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

async function chooseFiles(page, files) {
  const input = await page.$("#roms");
  await input.uploadFile(...files.map((rom) => rom.path));
  await page.waitForFunction(
      (count) => document.querySelectorAll("#results li").length === count, {}, files.length);
}

async function downloadBytes(page, href) {
  const bytes = await page.evaluate(async (url) => {
    const buffer = await (await fetch(url)).arrayBuffer();
    return Array.from(new Uint8Array(buffer));
  }, href);
  return Buffer.from(bytes);
}

async function resultItems(page) {
  return page.$$eval("#results li", (items) => items.map((item) => {
    const link = item.querySelector("a");
    return {
      text: item.textContent,
      refused: item.classList.contains("refused"),
      download: link?.getAttribute("download"),
      href: link?.href,
      stored: item.querySelector("code")?.textContent,
    };
  }));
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
      const zip = unzipSync(await downloadBytes(page, await page.$eval("#save-all", (a) => a.href)));
      for (const [i, rom] of roms.entries()) {
        const item = items[i];
        if (rom.bytes.length > MAX_ROM_SIZE) {
          assert.ok(item.refused, rom.name);
          assert.match(item.text, new RegExp(`^${rom.name} was not converted: it is 4097 bytes long`));
          assert.match(item.text, /at most 4096 bytes/);
          continue;
        }
        const { name, file } = await expectNativeDownload(page, item, rom, calc);
        assert.ok(Buffer.from(zip[name]).equals(file), `${name} in the ZIP`);
        assert.equal(item.stored, storedName(file));
      }
      assert.equal(Object.keys(zip).length, roms.length - 1);
    }
    assert.equal(await page.$eval("#save-all", (a) => a.download), "velmora-v200.zip");
    assert.equal((await resultItems(page)).find((item) => item.download === "spaceinvaders.v2y")
        ?.stored, "main\\spaceinv");
    await page.select("#calc", "ti89");
    await page.waitForFunction(() => document.querySelector("#results a")?.download.endsWith(".89y"));
    await page.screenshot({ path: screenshot, fullPage: true });
    await page.close();
  });

  test("folder and variable name as on the command line, typed by keyboard alone", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    await chooseFiles(page, [rom]);
    // Tab order: file chooser, calculator, folder, variable name.
    const order = [];
    await page.focus("#roms");
    for (let i = 0; i < 4; ++i) {
      order.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press("Tab");
    }
    assert.deepEqual(order, ["roms", "calc", "folder", "var-name"]);
    await page.focus("#calc");
    await page.keyboard.press("ArrowDown");  // TI-92 Plus
    await page.focus("#folder");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type("games");
    await page.focus("#var-name");
    await page.keyboard.type("invaders");
    await page.waitForFunction(() => document.querySelector("#results code")?.textContent === "games\\invaders");
    const [item] = await resultItems(page);
    await expectNativeDownload(page, item, rom, "ti92p", ["-f", "games", "-v", "invaders"]);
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
    const zip = unzipSync(await downloadBytes(page, await page.$eval("#save-all", (a) => a.href)));
    assert.deepEqual(Object.keys(zip), ["jeu-\u00e9t\u00e9.89y", "jeu-\u00e9t\u00e9 (2).89y"]);
    for (const [i, name] of Object.keys(zip).entries()) {
      const [[, file]] = runNative(twins[i].name, twins[i].bytes, "ti89").written;
      assert.ok(Buffer.from(zip[name]).equals(file), name);
    }
    await page.close();
  });

  test("the variable name is for a single ROM only", async () => {
    const page = await openPage();
    await page.type("#var-name", "one");
    await chooseFiles(page, roms.slice(-2));
    assert.equal(await page.$eval("#var-name", (input) => input.disabled), true);
    const [item] = await resultItems(page);
    assert.equal(item.stored, "main\\spaceinv");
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
    await page.close();
  });

  test("a file that cannot be read is named, and the others still convert", async () => {
    const page = await openPage();
    const rom = roms.find((r) => r.name === "spaceinvaders.ch8");
    await page.evaluate((bytes) => {
      // As when the file was deleted after it was chosen.
      const read = File.prototype.arrayBuffer;
      File.prototype.arrayBuffer = function () {
        return this.name === "gone.ch8" ? Promise.reject(new DOMException("It is gone.", "NotFoundError"))
                                        : read.call(this);
      };
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], "gone.ch8"));
      transfer.items.add(new File([new Uint8Array(bytes)], "here.ch8"));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
    }, [...rom.bytes]);
    await page.waitForFunction(() => document.querySelectorAll("#results li").length === 2);
    const [gone, here] = await resultItems(page);
    assert.ok(gone.refused);
    assert.equal(gone.text, "gone.ch8 was not converted: it could not be read (It is gone.).");
    assert.equal(here.download, "here.89y");
    assert.equal(await page.$eval("#status", (p) => p.textContent), "1 file converted, 1 not converted.");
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
