// Which files the page sets aside rather than converting, in Node from the
// module's source: notes in the shapes real packs hold them (UTF-8 and
// Latin-1, one line or many, LF or CRLF, a DOS end byte, listings of any
// extension), documents, pictures and system files by name or by their
// first bytes, a web player's scripts, style sheets, JSON, source maps and
// icon, key maps and dotfiles, by name and by content, the text rule at each
// of its edges; and never a ROM: every real one under every name it may
// have, random bytes of many lengths, programs written only with printable
// opcodes, and whatever a ROM the CHIP-8 database knows looks like.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { setAsideKind } from "../page/set_aside.js";
import { languages } from "../page/messages/index.js";

import { realRoms, romsDir } from "./support.mjs";

const utf8 = (text) => new TextEncoder().encode(text);
// Latin-1 as Windows writes it: its own bytes, and ’ “ ” … at 0x92 to 0x94, 0x85.
const WINDOWS = new Map([["’", 0x92], ["“", 0x93], ["”", 0x94], ["…", 0x85], ["–", 0x96]]);
const latin1 = (text) => Uint8Array.from(text, (c) => WINDOWS.get(c) ?? c.charCodeAt(0));
const bytes = (...parts) => Uint8Array.from(parts.flatMap((part) => (
  typeof part === "number" ? [part] : [...part])));
// What the page hands over for a big file: its first 4097 bytes.
const start = (file) => file.subarray(0, 4097);

// A disassembly listing as the older packs put beside each ROM, `lines` long.
function listing(lines) {
  const rows = ["; PONG.c8 -- disassembly, one instruction a line", ""];
  for (let i = 0; i < lines; ++i) {
    const address = (0x200 + 2 * i).toString(16).toUpperCase();
    rows.push(`${address}: 6A${(i % 256).toString(16).padStart(2, "0").toUpperCase()}    LD   VA, #${i % 256}`);
  }
  return rows.join("\r\n") + "\r\n";
}

// A UTF-8 note whose 4096th byte begins an "é": its ½ reads as no Latin-1
// letter, so only UTF-8 makes it text.
function cutInCharacter() {
  const head = "Half a point: ½.\n";
  const note = utf8(head + "x ".repeat(2100).slice(0, 4095 - utf8(head).length) + "é and so on.");
  assert.deepEqual([note[4095], note[4096]], [0xc3, 0xa9]);
  return start(note);
}

const PONG_NOTE = "Pong (1 or 2 players)\n\nBy Paul Vervalin, 1990.\nLeft player: 1 and 4; " +
    "right player: C and D.\n";
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const DS_STORE = bytes(0, 0, 0, 1, ..."Bud1", 0, 0, 0x10, 0, 0, 0, 0x08, 0);
const ROM = bytes(0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xd0, 0x15, 0x12, 0x00);

// A web player's files as its minifier writes them: one line, longer than
// 4096 bytes, with few spaces.
const repeatedTo = (text, length) => text.repeat(Math.ceil(length / text.length)).slice(0, length);
const MINIFIED_JS = repeatedTo('/*! jQuery v3.7.1 | (c) OpenJS Foundation and other contributors */!function(e,t){' +
    '"use strict";"object"==typeof module&&"object"==typeof module.exports?module.exports=e.document?t(e,!0):' +
    'function(e){if(!e.document)throw new Error("jQuery requires a window with a document");return t(e)}:t(e)}' +
    '("undefined"!=typeof window?window:this,function(C,e){var t=[],r=Object.getPrototypeOf,s=t.slice,' +
    'g=t.flat?function(e){return t.flat.call(e)}:function(e){return t.concat.apply([],e)},u=t.push,i=t.indexOf;', 9000);
const MINIFIED_CSS = repeatedTo('/*! Bootstrap v5.3.2 (https://getbootstrap.com/) */:root,[data-bs-theme=light]' +
    '{--bs-blue:#0d6efd;--bs-indigo:#6610f2;--bs-purple:#6f42c1;--bs-pink:#d63384;--bs-red:#dc3545;' +
    '--bs-font-sans-serif:system-ui,-apple-system,"Segoe UI",Roboto}.btn-primary{--bs-btn-color:#fff;' +
    '--bs-btn-bg:#0d6efd;--bs-btn-border-color:#0d6efd}', 6000);
const JSON_DATA = JSON.stringify({ name: "chip8-player", version: "1.0.0", roms: ["pong.ch8", "tetris.ch8"],
                                   keys: { up: 5, down: 8, left: 7, right: 9 } });
const SOURCE_MAP = JSON.stringify({ version: 3, file: "startup.min.js", sources: ["startup.js"],
                                    mappings: "AAAA,SAASA,EAAOC,GACd,OAAOA,EAAIC;AAGhB,IAAMC,EAAMH,EAAK,EAAG" });
// A 16x16 icon's directory and the start of its bitmap.
const ICO = bytes(0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0x68, 4, 0, 0, 0x16, 0, 0, 0, 0x28, 0, 0, 0);
// A key map for a CHIP-8 player: the PC key of each of the 16 CHIP-8 keys.
const KEY_MAP = bytes(0x58, 0x31, 0x32, 0x33, 0x51, 0x57, 0x45, 0x41, 0x53, 0x44, 0x5a, 0x43, 0x34, 0x52, 0x46, 0x56);
const NOTE_15 = "Pong, 2 players";

describe("what is set aside, and why", () => {
  const cases = [
    // [what, file name, bytes, kind or null]
    ["a UTF-8 note, accents and CRLF", "Reflexion", utf8("Jeu de réflexion à deux joueurs.\r\nTouches\u00a0: 1 et 4, puis 7 et A.\r\n"), "kindText"],
    ["a Latin-1 note", "TETRIS.DOC1", latin1("Über das Spiel: Drücke 5 für den Start. Viel Spaß!\n"), "kindText"],
    ["a Latin-1 note with Windows quotation marks", "notes", latin1("Don’t press “5” too soon… it starts at once.\r\n"), "kindText"],
    ["a one-line note without a line break", "Pong", utf8("Pong [Paul Vervalin, 1990]"), "kindText"],
    ["a note of many lines, LF", "pong-notes", utf8(PONG_NOTE), "kindText"],
    ["a note ending in the DOS end byte", "TETRIS.NFO1", bytes(...utf8("Tetris by Fran Dachille, 1991.\r\n"), 0x1a), "kindText"],
    ["a note padded to its 128-byte record with DOS end bytes", "BLINKY.TX", bytes(...utf8(PONG_NOTE), ...new Array(128 - PONG_NOTE.length).fill(0x1a)), "kindText"],
    ["a note in Cyrillic", "igra", utf8("Игра «Понг» для двух игроков.\nКлавиши: 1 и 4.\n"), "kindText"],
    ["a note named as a ROM", "notes.ch8", utf8(PONG_NOTE), "kindText"],
    ["a listing, .c8", "PONG.c8", utf8(listing(20)), "kindText"],
    ["a listing of more than 4096 bytes, its start", "TETRIS.c8", start(utf8(listing(400))), "kindText"],
    ["a start cut in the middle of a character", "BRIX.lst", cutInCharacter(), "kindText"],
    ["only the first 4096 bytes decide", "LONG.c8", start(bytes(...utf8(listing(400)).subarray(0, 4096), 0, 0, 0)), "kindText"],
    ["a .txt note, by its name", "Pong [Paul Vervalin, 1990].txt", utf8(PONG_NOTE), "kindText"],
    ["an empty .txt file, by its name", "EMPTY.TXT", bytes(), "kindText"],
    ["README without extension", "README", utf8("A collection of CHIP-8 games.\n"), "kindDocument"],
    ["README.md", "README.md", utf8("# CHIP-8 games\n"), "kindDocument"],
    ["LICENSE, any bytes", "LICENSE", ROM, "kindDocument"],
    ["CHANGELOG.txt", "CHANGELOG.txt", utf8("1.1: two new games\n"), "kindDocument"],
    ["COPYING", "Copying", utf8("GNU GENERAL PUBLIC LICENSE\n"), "kindDocument"],
    ["an HTML page", "index.HTML", utf8("<!DOCTYPE html>"), "kindDocument"],
    ["a .nfo", "pack.nfo", bytes(0xdb, 0xdb, 0x1b, 0x5b), "kindDocument"],
    ["a .diz", "FILE_ID.DIZ", utf8("CHIP-8 pack"), "kindDocument"],
    ["a .pdf without the PDF signature", "manual.pdf", bytes(1, 2, 3), "kindDocument"],
    ["a .bmp picture", "title.bmp", bytes(0x42, 0x4d, 0, 0), "kindPicture"],
    ["a .JPEG picture, by name", "SHOT.JPEG", bytes(1, 2, 3, 4), "kindPicture"],
    [".DS_Store", ".DS_Store", DS_STORE, "kindSystemFile"],
    ["Thumbs.db", "Thumbs.db", bytes(0xd0, 0xcf, 0x11, 0xe0), "kindSystemFile"],
    ["PNG bytes named .ch8", "photo.ch8", bytes(...PNG, 0, 0, 0, 0x0d), "kindPng"],
    ["PDF bytes without extension", "MANUAL", utf8("%PDF-1.4\n"), "kindPdf"],
    ["gzip bytes", "pack.ch8.gz", bytes(0x1f, 0x8b, 8, 0), "kindGzip"],
    [".nvmrc, by its name", ".nvmrc", utf8("v20.11\n"), "kindDotfile"],
    [".gitignore, by its name", ".gitignore", utf8("build/\nnode_modules/\n"), "kindDotfile"],
    ["a key map, by its name", "Rocket2.c8k", KEY_MAP, "kindKeyMap"],
    ["a script, by its name", "startup.js", utf8("document.addEventListener('load', start);\n"), "kindScript"],
    ["a minified script, by its name", "jquery.min.js", start(utf8(MINIFIED_JS)), "kindScript"],
    ["a minified script, by its content", "jquery", start(utf8(MINIFIED_JS)), "kindText"],
    ["a minified style sheet, by its name", "bootstrap.min.css", start(utf8(MINIFIED_CSS)), "kindStyleSheet"],
    ["a minified style sheet, by its content", "BOOTSTRAP", start(utf8(MINIFIED_CSS)), "kindText"],
    ["JSON, by its name", "package.json", utf8(JSON_DATA), "kindJson"],
    ["JSON, by its content", "settings", utf8(JSON_DATA), "kindText"],
    ["a source map, by its name", "startup.min.js.map", utf8(SOURCE_MAP), "kindSourceMap"],
    ["a source map, by its content", "startup", utf8(SOURCE_MAP), "kindText"],
    ["an icon, by its name", "chip-8.ico", bytes(1, 2, 3), "kindIcon"],
    ["an icon, by its content", "chip-8.ch8", ICO, "kindIcon"],
    ["a cursor, by its content", "POINTER", bytes(0, 0, 2, 0, 1, 0, 32, 32), "kindIcon"],
    ["a ROM named with nothing but its extension", ".ch8", ROM, null],
    ["a note of 16 bytes is text", "NOTE", utf8(NOTE_15 + "."), "kindText"],
    ["a note of 15 bytes says too little", "NOTE", utf8(NOTE_15), null],
    ["one space in 32 characters", "NOTE", utf8("abcdefghijklmno pqrstuvwxyzABCDE"), "kindText"],
    ["one space in 33 characters", "NOTE", utf8("abcdefghijklmno pqrstuvwxyzABCDEF"), null],
    ["one mark in 32 characters", "NOTE", utf8("abcdefghijklmno(pqrstuvwxyzABCDE"), "kindText"],
    ["one mark in 33 characters", "NOTE", utf8("abcdefghijklmno(pqrstuvwxyzABCDEF"), null],
    ["a note padded to 4096 bytes with DOS end bytes", "NOTE.TXT1",
     bytes(...utf8(PONG_NOTE), ...new Array(4096 - PONG_NOTE.length).fill(0x1a)), "kindText"],
    ["a 5000-byte text with DOS end bytes inside its first 4096", "LONG",
     start(bytes(...utf8(listing(400)).subarray(0, 4090), ...new Array(6).fill(0x1a), ...utf8(listing(400)).subarray(0, 904))), null],
    ["a ROM", "pong.ch8", ROM, null],
    ["a ROM without extension, upper case", "PONG", ROM, null],
    ["a game named like a README", "Readme Quest.ch8", ROM, null],
    ["a game named like COPYING", "copying machine.rom", ROM, null],
    ["a name that only begins like LICENSE", "Licensed", ROM, null],
    ["an empty ROM stays a row", "empty.ch8", bytes(), null],
    ["an empty file without extension", "EMPTY", bytes(), null],
    ["text too short to tell", "HI", utf8("Hello world"), null],
    ["text with a NUL", "NOTE", bytes(...utf8(PONG_NOTE), 0, ...utf8("more")), null],
    ["a DOS end byte before the end", "NOTE", bytes(...utf8(PONG_NOTE), 0x1a, ...utf8("more text here")), null],
    ["printable bytes without spaces", "DATA", utf8("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"), null],
    ["Latin-1 bytes that are not letters", "DATA", latin1("Scores: ±²³ µ¶·¸ ¹ ¼½¾ and more"), null],
  ];
  for (const [what, fileName, data, expected] of cases) {
    test(what, () => assert.equal(setAsideKind(fileName, data), expected, fileName));
  }

  test("a ROM the CHIP-8 database knows is never set aside, whatever it looks like", () => {
    for (const [, fileName, data] of cases) assert.equal(setAsideKind(fileName, data, true), null, fileName);
  });

  test("every kind it gives has its text in every language", () => {
    const kinds = new Set(cases.map((row) => row[3]).filter(Boolean));
    for (const [code, { messages }] of Object.entries(languages)) {
      for (const kind of kinds) assert.equal(typeof messages[kind], "string", `${code} ${kind}`);
    }
  });
});

// Seeded, so that every run checks the same bytes.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// The names a ROM comes under in real packs: its own, upper case with and
// without extension, and the other extensions players and archives use.
const romNames = (name) => {
  const stem = name.replace(/\.ch8$/, "");
  return [name, stem, stem.toUpperCase(), name.toUpperCase(),
          ...["c8", "rom", "sc8", "xo8", "schip", "bin", "CH8"].map((extension) => `${stem}.${extension}`),
          `${stem} [1990].ch8`, `Readme ${stem}.ch8`];
};

describe("never a ROM", () => {
  test("every real ROM, under every name it may have", (t) => {
    const roms = realRoms();
    if (!roms) return t.skip(`${romsDir} is not there`);
    assert.ok(roms.length > 0);
    for (const rom of roms) {
      for (const name of romNames(rom.name))
        assert.equal(setAsideKind(name, start(new Uint8Array(rom.bytes))), null, name);
    }
    t.diagnostic(`${roms.length} ROMs, ${roms.filter((rom) => rom.bytes.length > 4096).length} of them over 4096 bytes`);
  });

  test("random bytes of every length up to 300 and of longer ones", () => {
    const next = random(27);
    const lengths = [...Array.from({ length: 300 }, (_, i) => i + 1), 512, 1000, 2048, 4095, 4096, 4097, 6000];
    for (const length of lengths) {
      for (let copy = 0; copy < 20; ++copy) {
        const rom = start(Uint8Array.from({ length }, () => Math.floor(next() * 256)));
        assert.equal(setAsideKind("GAME", rom), null, `${length} bytes: ${Buffer.from(rom).toString("hex")}`);
      }
    }
  });

  // A program may be written only with opcodes whose bytes print (6XNN,
  // 7XNN, 3XNN, 4XNN, ...), even with spaces and line feeds among them; but
  // to loop, return or stop it needs a jump, a return or an exit.
  test("programs of printable opcodes, each with its jump, return or exit", () => {
    const next = random(8);
    const ends = [[0x12, 0x00], [0x12, 0x41], [0x1f, 0x7e], [0x00, 0xee], [0x00, 0xfd], [0xb2, 0x40], [0xb2, 0x00]];
    const printable = " \n\r\tabcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789.,;:!?'-";
    for (const length of [16, 18, 32, 64, 100, 256, 1024, 4094]) {
      for (const end of ends) {
        for (let copy = 0; copy < 10; ++copy) {
          const rom = Uint8Array.from({ length }, () => printable.charCodeAt(Math.floor(next() * printable.length)));
          const at = 2 * Math.floor(next() * (length / 2));
          rom.set(end, Math.min(at, length - 2));
          assert.equal(setAsideKind("PRINTABLE", rom), null, Buffer.from(rom).toString("latin1"));
        }
      }
    }
  });
});
