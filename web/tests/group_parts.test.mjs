// The group file of a large collection in Node, with the built module and
// the page's modules from their sources: its size counted without making it
// is the size made; 10,000 ROMs make a group (or, past what link software
// reads, a refusal as a value, never an exception); and the parts that each
// fit in a calculator's RAM, chosen greedily in the rows' order, are each
// read back by libtifiles and hold together every single file's variable.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { before, describe, test } from "node:test";

import * as batch from "../page/batch.js";
import * as groupParts from "../page/group_parts.js";

import { CALCS, modulePath, scratchDir, tifilesRead, tifilesTools } from "./support.mjs";

let velmora;
before(async () => {
  velmora = await createRequire(import.meta.url)(modulePath)();
});

// The same ROMs on every run: random bytes compress badly, as in real packs
// of large games.
function randomRoms(count, maxSize, seed = 26) {
  let state = seed;
  const next = () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state >>> 16;
  };
  return Array.from({ length: count }, (_, i) => {
    const size = maxSize === 4096 ? 4096 : next() % (maxSize + 1);
    const bytes = new Uint8Array(size);
    for (let at = 0; at < size; ++at) bytes[at] = next() & 0xff;
    return { name: `r${i}.ch8`, bytes };
  });
}

// The rows the page makes of the ROMs, each converted under its own name.
function convertedRows(roms, settings) {
  return batch.sources(roms, velmora.maxRomSize)
      .map((source) => batch.convertRow(velmora, source, settings));
}

describe("the group's size", () => {
  test("counted from the single files, it is the size of the group made", () => {
    for (const { calc } of CALCS) {
      const settings = { calc, folder: "games" };
      for (const count of [1, 2, 37]) {
        const rows = convertedRows(randomRoms(count, 4096), settings);
        const made = batch.groupFile(velmora, rows, settings);
        assert.equal(groupParts.groupSize(velmora, rows), made.bytes.length, `${count} for ${calc}`);
      }
    }
  });
});

describe("10,000 ROMs", () => {
  const settings = { calc: "ti89", folder: "main" };

  test("under what link software reads, one group that libtifiles reads back", (t) => {
    const rows = convertedRows(randomRoms(10_000, 700), settings);
    const group = batch.groupFile(velmora, rows, settings);
    assert.equal(group.error, undefined);
    assert.equal(group.bytes.length, groupParts.groupSize(velmora, rows));
    assert.ok(group.bytes.length <= velmora.maxGroupSize);
    if (!tifilesTools()) return t.skip("the libtifiles helpers are not built");
    const dir = scratchDir("velmora-large-group-");
    try {
      const file = path.join(dir, group.outputName);
      fs.writeFileSync(file, group.bytes);
      const { entries } = tifilesRead(file);
      assert.equal(entries.length, rows.length);
      assert.deepEqual(entries.map((entry) => entry.name), rows.map((row, i) => `r${i}`));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test("of 4 KiB each: the whole group refused as a value, every part made", () => {
    const rows = convertedRows(randomRoms(10_000, 4096), settings);
    const size = groupParts.groupSize(velmora, rows);
    assert.ok(size > velmora.maxGroupSize);
    assert.deepEqual(batch.groupFile(velmora, rows, settings),
                     { error: "Kind(FileTooLarge)", outputName: "velmora.89g" });
    const parts = groupParts.parts(velmora, rows, velmora.variableRam);
    assert.deepEqual(parts.flatMap((part) => part.rows), rows);
    let made = 0;
    for (const [i, part] of parts.entries()) {
      const file = groupParts.partFile(velmora, part, i + 1, settings);
      assert.equal(file.outputName, `velmora-${i + 1}.89g`);
      assert.equal(file.bytes.length, part.size);
      made += part.rows.length;
    }
    assert.equal(made, 10_000);
  });
});

describe("the parts", () => {
  // Random 4 KiB ROMs make single files of some 4.2 KB: about 44 in a part.
  const roms = randomRoms(120, 4096);

  test("each fits, and the next row would not have: greedy in the rows' order", () => {
    const rows = convertedRows(roms, { calc: "ti89", folder: "main" });
    for (const budget of [velmora.variableRam, 50_000, 9_000]) {
      const parts = groupParts.parts(velmora, rows, budget);
      assert.deepEqual(parts.flatMap((part) => part.rows), rows, `${budget}`);
      for (const [i, part] of parts.entries()) {
        assert.ok(part.size <= budget, `part ${i + 1} of ${budget}`);
        assert.equal(part.size, groupParts.groupSize(velmora, part.rows));
        const next = parts[i + 1]?.rows[0];
        if (next) assert.ok(groupParts.groupSize(velmora, [...part.rows, next]) > budget);
      }
    }
  });

  // [what, how many rows of one ROM, the budget from them, the rows in each part]
  const exact = (rows, count) => groupParts.groupSize(velmora, rows.slice(0, count));
  const cases = [
    ["a part of exactly the budget is not cut early", 12, (rows) => exact(rows, 5), [5, 5, 2]],
    ["one byte less, and it is", 12, (rows) => exact(rows, 5) - 1, [4, 4, 4]],
    ["all rows at exactly the budget: one part", 7, (rows) => exact(rows, 7), [7]],
    ["a row larger than the budget is a part of its own", 3, () => 100, [1, 1, 1]],
    ["no rows: no part", 0, () => velmora.variableRam, []],
  ];
  for (const [what, count, budget, expected] of cases) {
    test(what, () => {
      const same = Array.from({ length: count }, (_, i) => ({ name: `r${i}.ch8`, bytes: roms[0].bytes }));
      const rows = convertedRows(same, { calc: "ti89", folder: "main" });
      const parts = groupParts.parts(velmora, rows, budget(rows));
      assert.deepEqual(parts.map((part) => part.rows.length), expected);
      assert.deepEqual(parts.flatMap((part) => part.rows), rows);
    });
  }

  for (const { calc, extension } of CALCS) {
    test(`${calc}: libtifiles reads each part back; together they are the single files`, (t) => {
      if (!tifilesTools()) return t.skip("the libtifiles helpers are not built");
      const settings = { calc, folder: "games" };
      const rows = convertedRows(roms, settings);
      const parts = groupParts.parts(velmora, rows, velmora.variableRam);
      assert.ok(parts.length >= 2, `${parts.length} parts`);
      const dir = scratchDir("velmora-group-parts-");
      try {
        const read = (name, bytes) => {
          const file = path.join(dir, name);
          fs.writeFileSync(file, bytes);
          return tifilesRead(file).entries;
        };
        const singles = rows.flatMap((row) => read(row.result.outputName, row.result.bytes));
        const fromParts = parts.flatMap((part, i) => {
          const file = groupParts.partFile(velmora, part, i + 1, settings);
          assert.equal(file.outputName, `velmora-${i + 1}${extension.slice(0, 3)}g`);
          const entries = read(file.outputName, file.bytes);
          assert.equal(entries.length, part.rows.length);
          return entries;
        });
        assert.deepEqual(fromParts, singles);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }

  test("each part is named after the group in its model's extension", () => {
    for (const { value, groupExtension } of velmora.calculators) {
      const { outputName } = velmora.group({ calc: value, folder: "main", roms: [] });
      assert.ok(outputName.endsWith(groupExtension));
      const stem = outputName.slice(0, -groupExtension.length);
      assert.equal(groupParts.partName(outputName, 1), `${stem}-1${groupExtension}`);
      assert.equal(groupParts.partName(outputName, 12), `${stem}-12${groupExtension}`);
    }
  });
});
