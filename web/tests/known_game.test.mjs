// The CHIP-8 database in the WebAssembly module and on the rows: every ROM
// of the vendored JSON looked up by its SHA-1 gives what the JSON says, the
// interpreter's profiles are platforms.json's quirks, and known_game.js turns
// a known game into a row's texts in every language.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import { modulePath, repo } from "./support.mjs";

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
