// Which files the page sets aside rather than converting, in Node from the
// module's source: notes in the shapes real packs hold them (UTF-8 and
// Latin-1, one line or many, LF or CRLF, a DOS end byte, listings of any
// extension), documents, pictures and system files by name or by their
// first bytes; and never a ROM: every real one, random bytes of many
// lengths, and programs written only with printable opcodes.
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

// The names a ROM comes under in real packs.
const romNames = (name) => [name, name.replace(/\.ch8$/, "").toUpperCase(), name.replace(/\.ch8$/, ".c8")];

describe("never a ROM", () => {
  test("every real ROM, under its name, in upper case without extension, and as .c8", (t) => {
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
