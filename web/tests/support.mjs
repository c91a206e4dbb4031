// What the web tests share: where the built module, the page and the native
// binary are, the real ROMs when their folder (VELMORA_ROMS_DIR) is there,
// the native binary's own output to compare with, and the page's languages.
// The page's modules themselves the tests import from web/page/.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const modulePath = process.env.VELMORA_WEB_MODULE ?? path.join(repo, "build-web/velmora.js");
export const pagePath = process.env.VELMORA_PAGE ?? path.join(repo, "build-web/velmora.html");
export const nativeBin = process.env.VELMORA_BIN ?? path.join(repo, "build-test/src/velmora");
export const romsDir = process.env.VELMORA_ROMS_DIR ?? path.join(repo, "../shared/roms");

// The models: the --calc value, the file's extension, and the page's list's
// text for it.
export const CALCS = [
  { calc: "ti89", extension: ".89y", option: "TI-89 / TI-89 Titanium (.89y)" },
  { calc: "ti92p", extension: ".9xy", option: "TI-92 Plus (.9xy)" },
  { calc: "v200", extension: ".v2y", option: "Voyage 200 (.v2y)" },
];
export const MAX_ROM_SIZE = 4096;

// The real ROMs (the .ch8 files), sorted by name, or null when the folder is
// not there.
export function realRoms() {
  if (!fs.existsSync(romsDir)) return null;
  return fs.readdirSync(romsDir).filter((name) => name.endsWith(".ch8"))
      .sort().map((name) => ({ name, bytes: fs.readFileSync(path.join(romsDir, name)) }));
}

export function scratchDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Runs the native tool the way a user would, on a copy of the ROM named
// `fileName` in a fresh folder, with the given extra arguments. Returns the
// files it wrote (name to bytes), its standard error and its status.
export function runNative(fileName, rom, calc, extraArgs = []) {
  const dir = scratchDir("velmora-native-");
  try {
    fs.writeFileSync(path.join(dir, fileName), rom);
    const run = spawnSync(nativeBin, ["-c", calc, ...extraArgs, "--", fileName],
                          { cwd: dir, stdio: ["ignore", "pipe", "pipe"] });
    const written = new Map();
    for (const name of fs.readdirSync(dir))
      if (name !== fileName) written.set(name, fs.readFileSync(path.join(dir, name)));
    return { status: run.status, stderr: run.stderr.toString(), written };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function nativeVersion() {
  return execFileSync(nativeBin, ["-V"]).toString().trim();
}

// What the native tool's --help says of an option: its possible values and
// its default, as listed on the option's line ("--calc" gives ["ti89", ...]).
export function nativeHelpOption(option) {
  const help = execFileSync(nativeBin, ["--help"]).toString();
  // Its own line, "    -c, --calc <CALC>  ...", not the usage line's mention.
  const line = help.split("\n").find((text) => /^\s+(-\w, )?--/.test(text) && text.includes(option + " "));
  return {
    values: /\[possible values: ([^\]]*)\]/.exec(line)?.[1].split(", ") ?? null,
    default: /\[default: ([^\]]*)\]/.exec(line)?.[1] ?? null,
  };
}

// The page's languages, one row each: its code (the name of its table in
// web/page/messages/), a browser language that picks it, texts as a native
// speaker writes them, made from the table (key, parameters, text), and the
// typing slips that its texts must not have (a pattern and what it is).
export const LANGUAGES = [
  {
    code: "en",
    browser: "en-US",
    samples: [
      ["summaryConverted", { count: 0 }, "0\u00a0ROMs converted"],
      ["summaryConverted", { count: 1 }, "1\u00a0ROM converted"],
      ["summaryConverted", { count: 2 }, "2\u00a0ROMs converted"],
      ["statusConverting", { done: 412, total: 10000 }, "Converting 412 of 10,000…"],
      ["otherRows", { count: 12345 }, "12,345\u00a0others"],
      ["byteCount", { count: 1 }, "1\u00a0byte"],
      ["byteCount", { count: 4096 }, "4096\u00a0bytes"],
      ["byteCount", { count: 12345 }, "12,345\u00a0bytes"],
      ["statusReading", { count: 3 }, "Reading 3\u00a0files…"],
      ["warnNameCapitals", { name: "Pong", lower: "pong" },
        "\u201cPong\u201d holds capital letters, and names are typed in lower case on the calculator, " +
        "so there it is \u201cpong\u201d."],
    ],
    slips: [
      [/[\u00a0\u202f][:;!?]/, "a French space before punctuation"],
      [/[„«»]/, "German or French quotation marks"],
      [/calculator types/, "the calculator typing: names are typed on it"],
    ],
  },
  {
    code: "fr",
    browser: "fr-FR",
    samples: [
      ["summaryConverted", { count: 0 }, "0\u00a0ROM convertie"],
      ["summaryConverted", { count: 1 }, "1\u00a0ROM convertie"],
      ["summaryConverted", { count: 2 }, "2\u00a0ROM converties"],
      ["summaryRefused", { count: 2 }, "2\u00a0non converties"],
      ["statusConverting", { done: 412, total: 10000 }, "Conversion en cours\u00a0: 412 sur 10\u202f000…"],
      ["otherRows", { count: 12345 }, "12\u202f345\u00a0autres"],
      ["byteCount", { count: 1 }, "1\u00a0octet"],
      ["byteCount", { count: 4096 }, "4096\u00a0octets"],
      ["byteCount", { count: 12345 }, "12\u202f345\u00a0octets"],
      ["statusReading", { count: 3 }, "Lecture de 3\u00a0fichiers…"],
      ["warnNameCapitals", { name: "Pong", lower: "pong" },
        "«\u00a0Pong\u00a0» contient des majuscules, or les noms se saisissent en minuscules sur la " +
        "calculatrice\u00a0: ce nom s’y écrit «\u00a0pong\u00a0»."],
    ],
    slips: [
      [/[^\u00a0\u202f][:;!?]/, "a colon, semicolon, ! or ? without the no-break space before it"],
      [/«(?!\u00a0)|[^\u00a0]»/, "guillemets without their no-break spaces"],
      [/['"“”]/, "a straight apostrophe or quotation marks other than « »"],
      [/calculatrice tape|d’un coup|ce que lisent|que la page garde|^Il (?:s’arrête|lit|utilise)/,
        "wording translated word for word"],
    ],
  },
  {
    code: "de",
    browser: "de-DE",
    samples: [
      ["summaryConverted", { count: 0 }, "0\u00a0ROMs umgewandelt"],
      ["summaryConverted", { count: 1 }, "1\u00a0ROM umgewandelt"],
      ["summaryConverted", { count: 2 }, "2\u00a0ROMs umgewandelt"],
      ["statusConverting", { done: 412, total: 10000 }, "Umwandlung läuft: 412 von 10.000\u00a0…"],
      ["fixNames", {}, "Alle Namen korrigieren"],
      ["otherRows", { count: 12345 }, "12.345\u00a0weiteren"],
      ["byteCount", { count: 1 }, "1\u00a0Byte"],
      ["byteCount", { count: 4096 }, "4096\u00a0Byte"],
      ["byteCount", { count: 12345 }, "12.345\u00a0Byte"],
      ["statusReading", { count: 1 }, "1\u00a0Datei wird gelesen\u00a0…"],
      ["statusReading", { count: 3 }, "3\u00a0Dateien werden gelesen\u00a0…"],
    ],
    slips: [
      [/[\u00a0\u202f][:;!?]/, "a French space before punctuation"],
      [/['"«»”]/, "a straight apostrophe or quotation marks other than „ “"],
      [/nutzbar|Taschenrechner tippt|als Übertragungsprogramme lesen|von einem Namen behält/,
        "wording translated word for word"],
    ],
  },
];

// The names of the table files in web/page/messages/ (beside index.js,
// which lists them for the page).
export function messageTables() {
  return fs.readdirSync(path.join(repo, "web/page/messages"))
      .filter((name) => name.endsWith(".js") && name !== "index.js").sort();
}

// The native helpers that read and group link files with libtifiles; null
// when libtifiles was not there to build them.
const tifilesDir = path.join(path.dirname(path.dirname(nativeBin)), "tests/tifiles_reader");
export const tifilesReader = process.env.VELMORA_TIFILES_READER ??
    path.join(tifilesDir, "velmora_tifiles_reader");
export const tifilesGrouper = process.env.VELMORA_TIFILES_GROUPER ??
    path.join(tifilesDir, "velmora_tifiles_group");

export function tifilesTools() {
  return fs.existsSync(tifilesReader) && fs.existsSync(tifilesGrouper);
}

// What libtifiles reads in a link file (single or group): the reader's JSON,
// twice the file's size in hexadecimal for the largest groups.
export function tifilesRead(file) {
  return JSON.parse(execFileSync(tifilesReader, [file], { maxBuffer: 2 ** 25 }).toString());
}

// The group file libtifiles' own writer makes of the given single files.
export function tifilesGroup(singleFiles, extension) {
  const dir = scratchDir("velmora-tifiles-group-");
  try {
    const out = path.join(dir, "group" + extension);
    execFileSync(tifilesGrouper, [out, ...singleFiles], { stdio: ["ignore", "ignore", "inherit"] });
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Whether `text` is one of `keys`' texts in a language's `messages`, with
// any parameters: gives the parameters found ({ name: text }), or null.
export function fromTable(messages, keys, text) {
  for (const key of keys) {
    const forms = typeof messages[key] === "string" ? [messages[key]] : Object.values(messages[key]);
    for (const template of forms) {
      const pattern = template.split(/\{(\w+)\}/).map((piece, i) => (
        i % 2 === 1 ? `(?<${piece}>.+?)` : piece.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")));
      const match = new RegExp(`^${pattern.join("")}$`, "s").exec(text);
      if (match) return { ...match.groups };
    }
  }
  return null;
}
