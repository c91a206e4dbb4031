// A batch of files that brings out every kind of row the page shows: plain
// conversions, one of each warning (a name that begins with a digit, one
// with characters the calculator cannot type, one with a space, one with
// capital letters, two ROMs under one name, an empty ROM, a name that
// browsers would save without its dot, the same ROM twice), ROMs from a ZIP
// archive, an archive inside it, the refusals (a ROM too long, an archive
// with too many entries, a damaged one) and the files set aside (a picture
// named as a ROM, a picture too long for a ROM, a note).
import fs from "node:fs";
import path from "node:path";

import { zipSync } from "fflate";

import { MAX_ROM_SIZE } from "./support.mjs";

const rom = (...bytes) => Buffer.from(bytes);

// The first bytes of a PNG picture.
const pngStart = rom(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00);

export const EVERY_ROW_FILES = [
  ["spaceinvaders.ch8", rom(0x00, 0xe0, 0xa2, 0x2a, 0x60, 0x0c, 0xff, 0xff)],
  ["15puzzle.ch8", rom(0x00, 0xe0, 0x6c, 0x00, 0x12, 0x02)],
  ["jeu-\u00e9t\u00e9.rom", rom(0x6a, 0x02, 0x12, 0x00)],
  ["pong.ch8", rom(0x6a, 0x02, 0x6b, 0x0c, 0x12, 0x00)],
  ["pong.rom", rom(0x6a, 0x03, 0x6b, 0x0c, 0x12, 0x00)],
  ["empty.ch8", rom()],
  ["picture.ch8", pngStart],
  [".ch8", rom(0x12, 0x00)],
  ["my game.ch8", rom(0x12, 0x02)],
  ["TANK", rom(0x6a, 0x05, 0x12, 0x00)],
  ["tank2.ch8", rom(0x6a, 0x05, 0x12, 0x00)],
  ["notes.txt", Buffer.from("Pong, for two players.\r\nKeys: 1 and 4, C and D.\r\n\x1a")],
  ["pack.zip", Buffer.from(zipSync({
    "games/tetris.ch8": new Uint8Array([0xa2, 0xb4, 0x23, 0xe6, 0x12, 0x00]),
    "blitz.ch8": new Uint8Array([0x12, 0x17, 0x42, 0x4c]),
    "more.zip": zipSync({ "inner.ch8": new Uint8Array([0x12, 0x00]) }),
  }))],
  // More entries than the page opens, in a number written with a group
  // separator.
  ["many.zip", Buffer.from(zipSync(Object.fromEntries(
      Array.from({ length: 20000 }, (_, i) => [`r${i}.ch8`, new Uint8Array([0x12, 0x00])])),
      { level: 0 }))],
  ["broken.zip", Buffer.from("PK\u0003\u0004 not a ZIP after all")],
  ["much-too-big.ch8", Buffer.alloc(MAX_ROM_SIZE * 3 + 57, 0x12)],
  // A 5 KB picture: called a picture, not only too long.
  ["photo.png", Buffer.concat([pngStart, Buffer.alloc(5000 - pngStart.length)])],
];

// What the page makes of EVERY_ROW_FILES: rows for 10 files, the pack's 3
// entries and 3 refused files, and 3 files set aside; 11 ROMs converted and
// ticked, the second TANK unticked, 4 refused (the nested archive too), 7
// names to fix (the untitled ROM's name is empty), the two pongs clash.
export const EVERY_ROW_COUNT = 10 + 3 + 3;
export const EVERY_ROW_SET_ASIDE = 3;
// The warnings the rows show in all: one each for 15puzzle, jeu-été, the
// two pongs, the empty ROM, my game, TANK and the second TANK, two for .ch8.
export const EVERY_ROW_WARNINGS = 10;
export const EVERY_ROW_SUMMARY = { roms: 11, refused: 4, unticked: 1, leftOut: 3, namesToFix: 7, clashes: 1 };

// Writes the files into `dir`: [{ name, path, bytes }].
export function writeEveryRow(dir) {
  return EVERY_ROW_FILES.map(([name, bytes]) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    return { name, path: file, bytes };
  });
}
