// The names "Make all names usable" gives, in Node from the module's source:
// the rule's name for each kind of file name a pack holds, numbers that keep
// names distinct (two digits too, an "_" before them after a digit), rows without warnings keeping their
// names, names compared with letters folded to lower case as the calculator
// sees them, every name one the calculator can type, and a second click
// that changes nothing.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { foldedKey, makeNamesUsable, usableName } from "../page/usable_names.js";
import { nameWarnings } from "../page/warnings.js";

const encoder = new TextEncoder();
const field = (name) => encoder.encode(name).subarray(0, 8);

// [file name, the rule's name]
const NAMES = [
  ["pong.ch8", "pong"],
  ["Pong [Paul Vervalin, 1990].ch8", "pong"],
  ["15 Puzzle [Roger Ivie] (alt).ch8", "puzzle15"],
  ["Blinky [Hans Christian Egeberg, 1991].ch8", "blinky"],
  ["Space Invaders [David Winter] (alt).ch8", "spaceinv"],
  ["TANK", "tank"],
  ["15PUZZLE", "puzzle15"],
  ["1dcell.ch8", "dcell1"],
  ["2048.ch8", "game2048"],
  ["123456789.ch8", "game1234"],
  ["octojam10title.ch8", "octojam1"],
  ["mini-lights-out.ch8", "miniligh"],
  ["Mr. Worm", "mrworm"],
  ["Game [v1.2]", "game"],
  ["Tic-Tac-Toe (nested (alt) part) [x].rom", "tictacto"],
  ["Unclosed [bracket.ch8", "unclosed"],
  ["jeu-été.ch8", "jeut"],
  ["Ölfass_Über.ch8", "lfassber"],
  ["ゲーム.ch8", "game"],
  ["!!!.ch8", "game"],
  ["[only brackets] (alt).ch8", "game"],
  [".ch8", "game"],
  ["", "game"],
  ["PONG.c8", "pong"],
  ["pack.tar.gz", "packtar"],
  ["Ab12Cd.ch8", "ab12cd"],
];

describe("the rule's name for one file", () => {
  for (const [fileName, expected] of NAMES)
    test(JSON.stringify(fileName), () => assert.equal(usableName(fileName), expected));
});

test("every name the rule gives is one the calculator types, in lower case", () => {
  for (const [fileName] of NAMES) {
    const name = usableName(fileName);
    assert.deepEqual(nameWarnings(field(name), "variable"), [], fileName);
    assert.match(name, /^[a-z][a-z0-9]{0,7}$/, fileName);
  }
});

// The ticked rows as the page hands them over.
const row = (fileName, varName, needsName = true, folder = "main") => ({ fileName, folder, varName, needsName });

// What the page would mark once the names are set: a name the calculator
// cannot type, one with capital letters, or one that clashes.
function stillNeedName(rows, names) {
  const keys = names.map((name, i) => foldedKey(rows[i].folder, name));
  return names.map((name, i) => nameWarnings(field(name), "variable").length > 0 ||
      /[A-Z]/.test(name) || keys.indexOf(keys[i]) !== keys.lastIndexOf(keys[i]));
}

describe("names kept distinct", () => {
  const invaders = Array.from({ length: 10 }, (_, i) => (
    row(`Space Invaders [David Winter]${i ? ` (alt ${i})` : ""}.ch8`, "Space In")));
  const cases = [
    // [what, rows, new names]
    ["two identical names", [row("Maze.ch8", "Maze"), row("Maze [alt].ch8", "Maze [a")], ["maze", "maze2"]],
    ["ten of one name, two digits", invaders,
     ["spaceinv", "spacein2", "spacein3", "spacein4", "spacein5", "spacein6", "spacein7", "spacein8", "spacein9", "spacei10"]],
    ["a row without warnings keeps its name and comes first", [row("Maze (alt).ch8", "Maze (a"), row("maze.ch8", "maze", false)], ["maze2", "maze"]],
    ["the number skips a name already taken", [row("maze.ch8", "maze2", false), row("Maze.ch8", "Maze"), row("MAZE", "MAZE")], ["maze2", "maze", "maze3"]],
    ["compared with letters folded", [row("tank.ch8", "TANK", false), row("Tank [2].ch8", "Tank [2")], ["TANK", "tank2"]],
    ["compared by the 8 bytes kept", [row("x.ch8", "spaceinvaders", false), row("Space Invaders.ch8", "Space Invaders")], ["spaceinvaders", "spacein2"]],
    ["another folder is another name", [row("maze.ch8", "maze", false, "games"), row("Maze.ch8", "Maze")], ["maze", "maze"]],
    ["folders compared with letters folded", [row("maze.ch8", "maze", false, "GAMES"), row("Maze.ch8", "Maze", true, "games")], ["maze", "maze2"]],
    ["rows without warnings keep even odd names", [row("a.ch8", "Ça va", false), row("b.ch8", "b", false)], ["Ça va", "b"]],
    ["a number after a digit of the name kept apart from it", [row("pong2.ch8", "Pong2"), row("Pong2 [alt].ch8", "Pong2 [a")],
     ["pong2", "pong2_2"]],
    ["and within 8 bytes", [row("15 Puzzle.ch8", "15 Puzzl"), row("15 Puzzle (alt).ch8", "15 Puzzl")],
     ["puzzle15", "puzzle_2"]],
    ["the digit that counts is the one left before the number",
     [row("Abcdefg1.ch8", "Abcdefg1"), row("Abcdefg1 (b).ch8", "Abcdefg1"), row("Abcdef1x.ch8", "Abcdef1x"),
      row("Abcdef1x (b).ch8", "Abcdef1x")], ["abcdefg1", "abcdefg2", "abcdef1x", "abcdef_2"]],
    ["two digits after a digit", Array.from({ length: 10 }, () => row("2048.ch8", "2048")),
     ["game2048", "game20_2", "game20_3", "game20_4", "game20_5", "game20_6", "game20_7", "game20_8", "game20_9",
      "game2_10"]],
    ["no rows", [], []],
  ];
  for (const [what, rows, expected] of cases) {
    test(what, () => {
      const given = structuredClone(rows);
      assert.deepEqual(makeNamesUsable(rows), expected);
      assert.deepEqual(rows, given, "the rows stay as they were");
    });
  }

  test("a second click changes nothing", () => {
    for (const [what, rows] of cases) {
      const once = makeNamesUsable(rows);
      // A renamed row's warnings are gone; the others' stay as they were.
      const needs = stillNeedName(rows, once);
      rows.forEach((r, i) => assert.ok(!r.needsName || !needs[i], `${what}: ${once[i]} usable and distinct`));
      const again = rows.map((r, i) => ({ ...r, varName: once[i], needsName: r.needsName && needs[i] }));
      assert.deepEqual(makeNamesUsable(again), once, what);
    }
  });

  test("every new name is typable, lower case and distinct, among a whole pack's names", () => {
    const rows = [
      ...NAMES.map(([fileName]) => row(fileName, fileName.slice(0, 8))),
      ...NAMES.map(([fileName]) => row(fileName, fileName.slice(0, 8))),
      ...invaders,
    ];
    const names = makeNamesUsable(rows);
    for (const name of names) {
      assert.deepEqual(nameWarnings(field(name), "variable"), [], name);
      assert.match(name, /^[a-z][a-z0-9_]{0,7}$/, name);
    }
    const keys = names.map((name) => foldedKey("main", name));
    assert.equal(new Set(keys).size, keys.length);
  });
});

describe("the key two names are compared by", () => {
  const cases = [
    // [folder, variable, folder, variable, the same variable on the calculator]
    ["main", "TANK", "main", "tank", true],
    ["MAIN", "Tank", "main", "tANK", true],
    ["main", "spaceinvaders", "main", "SPACEINV", true],
    ["main", "jeuxétéa", "main", "jeuxétée", true],
    ["main", "JEUÉTÉ", "main", "jeuété", false],
    ["main", "tank", "games", "tank", false],
    ["ma", "intank", "main", "tank", false],
    ["main", "tank\0", "main", "tank", true],
    ["main", "tank ", "main", "tank", false],
  ];
  for (const [folderA, varA, folderB, varB, same] of cases) {
    test(`${folderA}\\${varA} and ${folderB}\\${varB}`, () => {
      assert.equal(foldedKey(folderA, varA) === foldedKey(folderB, varB), same);
    });
  }
});
