// The hand-made ROMs whose first screens are known to the pixel, read from
// the one table of them (tests/support/first_screens.txt), for the module's
// tests and the page's alike.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";

import { repo } from "./support.mjs";

// "waits_for_key", as the cases and the native printer name a stop, is the
// module's "waitsForKey".
export function camel(name) {
  return name.replace(/_(\w)/g, (_, letter) => letter.toUpperCase());
}

export const NO_FACTS = {
  superChip: false, xoChip: false, unknownInstructionAt: null, outsideMemory: false,
};

// The cases as the file's opening describes them: { name, profiles (the
// platforms each run gives the same outcome with; none when guessed),
// guessed (the platform the guess must choose, or null), rom, width, height,
// picture, facts, stop }.
export function handMadeCases() {
  const file = path.join(repo, "tests/support/first_screens.txt");
  const cases = [];
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    if (line === "" || line.startsWith("#")) continue;
    if (line.startsWith("|")) {
      cases.at(-1).picture += line.slice(1) + "\n";
      continue;
    }
    const [, key, value] = /^(\w+): (.*)$/.exec(line) ?? [];
    if (key === "name") {
      cases.push({ name: value, profiles: ["xochip"], guessed: null, rom: [], picture: "",
                   facts: { ...NO_FACTS } });
      continue;
    }
    const current = cases.at(-1);
    assert.ok(current, `before any case: ${line}`);
    if (key === "profile") {
      current.profiles = value.split(" ");
      if (current.profiles[0] === "guess") [, current.guessed] = current.profiles.splice(0);
    } else if (key === "rom") {
      for (const pair of value.replace(/ /g, "").match(/../g)) current.rom.push(parseInt(pair, 16));
    } else if (key === "screen") {
      [current.width, current.height] = value.split("x").map(Number);
    } else if (key === "stop") {
      current.stop = camel(value);
    } else if (key === "facts") {
      const words = value.split(" ");
      while (words.length > 0) {
        const word = words.shift();
        if (word === "unknown_instruction_at") {
          current.facts.unknownInstructionAt = parseInt(words.shift(), 16);
        } else if (["super_chip", "xo_chip", "outside_memory"].includes(word)) {
          current.facts[camel(word)] = true;
        } else {
          assert.equal(word, "none", `${current.name}: facts`);
        }
      }
    } else {
      assert.fail(`${current.name}: cannot read ${line}`);
    }
  }
  return cases;
}

// The picture as the cases write it: rows of '#' and '.', each without its
// trailing dots and ended by a newline, and no trailing empty rows.
export function screenText(screen) {
  const rows = [];
  for (let y = 0; y < screen.height; ++y) {
    const row = Array.from(screen.pixels.subarray(y * screen.width, (y + 1) * screen.width),
                           (pixel) => (pixel ? "#" : ".")).join("");
    rows.push(row.slice(0, row.lastIndexOf("#") + 1));
  }
  while (rows.length > 0 && rows.at(-1) === "") rows.pop();
  return rows.map((row) => row + "\n").join("");
}
