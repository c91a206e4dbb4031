// The CHIP-8 database in the WebAssembly module and on the rows: every ROM
// of the vendored JSON looked up by its SHA-1 gives what the JSON says, the
// interpreter's profiles are platforms.json's quirks, and known_game.js turns
// a known game into a row's texts in every language.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import { knownGameTexts, platformName } from "../page/known_game.js";
import { translator } from "../page/language.js";

import { LANGUAGES, modulePath, repo } from "./support.mjs";

const database = path.join(repo, "third_party/chip-8-database");
const json = (name) => JSON.parse(fs.readFileSync(path.join(database, name), "utf8"));

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

describe("the database in the module", () => {
  const programs = json("programs.json");
  const hashes = json("sha1-hashes.json");
  const platforms = json("platforms.json");
  const quirkDefaults = Object.fromEntries(json("quirks.json").map((q) => [q.id, q.default]));
  const platformQuirks = (id) => ({ ...quirkDefaults, ...platforms.find((p) => p.id === id).quirks });

  test("the profiles are platforms.json's quirks, platform by platform, by quirks.json's names", () => {
    assert.deepEqual(velmora.quirkNames, Object.keys(quirkDefaults));
    assert.deepEqual(velmora.profiles, platforms.map((p) => ({ platform: p.id, quirks: platformQuirks(p.id) })));
  });

  test("every ROM of sha1-hashes.json gives its program's facts", () => {
    const entries = Object.entries(hashes);
    assert.equal(velmora.knownRomCount, entries.length);
    for (const [sha1, index] of entries) {
      const program = programs[index];
      const rom = program.roms[sha1];
      const quirky = rom.quirkyPlatforms ?? {};
      const ids = [...rom.platforms, ...Object.keys(quirky).filter((id) => !rom.platforms.includes(id))];
      const release = rom.release ?? program.release;
      assert.deepEqual(velmora.knownGame(sha1), {
        title: program.title,
        authors: rom.authors ?? program.authors ?? [],
        year: release ? release.slice(0, 4) : null,
        platforms: ids,
        keys: rom.keys ?? {},
        quirks: { ...platformQuirks(ids[0]), ...quirky[ids[0]] },
      }, `${sha1} ${program.title}`);
    }
  });

  test("a digest the database does not hold, or no digest at all, is null", () => {
    const known = Object.keys(hashes)[0];
    for (const given of ["0".repeat(40), known.slice(1), known + "0", known.toUpperCase(), "", null,
                         undefined, 42, {}, known.replace(/^./, "g")])
      assert.equal(velmora.knownGame(given), null, String(given));
  });
});

describe("a known game's texts", () => {
  const game = (fields) => ({ title: "T", authors: [], year: null, platforms: [], keys: {}, ...fields });
  // The game, then its texts in en, fr and de: [credit, platform, keys].
  const ROWS = [
    ["nothing but a title", game({}),
     [null, null, null], [null, null, null], [null, null, null]],
    ["one author, a year, SUPER-CHIP, moves and fire",
     game({ authors: ["Hans Christian Egeberg"], year: "1991", platforms: ["superchip", "xochip"],
            keys: { left: 4, right: 6, a: 5 } }),
     ["by Hans Christian Egeberg, 1991", "SUPER-CHIP", "4 and 6 move, 5 fires"],
     ["par Hans Christian Egeberg, 1991", "SUPER-CHIP", "4 et 6 déplacent, 5 tire"],
     ["von Hans Christian Egeberg, 1991", "SUPER-CHIP", "4 und 6 bewegen, 5 feuert"]],
    ["three authors, no year, the COSMAC VIP, four moves in keypad order and both buttons",
     game({ authors: ["A", "B", "C"], platforms: ["originalChip8"],
            keys: { up: 2, down: 8, left: 4, right: 6, a: 5, b: 0 } }),
     ["by A, B, and C", "CHIP-8 for the COSMAC VIP", "2, 4, 6, and 8 move, 5 fires, 0 is the second button"],
     ["par A, B et C", "CHIP-8 pour le COSMAC VIP",
      "2, 4, 6 et 8 déplacent, 5 tire, 0 est le second bouton"],
     ["von A, B und C", "CHIP-8 für den COSMAC VIP",
      "2, 4, 6 und 8 bewegen, 5 feuert, 0 ist die zweite Taste"]],
    ["a year alone, XO-CHIP, one move, keys above 9, the second player",
     game({ year: "19xx", platforms: ["xochip"], keys: { up: 10, down: 10, player2Up: 12, player2Down: 13 } }),
     ["19xx", "XO-CHIP", "A moves, C and D move player 2"],
     ["19xx", "XO-CHIP", "A déplace, C et D déplacent le joueur 2"],
     ["19xx", "XO-CHIP", "A bewegt, C und D bewegen Spieler 2"]],
    ["a platform this page has no name for, authors without a year",
     game({ authors: ["X"], platforms: ["someday8"] }),
     ["by X", "someday8", null], ["par X", "someday8", null], ["von X", "someday8", null]],
  ];
  for (const [what, known, ...texts] of ROWS) {
    test(what, () => {
      for (const [k, code] of ["en", "fr", "de"].entries()) {
        const [credit, platform, keys] = texts[k];
        assert.deepEqual(knownGameTexts(known, translator(code)), { title: "T", credit, platform, keys },
                         `${what} in ${code}`);
      }
    });
  }

  test("no known game is no texts", () => {
    for (const given of [null, undefined, "Blinky", 3])
      assert.equal(knownGameTexts(given, translator("en")), null);
  });

  test("every platform of the database has a name in every language, the database's texts as they are", () => {
    const platforms = json("platforms.json");
    for (const { code } of LANGUAGES) {
      const t = translator(code);
      for (const { id } of platforms) assert.notEqual(platformName(id, t), id, `${code} ${id}`);
    }
    // A title with straight quotation marks, which no table's rules touch.
    const programs = json("programs.json");
    const [sha1] = Object.entries(json("sha1-hashes.json"))
        .find(([, index]) => programs[index].title.includes('"'));
    const known = velmora.knownGame(sha1);
    for (const code of ["fr", "de"]) assert.equal(knownGameTexts(known, translator(code)).title, 'Pumpkin "Dreess" Up');
  });
});
