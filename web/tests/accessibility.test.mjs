// The page's accessibility in Debian's Chromium, in each of its languages:
// axe-core finds no violation of the WCAG 2.1 A and AA rules in any state
// the page can be in (and every rule that finds nothing to check is named
// with the reason), every control is reached by keyboard in the order of the
// page and shows its focus, the file chooser opens from the keyboard, the
// results are announced politely, refusals and warnings are told in words,
// not by colour alone, and each row's warnings are its name field's
// description.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { zipSync } from "fflate";

import * as language from "../page/language.js";

import {
  WCAG21_AA, audit, chooseFiles, chooseInChooser, dropUnreadable, launchBrowser, openPage,
} from "./browser.mjs";
import { EVERY_ROW_COUNT, EVERY_ROW_SUMMARY, EVERY_ROW_WARNINGS, writeEveryRow } from "./every_row.mjs";
import { LANGUAGES, MAX_ROM_SIZE, fromTable, scratchDir } from "./support.mjs";

const { languages } = language;
const phone = { width: 360, height: 740, isMobile: true, hasTouch: true };

// The rules of WCAG 2.1 A and AA that find nothing to check in any state of
// the page, and why.
const notApplicable = {
  "the page's only pictures are the rows' canvases: no img, image maps, embedded objects or SVG": [
    "area-alt", "image-alt", "input-image-alt", "object-alt", "server-side-image-map", "svg-img-alt",
  ],
  "the page has no audio or video": ["video-caption", "no-autoplay-audio"],
  "the page has no frames": ["frame-focusable-content", "frame-title", "frame-title-unique"],
  "the page has no tables and no definition lists": [
    "td-headers-attr", "th-has-data-cells", "definition-list", "dlitem",
  ],
  "the page has no blinking or moving text and does not refresh itself": [
    "blink", "marquee", "meta-refresh",
  ],
  "the controls are native inputs, selects, buttons and links: no ARIA widget roles": [
    "aria-braille-equivalent", "aria-command-name", "aria-input-field-name", "aria-meter-name",
    "aria-progressbar-name", "aria-required-children", "aria-required-parent", "aria-tab-name",
    "aria-toggle-field-name", "aria-tooltip-name", "input-button-name", "label-content-name-mismatch",
  ],
  "nothing is hidden with aria-hidden": ["aria-hidden-focus"],
  "no element sets its text spacing in a style attribute": ["avoid-inline-spacing"],
  "the page is HTML, with no xml:lang": ["html-xml-lang-mismatch"],
  "no region of the page scrolls on its own": ["scrollable-region-focusable"],
};

let romDir;
const rom = (name, bytes) => {
  const file = path.join(romDir, name);
  fs.writeFileSync(file, bytes);
  return { name, path: file, bytes };
};
let small;
let other;
let tooBig;
let everyRow;
let large;  // random 4 KiB ROMs, barely compressed: their group takes two parts
let pack;     // a ZIP of 200 ROMs beside notes, many names to fix

before(() => {
  romDir = scratchDir("velmora-a11y-roms-");
  small = rom("spaceinvaders.ch8", Buffer.from([0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xff, 0xff]));
  other = rom("pong.rom", Buffer.from([0x6a, 0x02, 0x6b, 0x0c, 0x12, 0x00]));
  tooBig = rom("too-big.ch8", Buffer.alloc(MAX_ROM_SIZE + 1, 0x12));
  let state = 7;
  large = Array.from({ length: 50 }, (_, i) => rom(`large${i}.ch8`, Buffer.from(
      Array.from({ length: MAX_ROM_SIZE }, () => (state = (Math.imul(state, 1103515245) + 12345) >>> 0) >>> 24))));
  const everyRowDir = path.join(romDir, "every-row");
  fs.mkdirSync(everyRowDir);
  everyRow = writeEveryRow(everyRowDir);
  pack = rom("pack.zip", packOf(200));
});

// A pack as people download it: 200 ROMs, some under one name, some with
// capitals, spaces or brackets, each beside a note.
function packOf(count) {
  const entries = {};
  for (let i = 0; i < count; ++i) {
    const name = [`Game ${i} [Author]`, `CLASHING-${i}`, `game${i}`][i % 3];
    entries[`pack/games/${name}.ch8`] = new Uint8Array([0x6a, i & 0xff, 0x6b, i >> 8, 0x12, 0x00]);
    entries[`pack/games/${name}.txt`] = new TextEncoder().encode(`Notes on ${name}.\r\nKeys: 4 and 6.\r\n`);
  }
  return Buffer.from(zipSync(entries, { level: 0 }));
}

after(() => fs.rmSync(romDir, { recursive: true, force: true }));

// The states a reader can bring the page to; each opens its own tab.
const states = [
  ["empty", async (browser) => openPage(browser)],
  ["a batch with results, their pictures drawn", async (browser) => {
    const page = await openPage(browser);
    await chooseFiles(page, [small, other]);
    await page.$eval("#results", (list) => list.scrollIntoView());
    await page.waitForFunction(() => document.querySelectorAll("#results canvas[role=img]").length === 2);
    return page;
  }],
  ["a refusal: too long, and unreadable", async (browser) => {
    const page = await openPage(browser);
    await chooseFiles(page, [tooBig]);
    const second = await openPage(browser);
    await dropUnreadable(second, small);
    return [page, second];
  }],
  ["every kind of warning and refusal, the group file held back", async (browser) => {
    const page = await openPage(browser);
    await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
    return page;
  }],
  ["a group larger than a calculator holds, offered in parts", async (browser) => {
    const page = await openPage(browser);
    await chooseFiles(page, large);
    return page;
  }],
  ["an empty folder name, warned of in the form", async (browser) => {
    const page = await openPage(browser);
    await chooseFiles(page, [small]);
    await page.focus("#folder");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.press("Backspace");
    await page.waitForFunction(() => !document.getElementById("folder-warnings").hidden);
    return page;
  }],
  ["360 px wide, with results and a refusal", async (browser) => {
    const page = await openPage(browser, phone);
    await chooseFiles(page, [small, other, tooBig]);
    return page;
  }],
  ["360 px wide, every kind of warning and refusal", async (browser) => {
    const page = await openPage(browser, phone);
    await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
    // The longest words of every language still fit: nothing scrolls sideways.
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= phone.width, `the page is ${width} px wide`);
    return page;
  }],
  ["a pack of 200 ROMs, its notes set aside, the list of them and a row's warnings open", async (browser) => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    await chooseFiles(page, [pack], 200);
    await page.click("#set-aside summary");
    await page.click("#results details summary");
    return page;
  }],
  ["a pack of 200 ROMs after Make all names usable, only the rows with warnings shown", async (browser) => {
    const page = await openPage(browser, { width: 1100, height: 900 });
    await chooseFiles(page, [pack], 200);
    await page.click("#fix-names");
    await page.waitForFunction(() => document.getElementById("counts").hidden);
    await page.click("#only-warnings");
    return page;
  }],
  ["in a dark colour scheme, every kind of warning and refusal", async (browser) => {
    const page = await openPage(browser);
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
    await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
    return page;
  }],
];

function describeFindings(findings) {
  return findings.map((rule) => `${rule.id} (${rule.help}):\n  ${rule.nodes.join("\n  ")}`)
      .join("\n");
}

for (const { code, browser: browserLanguage } of LANGUAGES) {
  describe(`the page in ${code}`, { timeout: 180_000 }, () => {
    let browser;
    let close;
    const unused = [];  // per audited tab, the rules that had nothing to check

    before(async () => ({ browser, close } = await launchBrowser(browserLanguage)));
    after(async () => close?.());

    describe("axe-core: no WCAG 2.1 A or AA violation", () => {
      for (const [state, open] of states) {
        test(state, async () => {
          const pages = [await open(browser)].flat();
          for (const page of pages) {
            assert.equal(await page.evaluate(() => document.documentElement.lang), code);
            const found = await audit(page);
            assert.ok(found.violations.length === 0, describeFindings(found.violations));
            // What axe-core could not decide would need a person to look.
            assert.ok(found.incomplete.length === 0, describeFindings(found.incomplete));
            unused.push(new Set(found.inapplicable));
            await page.close();
          }
        });
      }

      test("a rule with nothing to check in any state is named, with why", (t) => {
        assert.equal(unused.length, states.length + 1, "every state was audited");
        const never = [...unused[0]].filter((rule) => unused.every((set) => set.has(rule))).sort();
        const explained = Object.values(notApplicable).flat().sort();
        assert.deepEqual(never, explained);
        for (const [why, rules] of Object.entries(notApplicable))
          t.diagnostic(`not applicable, ${why}: ${rules.join(", ")}`);
        t.diagnostic(`rules run: tags ${WCAG21_AA.join(", ")}`);
      });
    });

    test("the drop zone's keyboard equivalent: the file chooser, opened from the keyboard", async () => {
      const page = await openPage(browser);
      // With no rows yet, no link skips to them.
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.id), "roms");
      await chooseInChooser(page, () => page.keyboard.press("Space"), [small.path, other.path]);
      await page.waitForFunction(() => document.querySelectorAll("#results a[download]").length === 2 &&
          document.getElementById("stop").hidden);
      assert.equal(await page.$eval("#roms-chosen", (span) => span.textContent),
                   language.translator(code).text("romsChosen", { count: 2 }));
      await page.close();
    });

    test("every control by keyboard, in the page's order, with its focus in sight", async () => {
      for (const scheme of ["light", "dark"]) {
        const page = await openPage(browser);
        await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
        await chooseFiles(page, [small]);
        // From the top of the page, as a reader starts.
        const order = [];
        for (;;) {
          await page.keyboard.press("Tab");
          const focused = await page.evaluate(() => {
            const element = document.activeElement;
            if (element === document.body || element === null) return null;
            const style = getComputedStyle(element);
            // The page's background as the reader sees it.
            const probe = document.createElement("div");
            probe.style.backgroundColor = "Canvas";
            document.body.append(probe);
            const canvas = getComputedStyle(probe).backgroundColor;
            probe.remove();
            return {
              name: element.id || `download ${element.getAttribute("download")}`,
              visible: element.matches(":focus-visible"),
              outline: [style.outlineStyle, parseFloat(style.outlineWidth)],
              colours: [style.outlineColor, canvas],
            };
          });
          if (focused === null || order.length > 20) break;
          order.push(focused.name);
          const where = `${focused.name} in ${scheme}`;
          assert.ok(focused.visible, `${where}: :focus-visible`);
          assert.equal(focused.outline[0], "solid", where);
          assert.ok(focused.outline[1] >= 2, `${where}: outline ${focused.outline[1]} px`);
          const ratio = contrast(...focused.colours);
          assert.ok(ratio >= 3, `${where}: focus ring contrast ${ratio.toFixed(2)}`);
        }
        // The link past the form to the rows, the summary's actions, then the
        // row (its tick, its download, its name) and the link back.
        assert.deepEqual(order, [
          "skip-to-rows", "language", "roms", "calc", "folder", "save-all", "save-group", "only-warnings",
          "clear", "tick-0", "download spaceinvaders.89y", "name-0", "back-to-actions",
        ]);
        await page.close();
      }
    });

    test("the language switch works by keyboard", async () => {
      const page = await openPage(browser);
      const codes = await page.$$eval("#language option", (options) => options.map((o) => o.value));
      assert.equal(codes[codes.indexOf(code)], code);
      await page.focus("#language");
      await page.keyboard.press(codes.indexOf(code) + 1 < codes.length ? "ArrowDown" : "ArrowUp");
      const next = await page.$eval("#language", (select) => select.value);
      assert.notEqual(next, code);
      assert.equal(await page.evaluate(() => document.documentElement.lang), next);
      await page.evaluate(() => localStorage.clear());
      await page.close();
    });

    test("the results are announced politely; refusals and warnings are said in words", async () => {
      const page = await openPage(browser);
      const { messages } = languages[code];
      const t = language.translator(code);
      await chooseFiles(page, everyRow, EVERY_ROW_COUNT);
      const client = await page.createCDPSession();
      const { nodes } = await client.send("Accessibility.getFullAXTree");
      const live = nodes.filter((node) => node.properties?.some((p) => p.name === "live"));
      assert.equal(live.length, 1, "one live region");
      const property = (name) => live[0].properties.find((p) => p.name === name)?.value.value;
      assert.equal(property("live"), "polite");
      const region = await page.$eval("#status", (status) => ({
        text: status.textContent,
        inResults: status.closest("section")?.contains(document.getElementById("results")),
      }));
      assert.ok(region.inResults, "the live region is the results' own");
      const { roms, refused, unticked, leftOut } = EVERY_ROW_SUMMARY;
      const parts = [t.text("summaryConverted", { count: roms }), t.text("summaryUnticked", { count: unticked }),
                     t.text("summaryRefused", { count: refused }), t.text("summaryLeftOut", { count: leftOut })];
      assert.equal(region.text, t.text("summary", { parts: parts.join(t.text("summaryJoin")) }));
      const warnings = EVERY_ROW_WARNINGS;

      // Whatever has a colour of its own says what it is in its words: a
      // refusal's or a warning's text from the table.
      const coloured = await page.$$eval("#results li, #results p, .warning:not([hidden])",
                                         (elements) => elements.map((element) => ({
        text: element.textContent,
        colour: getComputedStyle(element).color !== getComputedStyle(document.body).color,
        refused: element.matches("#results .row"),
      })).filter((element) => element.colour));
      assert.equal(coloured.length, refused + warnings + 1, "refusals, warnings, the group's note");
      const refusalKeys = ["refused", "archiveRefused"];
      const warningKeys = [...Object.keys(messages).filter((key) => key.startsWith("warn")),
                           "groupBlocked"];
      for (const { text } of coloured) {
        const found = fromTable(messages, refusalKeys, text) ?? fromTable(messages, warningKeys, text);
        assert.ok(found, `"${text}" is a refusal or a warning in ${code}'s words`);
      }

      // A row's warnings are its name field's description: a screen reader
      // says them on the field.
      const { root } = await client.send("DOM.getDocument");
      const { nodeIds } = await client.send("DOM.querySelectorAll",
                                            { nodeId: root.nodeId, selector: "#results input[type=text]" });
      assert.equal(nodeIds.length, roms + unticked);
      const everyWarning = await page.$$eval("#results input[type=text]", (fields) => fields.map((field) =>
          Array.from(field.closest("li").querySelectorAll(".warning-text"), (item) => item.textContent)));
      for (const [i, nodeId] of nodeIds.entries()) {
        const [node] = (await client.send("Accessibility.getPartialAXTree",
                                          { nodeId, fetchRelatives: false })).nodes;
        const rowWarnings = everyWarning[i];
        assert.equal(node.name?.value, t.text("varNameLabel"));
        for (const warning of rowWarnings)
          assert.ok(node.description?.value.includes(warning), `${node.description?.value} says ${warning}`);
      }
      await page.close();
    });
  });
}

// The contrast ratio of two CSS rgb() colours, as WCAG defines it.
function contrast(first, second) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}
