// The page's message tables in Node, from the sources: every language has
// every text of the English table, none empty, with the same parameters and
// the plural forms its counts take, typed with the language's own spaces and
// quotation marks; texts come out with the language's plurals and numbers;
// and the browser's languages (or a kept choice) pick the right table.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import * as language from "../page/language.js";

import { LANGUAGES, messageTables, repo } from "./support.mjs";

const { languages } = language;
const english = languages.en.messages;

// The forms of a text: the text itself, or each plural form.
function forms(text) {
  return typeof text === "string" ? { text } : text;
}

function parameters(template) {
  return new Set(Array.from(template.matchAll(/\{(\w+)\}/g), (match) => match[1]));
}

// The plural categories that a count from 0 to 9999 takes in a language.
function categoriesUsed(code) {
  const rules = new Intl.PluralRules(code);
  const used = new Set();
  for (let count = 0; count < 10000; ++count) used.add(rules.select(count));
  return [...used].sort();
}

test("every table is in messages/index.js and has a test row, and every row a table", () => {
  assert.deepEqual(messageTables(), LANGUAGES.map((row) => `${row.code}.js`).sort());
  assert.deepEqual(Object.keys(languages).sort(), LANGUAGES.map((row) => row.code).sort());
});

describe("every text in every language", () => {
  for (const { code } of LANGUAGES) {
    test(code, () => {
      const table = languages[code];
      assert.equal(typeof table.name, "string");
      assert.notEqual(table.name.trim(), "", "the language's own name");
      const messages = table.messages;
      assert.deepEqual(Object.keys(messages).sort(), Object.keys(english).sort(),
                       `the keys of ${code} and en`);
      for (const [key, text] of Object.entries(messages)) {
        const englishForms = forms(english[key]);
        const wanted = Object.values(englishForms).reduce(
            (all, form) => new Set([...all, ...parameters(form)]), new Set());
        const plural = typeof englishForms.text !== "string";
        assert.equal(typeof text === "string", !plural, `${code} ${key}: plural as in en`);
        if (plural) {
          assert.deepEqual(Object.keys(text).sort(), categoriesUsed(code), `${code} ${key}: forms`);
        }
        for (const [form, template] of Object.entries(forms(text))) {
          const where = `${code} ${key} ${form}`;
          assert.equal(typeof template, "string", where);
          assert.notEqual(template.trim(), "", `${where} is empty`);
          // A plural form may say the count in words ("un fichier").
          const expected = new Set([...wanted].filter((name) => !(plural && name === "count")));
          const found = new Set([...parameters(template)].filter((name) => !(plural && name === "count")));
          assert.deepEqual([...found].sort(), [...expected].sort(), `${where}: parameters`);
        }
      }
    });
  }
});

describe("every text typed as the language writes", () => {
  for (const { code, slips } of LANGUAGES) {
    test(code, () => {
      for (const [key, text] of Object.entries(languages[code].messages)) {
        for (const template of Object.values(forms(text))) {
          for (const [pattern, what] of slips)
            assert.doesNotMatch(template, pattern, `${code} ${key}: ${what}`);
        }
      }
    });
  }
});

// A number and the unit or the noun it counts stay on one line: between a
// number typed in a text, or {count} or {max}, which the page fills with
// numbers, and the word after it, only a no-break space. A model's number
// ("TI-92 Plus", "CHIP-8 ROM", "Voyage\u00a0200") is no count.
describe("no number split from its unit where a line can break", () => {
  const split = /(?:(?<![-\w\u00a0\u202f])\d+|\{(?:count|max)\})[ \t\n](?=\p{L})/u;
  for (const { code } of LANGUAGES) {
    test(code, () => {
      for (const [key, text] of Object.entries(languages[code].messages)) {
        for (const [form, template] of Object.entries(forms(text)))
          assert.doesNotMatch(template, split, `${code} ${key} ${form}`);
      }
    });
  }
});

describe("texts with their plurals and numbers", () => {
  for (const { code, samples } of LANGUAGES) {
    test(code, () => {
      const t = language.translator(code);
      for (const [key, params, expected] of samples)
        assert.equal(t.text(key, params), expected, `${code} ${key} ${JSON.stringify(params)}`);
    });
  }
});

test("a text keeps nodes among its parts, in the language's order", () => {
  const link = { node: "link" };
  const code = { node: "code" };
  for (const { code: lang } of LANGUAGES) {
    const parts = language.translator(lang).parts("converted", {
      file: link, variable: code, rom: "a.ch8", romSize: "8", compressedSize: "9",
    });
    assert.equal(parts.filter((part) => part === link).length, 1, lang);
    assert.equal(parts.filter((part) => part === code).length, 1, lang);
    assert.ok(parts.every((part) => part === link || part === code || typeof part === "string"));
  }
});

test("a missing text or parameter is a fault, not a blank", () => {
  const t = language.translator("en");
  assert.throws(() => t.text("noSuchKey"), /no text "noSuchKey" in en/);
  assert.throws(() => t.text("refused", { rom: "a.ch8" }), /"refused" in en needs \{reason\}/);
});

test("the browser's languages pick the first that has a table, English otherwise", () => {
  const cases = [
    [["fr-FR", "en-US"], "fr"],
    [["de-CH", "fr"], "de"],
    [["es-ES", "es", "de-DE", "fr"], "de"],
    [["FR-be"], "fr"],
    [["en-GB", "de"], "en"],
    [["es", "ja"], "en"],
    [[], "en"],
  ];
  for (const [browser, expected] of cases)
    assert.equal(language.pick(browser), expected, JSON.stringify(browser));
  // Without storage (as here) the browser decides.
  assert.equal(language.initial(["de-AT"]), "de");
});

test("every text the markup names is in the tables", () => {
  const markup = fs.readFileSync(path.join(repo, "web/page/velmora.html.in"), "utf8");
  const keys = Array.from(markup.matchAll(/data-text="(\w+)"/g), (match) => match[1]);
  assert.ok(keys.length > 0);
  for (const key of keys) assert.ok(Object.hasOwn(english, key), key);
});

test("a kept choice wins over the browser's languages, where storage works at all", () => {
  const store = (entries) => {
    const map = new Map(entries);
    return {
      getItem: (key) => map.get(key) ?? null,
      setItem: (key, value) => map.set(key, String(value)),
      map,
    };
  };
  // Each `host` stands for the page's window and its localStorage.
  const kept = { localStorage: store([["velmora-language", "fr"]]) };
  assert.equal(language.initial(["de-DE"], kept), "fr");
  language.remember("de", kept);
  assert.deepEqual([...kept.localStorage.map], [["velmora-language", "de"]]);
  assert.equal(language.initial(["fr-FR"], kept), "de");
  // A choice of a language the page no longer has gives way to the browser's.
  const stale = { localStorage: store([["velmora-language", "xx"]]) };
  assert.equal(language.initial(["de-DE"], stale), "de");
  // Storage that the browser refuses (Chromium with site data blocked throws
  // on reading window.localStorage; a full one throws on setItem): the
  // browser's language, every visit.
  const refusals = [
    { get localStorage() { throw new Error("SecurityError"); } },
    { localStorage: { getItem: () => null, setItem() { throw new Error("QuotaExceededError"); } } },
  ];
  for (const refused of refusals) {
    assert.doesNotThrow(() => language.remember("fr", refused));
    assert.equal(language.initial(["de-DE"], refused), "de");
  }
});
