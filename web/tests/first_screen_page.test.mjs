// The pictures of the ROMs' first screens on the page itself, in Debian's
// Chromium opened from disk: a converted row shows its ROM's first screen
// pixel for pixel, as the hand-made ROMs' table holds it, named by a text
// alternative in the reader's language, with what the run met in words; a
// rename keeps the picture; a refused row and a file set aside get none; the
// rows of a large pack far out of view are neither in the document nor
// drawn until they scroll into it; and on a phone's width a row with its picture still fits.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { zipSync } from "fflate";

import { dropFiles, launchBrowser, openPage, waitForRows } from "./browser.mjs";
import { handMadeCases, screenText } from "./first_screens.mjs";
import { MAX_ROM_SIZE } from "./support.mjs";

let browser;
let close;
before(async () => ({ browser, close } = await launchBrowser("en-US")));
after(async () => close?.());

// The first hand-made case: a sprite at each corner and across each edge.
const corners = handMadeCases()[0];
// It clears the screen, then meets 0xFFFF at 0x206.
const unknown = [0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xff, 0xff];

// Waits until the picture of row `i` is drawn (once it is laid out).
async function waitForFirstScreen(page, i) {
  await page.waitForFunction((n) => document.querySelector(`#results > li[data-row="${n}"]`)
      ?.querySelector("canvas")?.getAttribute("role") === "img", {}, i);
}

// Row `i`'s picture as the reader sees it: its text alternative, and its
// canvas read back as a 128x64 screen, lit where a pixel is light.
async function firstScreenOf(page, i) {
  const shown = await page.evaluate((n) => {
    const canvas = document.querySelector(`#results > li[data-row="${n}"]`).querySelector("canvas");
    const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    const box = canvas.getBoundingClientRect();
    return {
      label: canvas.getAttribute("aria-label"), width: canvas.width, height: canvas.height,
      shown: [box.width, box.height], lit: Array.from({ length: data.length / 4 }, (_, k) => (data[k * 4] > 0x80 ? 1 : 0)),
    };
  }, i);
  return { ...shown, text: screenText({ width: shown.width, height: shown.height, pixels: Uint8Array.from(shown.lit) }) };
}

// A low-resolution picture as the canvas holds it, each pixel 2x2.
function doubled(picture) {
  return picture.split("\n").filter((_, k, all) => k < all.length - 1)
      .flatMap((row) => [row.replace(/./g, "$&$&"), row.replace(/./g, "$&$&")])
      .map((row) => row.replace(/\.+$/, "") + "\n").join("").replace(/\n+$/, "\n");
}

const factsOf = (page, i) => page.evaluate((n) => {
  const facts = document.querySelector(`#results > li[data-row="${n}"]`).querySelector(".first-screen-facts");
  return facts.hidden ? null : facts.textContent;
}, i);

// What a reader sees of the pictures in each language.
const LANGUAGE_ROWS = [
  { code: "en", alt: "First screen of corners.ch8",
    fact: "It stops on an unknown instruction at 0x206: this may not be a CHIP-8 program." },
  { code: "fr", alt: "Premier écran de corners.ch8",
    fact: "Le programme s’arrête sur une instruction inconnue à l’adresse 0x206\u00a0: le fichier " +
          "n’est peut-être pas un programme CHIP-8." },
  { code: "de", alt: "Erster Bildschirm von corners.ch8",
    fact: "Der Ablauf endet bei einem unbekannten Befehl an der Adresse 0x206: Vielleicht ist das kein " +
          "CHIP-8-Programm." },
];

describe("the first screens on the rows", { timeout: 120_000 }, () => {
  test("a row shows its ROM's first screen, named in each language, with what the run met in words", async () => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    await dropFiles(page, [{ name: "corners.ch8", bytes: corners.rom }, { name: "unknown.ch8", bytes: unknown }]);
    await waitForRows(page, 2);
    await waitForFirstScreen(page, 0);
    await waitForFirstScreen(page, 1);
    const picture = await firstScreenOf(page, 0);
    assert.deepEqual([picture.width, picture.height, ...picture.shown], [128, 64, 128, 64]);
    assert.equal(picture.text, doubled(corners.picture));
    assert.equal(await factsOf(page, 0), null, "a plain CHIP-8 program says nothing more");

    for (const { code, alt, fact } of LANGUAGE_ROWS) {
      await page.select("#language", code);
      await page.waitForFunction((lang) => document.documentElement.lang === lang, {}, code);
      assert.equal((await firstScreenOf(page, 0)).label, alt, code);
      assert.equal(await factsOf(page, 1), fact, code);
    }

    // A new name is the same ROM: the same picture, still named by its file.
    await page.select("#language", "en");
    await page.focus("#name-0");
    await page.keyboard.type("x");
    await page.waitForFunction(() => document.querySelector("#row-0 code").textContent === "main\\cornersx");
    const renamed = await firstScreenOf(page, 0);
    assert.equal(renamed.text, picture.text);
    assert.equal(renamed.label, "First screen of corners.ch8");
    await page.close();
  });

  test("a refused row and a file set aside get no picture", async () => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    await dropFiles(page, [{ name: "too-big.ch8", bytes: new Array(MAX_ROM_SIZE + 1).fill(0x12) },
                           { name: "notes.txt", bytes: [...new TextEncoder().encode("Keys: 4 and 6.\n")] },
                           { name: "unknown.ch8", bytes: unknown }]);
    await waitForRows(page, 2);
    await waitForFirstScreen(page, 1);
    assert.deepEqual(await page.$$eval("#results .row", (items) => items.map((item) => ({
      refused: item.classList.contains("refused"), pictures: item.querySelectorAll("canvas").length,
    }))), [{ refused: true, pictures: 0 }, { refused: false, pictures: 1 }]);
    assert.equal(await page.$$eval("canvas", (all) => all.length), 1, "the note set aside has none");
    await page.close();
  });

  test("the rows of a large pack far out of view are neither laid out nor drawn until they scroll into it",
       async () => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    // Each draws one pixel at (i & 63, 0), then loops.
    const entries = Object.fromEntries(Array.from({ length: 500 }, (_, i) =>
      [`game-${i}.ch8`, new Uint8Array([0xa2, 0x0a, 0x60, i & 0x3f, 0x61, 0x00, 0xd0, 0x11, 0x12, 0x08, 0x80])]));
    await dropFiles(page, [{ name: "pack.zip", bytes: zipSync(entries, { level: 0 }) }]);
    await waitForRows(page, 500);
    await waitForFirstScreen(page, 0);
    const laidOut = () => page.$$eval("#results > li", (all) => all.map((item) => ({
      row: Number(item.dataset.row), drawn: item.querySelector("canvas").hasAttribute("role"),
      inView: item.getBoundingClientRect().top < innerHeight * 1.25,
    })));
    const before = await laidOut();
    assert.ok(before.length <= 300, `${before.length} rows laid out of 500`);
    assert.ok(before.every(({ drawn, inView }) => drawn === inView), "drawn are the rows in view, and only they");
    // To the last row by keyboard, from the first row's tick.
    await page.focus("#tick-0");
    await page.keyboard.down("Control");
    await page.keyboard.press("End");
    await page.keyboard.up("Control");
    assert.equal(await page.evaluate(() => document.activeElement.id), "tick-499");
    await waitForFirstScreen(page, 499);
    const last = await firstScreenOf(page, 499);
    assert.equal(last.label, "First screen of game-499.ch8");
    // A lit pixel at x 499 & 63 = 51, doubled.
    assert.equal(last.text, `${".".repeat(102)}##\n${".".repeat(102)}##\n`);
    const after = await laidOut();
    assert.ok(after.length <= 300 && !after.some(({ row }) => row === 0), "the first rows left the document");
    await page.close();
  });

  test("on a phone's width a row and its picture fit", async () => {
    const page = await openPage(browser, { width: 360, height: 740, isMobile: true, hasTouch: true });
    await dropFiles(page, [{ name: "a-rather-long-file-name-for-a-phone.ch8", bytes: unknown },
                           { name: "corners.ch8", bytes: corners.rom }]);
    await waitForRows(page, 2);
    await page.$eval("#results > li:last-child", (item) => item.scrollIntoView());
    await waitForFirstScreen(page, 0);
    await waitForFirstScreen(page, 1);
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} px wide`);
    await page.close();
  });
});
