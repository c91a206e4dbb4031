// The page's languages: which one to show (the reader's choice kept from an
// earlier visit, else the browser's first language that has a table, else
// English), and each text of the page made from its message table, with its
// parameters by name, its plural form and its numbers as that language writes
// them. The tables themselves are messages/*.js, listed in messages/index.js.
import { languages } from "./messages/index.js";

export { languages };

export const fallback = "en";
const storageKey = "velmora-language";

// The code of the first of `preferred` (BCP 47 tags, most wanted first)
// that has a table: the whole tag ("de-CH" for a table named so), else its
// language alone ("de").
export function pick(preferred) {
  for (const tag of preferred) {
    const lower = String(tag).toLowerCase();
    for (const code of [lower, lower.split("-")[0]])
      if (Object.hasOwn(languages, code)) return code;
  }
  return fallback;
}

// The choice is kept in `host`'s localStorage (the window's; the tests give
// their own). Storage may be refused (a sandbox, a browser setting): reading
// host.localStorage itself may throw; the page then follows the browser
// each time.
function stored(host) {
  try {
    return host.localStorage?.getItem(storageKey) ?? null;
  } catch {
    return null;
  }
}

export function remember(code, host = globalThis) {
  try {
    host.localStorage?.setItem(storageKey, code);
  } catch {
    // Not kept: the choice holds for this visit only.
  }
}

export function initial(browserLanguages, host = globalThis) {
  const kept = stored(host);
  if (kept !== null && Object.hasOwn(languages, kept)) return kept;
  return pick(browserLanguages);
}

// What one language's texts are made with. A text in a table is a string
// with {name} where a parameter goes, or, for a text that depends on a
// count, an object from plural category ("one", "other", ...; those of
// Intl.PluralRules) to such a string, chosen by the parameter `count`.
export function translator(code) {
  const messages = languages[code].messages;
  const plurals = new Intl.PluralRules(code);
  // Four digits stay together ("4096 bytes"), as every language here
  // writes a byte count of that size; larger numbers are grouped.
  const numbers = new Intl.NumberFormat(code, { useGrouping: "min2" });

  function template(key, params) {
    const text = messages[key];
    if (typeof text === "string") return text;
    if (text === undefined) throw new Error(`no text "${key}" in ${code}`);
    return text[plurals.select(params.count)] ?? text.other;
  }

  // The text as a list of strings and of the parameters that are nodes
  // (a link, a name in code style), in the order the language puts them;
  // the text between two nodes is one string.
  function parts(key, params = {}) {
    const pieces = template(key, params).split(/\{(\w+)\}/);
    const result = [];
    pieces.forEach((piece, i) => {
      if (i % 2 === 1) {
        if (!Object.hasOwn(params, piece))
          throw new Error(`"${key}" in ${code} needs {${piece}}`);
        const value = params[piece];
        piece = typeof value === "number" ? numbers.format(value) : value;
      }
      const joins = typeof piece === "string" && typeof result.at(-1) === "string";
      if (joins) result[result.length - 1] += piece;
      else if (piece !== "") result.push(piece);
    });
    return result;
  }

  function text(key, params = {}) {
    return parts(key, params).join("");
  }

  return { code, text, parts };
}

// Every element with data-text="key" gets that text; its other data-*
// attributes are the text's parameters (data-version="1.2.0" is {version}).
export function translateMarkup(root, t) {
  root.documentElement.lang = t.code;
  for (const element of root.querySelectorAll("[data-text]")) {
    const { text: key, ...params } = element.dataset;
    element.textContent = t.text(key, params);
  }
}

