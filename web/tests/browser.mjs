// What the Chromium tests share: Debian's Chromium, headless, with a browser
// language of the test's choosing and a profile of its own, the page opened
// from disk, ROMs chosen through the file input, a download's bytes, and
// axe-core run inside the page.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";

import puppeteer from "puppeteer-core";

import { languages } from "../page/language.js";

import { pagePath, scratchDir } from "./support.mjs";

const chromium = process.env.VELMORA_CHROMIUM ?? "/usr/bin/chromium";
export const pageUrl = pathToFileURL(pagePath).href;
export const screenshotDir = path.dirname(process.env.VELMORA_SCREENSHOT ?? pagePath);

// A browser whose language is `browserLanguage` ("fr-FR"), as a reader's
// would be: navigator.languages is that tag, then its language alone.
// close() also removes its profile, and with it what the page stored.
export async function launchBrowser(browserLanguage = "en-US") {
  const profile = scratchDir("velmora-chromium-");
  const accepted = [browserLanguage, browserLanguage.split("-")[0]].join(",");
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // The machine has no network: Chromium's own services must not try it.
    args: [
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-quic",
      // Headless Chromium takes its languages from here, not from --lang.
      `--accept-lang=${accepted}`,
      // A container's small /dev/shm would crash the renderer.
      "--disable-dev-shm-usage",
      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Every language's "No ROM chosen yet.": the page is ready when it says one.
const readyTexts = Object.values(languages)
    .map(({ messages }) => messages.statusNoRom);

export async function waitUntilReady(page) {
  await page.waitForFunction(
      (texts) => texts.includes(document.getElementById("status").textContent), {}, readyTexts);
}

// A fresh tab on the page, ready to convert.
export async function openPage(browser, viewport = { width: 760, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(pageUrl);
  await waitUntilReady(page);
  return page;
}

// How many rows the page's list holds, of which it lays out only those near
// the view: each row says the total to screen readers.
export function rowCount() {
  const row = document.querySelector("#results > li");
  return row ? Number(row.getAttribute("aria-setsize")) : 0;
}

// A fresh tab on the page whose WebAssembly module is altered as the test
// asks: { slowConvert (ms more each conversion takes), failGroup (every
// group file fails, as when memory runs out) }.
export async function openAlteredPage(browser, alter, viewport = { width: 760, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(({ slowConvert = 0, failGroup = false }) => {
    let factory;
    Object.defineProperty(window, "createVelmora", {
      configurable: true,
      set: (made) => { factory = made; },
      get: () => async (...args) => {
        const module = await factory(...args);
        const { convert, group } = module;
        module.convert = (request) => {
          for (const end = performance.now() + slowConvert; performance.now() < end;);
          return convert(request);
        };
        module.group = (request) => {
          const made = group(request);
          return failGroup && request.roms.length > 0 ? { error: "Kind(OutOfMemory)", outputName: made.outputName }
                                                      : made;
        };
        return module;
      },
    });
  }, alter);
  await page.goto(pageUrl);
  await waitUntilReady(page);
  return page;
}

// Waits until the page lists `rows` rows and its work has ended (no Stop
// control in sight).
export async function waitForRows(page, rows, options = {}) {
  await page.waitForFunction(`(${rowCount})() === ${rows} && document.getElementById("stop").hidden`, options);
}

// Goes through every row of the page's list in order, bringing each into
// the document a screen at a time: `read` (a function run in the page on a
// row's element and its index) is given each row once, and `use` gets the
// rows read so far while they are still laid out (their downloads' URLs
// live while their rows do).
export async function eachRow(page, read, use) {
  const total = await page.evaluate(rowCount);
  let next = 0;
  await page.evaluate(() => scrollTo(0, 0));
  for (let still = 0; next < total && still < 50;) {
    const items = await page.evaluate(`(() => {
      const laidOut = Array.from(document.querySelectorAll("#results > li[data-row]"));
      const from = laidOut.findIndex((item) => item.getAttribute("aria-posinset") === "${next + 1}");
      if (from < 0) return [];
      const rows = laidOut.slice(from);
      return rows.map((item) => (${read})(item, Number(item.dataset.row)));
    })()`);
    if (items.length === 0) {
      // Too far down, or not yet laid out: from the top of the list again.
      ++still;
      await page.evaluate(() => document.getElementById("results").scrollIntoView());
    } else {
      still = 0;
      await use(items);
      next += items.length;
      // The last row read to the top of the view: the next ones come in.
      await page.evaluate(`document.querySelector('#results > li[aria-posinset="${next}"]').scrollIntoView()`);
    }
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  if (next < total) throw new Error(`only ${next} of ${total} rows came into the document`);
}

// Chooses `files` (each with a path) and waits for `rows` rows (a ZIP gives
// one per ROM in it; files set aside give none).
export async function chooseFiles(page, files, rows = files.length) {
  const input = await page.$("#roms");
  await input.uploadFile(...files.map((rom) => rom.path));
  await waitForRows(page, rows);
}

// Drops files made in the test ({ name, bytes } each) onto the page, as a
// file manager would.
export async function dropFiles(page, files) {
  await page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([Uint8Array.from(bytes)], name));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
  }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
}

// Opens the file chooser by `open` (a key pressed) and chooses `paths` in it.
// The chooser is handed to the test only once the browser has confirmed it
// will be: pressed before that, on a busy machine, the key would open a
// chooser that no one sees, and the test would wait for it in vain.
export async function chooseInChooser(page, open, paths) {
  const session = await page.createCDPSession();
  try {
    await session.send("Page.enable");
    await session.send("Page.setInterceptFileChooserDialog", { enabled: true });
    const opened = new Promise((resolve) => session.once("Page.fileChooserOpened", resolve));
    await open();
    const { backendNodeId } = await opened;
    await session.send("DOM.setFileInputFiles", { backendNodeId, files: paths });
  } finally {
    await session.detach();
  }
}

export async function downloadBytes(page, href) {
  const bytes = await page.evaluate(async (url) => {
    const buffer = await (await fetch(url)).arrayBuffer();
    return Array.from(new Uint8Array(buffer));
  }, href);
  return Buffer.from(bytes);
}

// Drops `good` and a file that cannot be read (as when it was deleted after
// it was chosen) onto the page.
export async function dropUnreadable(page, good) {
  await page.evaluate((bytes) => {
    const read = File.prototype.arrayBuffer;
    File.prototype.arrayBuffer = function () {
      return this.name === "gone.ch8" ? Promise.reject(new DOMException("It is gone.", "NotFoundError"))
                                      : read.call(this);
    };
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], "gone.ch8"));
    transfer.items.add(new File([new Uint8Array(bytes)], "here.ch8"));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true }));
  }, [...good.bytes]);
  await waitForRows(page, 2);
}

// What the ZIP's or the group's link (`selector`) saves, made as the reader
// clicks it: [name, bytes], or null when the link makes nothing. The click
// itself downloads nothing here.
export async function savedFile(page, selector) {
  const link = await page.evaluate((chosen) => {
    const a = document.querySelector(chosen);
    const keep = (event) => event.preventDefault();
    window.addEventListener("click", keep, { capture: true, once: true });
    a.click();
    return a.href.startsWith("blob:") ? [a.getAttribute("download"), a.href] : null;
  }, selector);
  return link && [link[0], await downloadBytes(page, link[1])];
}

// Each row's file is made when its link is followed: follows every row's
// link, downloading nothing, so that each holds its file's URL.
export async function makeRowFiles(page) {
  await page.$$eval("#results a[download]", (links) => {
    const keep = (event) => event.preventDefault();
    window.addEventListener("click", keep, { capture: true });
    for (const link of links) link.click();
    window.removeEventListener("click", keep, { capture: true });
  });
}

// Follows the link as a reader's click would, without the browser saving
// anything: a group file's link makes its file then. Gives [download, href].
function followLink(link) {
  const keep = (event) => event.preventDefault();
  window.addEventListener("click", keep);
  link.click();
  window.removeEventListener("click", keep);
  return [link.getAttribute("download"), link.href];
}

export async function follow(page, selector) {
  return page.$eval(selector, followLink);
}

// Every download the page offers, each link followed: [name, bytes], the
// rows' in their order, then the ZIP's and the group file's.
export async function downloads(page) {
  await makeRowFiles(page);
  const links = await page.$$eval("#results a[download][href]",
                                  (all) => all.map((a) => [a.getAttribute("download"), a.href]));
  const files = [];
  for (const [name, href] of links) files.push([name, await downloadBytes(page, href)]);
  for (const selector of ["#save-all", "#save-group"]) {
    const visible = await page.$eval(selector, (a) => !a.hidden && !a.hasAttribute("aria-disabled"));
    const saved = visible && await savedFile(page, selector);
    if (saved) files.push(saved);
  }
  return files;
}

const axeSource = fs.readFileSync(
    createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// The WCAG 2.1 A and AA rules of axe-core.
export const WCAG21_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

// axe-core, put into this tab only (the page itself never holds it), run on
// the whole document with the rules of `tags`: its violations, undecided
// checks and the rules that found nothing to check, each by rule id.
export async function audit(page, tags = WCAG21_AA) {
  // Evaluated through the DevTools protocol: the page's own policy, which
  // allows no script but its own, stays in force for the page.
  await page.evaluate(axeSource);
  return page.evaluate(async (tags) => {
    const result = await window.axe.run(document, {
      runOnly: { type: "tag", values: tags },
      resultTypes: ["violations", "incomplete"],
    });
    const summary = (rule) => ({
      id: rule.id,
      help: rule.help,
      nodes: rule.nodes.map((node) => `${node.target.join(" ")}: ${node.failureSummary ?? ""}`),
    });
    return {
      violations: result.violations.map(summary),
      incomplete: result.incomplete.map(summary),
      inapplicable: result.inapplicable.map((rule) => rule.id),
    };
  }, tags);
}
