// The page's converter for a whole collection, without the page itself: the
// chosen or dropped files become one row per ROM (a ZIP gives a row per
// entry), each row converts with the WebAssembly module as the command line
// would, under its own variable name, with its warnings; and what depends on
// all the rows at once (the rows that the calculator would store under one
// name, the summary's counts, the ZIP of every file and the group file) is
// made from the rows in their order. The page shows what these functions
// give and decides nothing of it.
import { zipSync } from "fflate";

import * as warnings from "./warnings.js";
import * as zip from "./zip_reader.js";

// The files ({ name, bytes, size } or { name, readError }) as rows' sources:
// { name (the file name the command line would be given), archive and path
// when it comes from a ZIP, then bytes, declaredSize (a ZIP entry too large
// to unpack), readError, refusal (a ZIP entry not unpacked) or
// archiveRefusal (a ZIP not opened) }, and kind (what a file too long for a
// ROM looks like, when its first bytes say so).
// A file's `size` is its whole length, when `bytes` holds only its start.
export function sources(files, maxRomSize) {
  const all = [];
  for (const file of files) {
    const size = file.size ?? file.bytes?.length;
    if (file.readError) {
      all.push(file);
      continue;
    }
    if (!zip.isZip(file.name, file.bytes)) {
      if (size <= maxRomSize) all.push(file);
      else {
        const kind = warnings.kindOf(file.bytes);
        all.push({ name: file.name, declaredSize: size, ...(kind && { kind }) });
      }
      continue;
    }
    const opened = zip.open(file.bytes, { maxEntrySize: maxRomSize, size });
    if (opened.refusal) {
      all.push({ name: file.name, archiveRefusal: opened.refusal });
      continue;
    }
    for (const entry of opened.entries) all.push({ ...entry, archive: file.name });
  }
  return all;
}

// A ROM named just ".ch8" gives ".89y", which browsers save as "89y".
export function downloadName(outputName) {
  return /^\.[^.]*$/.test(outputName) ? "untitled" + outputName : outputName;
}

// One row: its source, its variable name (null: from the file name, as
// without --var-name) and what converting it gave, with its warnings:
// { source, varName, warnings, then result (the module's) and, when it
// converted, downloadName }. A renamed row is a new row from the same source.
export function convertRow(converter, source, settings, varName = null) {
  const row = { source, varName, warnings: [] };
  if (source.declaredSize !== undefined) {
    row.result = { error: "Kind(InvalidData)", romSize: source.declaredSize };
    return row;
  }
  if (source.bytes === undefined) return row;
  row.result = converter.convert({
    calc: settings.calc, fileName: source.name, folder: settings.folder, varName, rom: source.bytes,
  });
  if (row.result.error) return row;
  row.downloadName = downloadName(row.result.outputName);
  if (row.downloadName !== row.result.outputName) {
    const params = { name: row.result.outputName, file: row.downloadName };
    row.warnings.push({ key: "warnUntitled", params });
  }
  row.warnings.push(...warnings.nameWarnings(row.result.variable, "variable"),
                    ...warnings.contentWarnings(source.bytes));
  return row;
}

export function converted(row) {
  return row.result !== undefined && !row.result.error;
}

// For each row, the indexes of the other rows stored under the same
// folder\variable.
export function clashes(rows) {
  return warnings.clashes(rows.map((row) => (converted(row) ? row.result : null)));
}

// The ZIP keeps every file even when two ROMs give the same name: the
// second "pong.89y" is "pong (2).89y".
function zipEntryName(name, taken) {
  let candidate = name;
  const dot = name.lastIndexOf(".");
  for (let n = 2; taken.has(candidate); ++n)
    candidate = name.slice(0, dot) + " (" + n + ")" + name.slice(dot);
  taken.add(candidate);
  return candidate;
}

// Every converted row's file in one ZIP, in the rows' order: { name, bytes }.
export function zipFile(rows, settings) {
  const entries = {};
  const taken = new Set();
  for (const row of rows.filter(converted))
    entries[zipEntryName(row.downloadName, taken)] = row.result.bytes;
  // Made on Unix, so that unzip and Windows read the names as UTF-8 and
  // give the files ordinary permissions.
  const bytes = zipSync(entries, { os: 3, attrs: (0o100644 << 16) >>> 0 });
  return { name: "velmora-" + settings.calc + ".zip", bytes };
}

// The group file of the converted rows, in their order: { outputName,
// bytes } or { error, outputName } (no row converted, or more variables
// than a group's table holds).
export function groupFile(converter, rows, settings) {
  return converter.group({
    calc: settings.calc,
    folder: settings.folder,
    roms: rows.filter(converted).map((row) => ({
      fileName: row.source.name, varName: row.varName, rom: row.source.bytes,
    })),
  });
}

// Everything that depends on all the rows at once: { clashing (clashes()),
// summary: { converted, refused, warnings (each row's and one per clashing
// row) }, zip (zipFile(), or null when no row converted), group }. The
// group is { rows }, the converted rows whose group file groupFile() makes
// when it is asked for, or { blocked: "clash" } while two rows clash, so
// that no group holds two variables that would overwrite each other, or
// null when no row converted.
export function batchResult(converter, rows, settings) {
  const clashing = clashes(rows);
  const done = rows.filter(converted).length;
  const warningCount = rows.reduce(
      (sum, row, i) => sum + row.warnings.length + (clashing[i].length > 0 ? 1 : 0), 0);
  const summary = { converted: done, refused: rows.length - done, warnings: warningCount };
  if (done === 0) return { clashing, summary, zip: null, group: null };
  const clash = clashing.some((others) => others.length > 0);
  return {
    clashing,
    summary,
    zip: zipFile(rows, settings),
    group: clash ? { blocked: "clash" } : { rows: rows.filter(converted) },
  };
}
