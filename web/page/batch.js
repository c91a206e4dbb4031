// The page's converter for a whole collection, without the page itself: the
// chosen or dropped files are read (no more of each than decides it) and
// become sources (a ZIP gives one per entry); the files that are plainly
// not ROMs are set aside; each ROM becomes a row that converts with the
// WebAssembly module as the command line would, under its own variable
// name, with its warnings, ticked unless it repeats an earlier row's ROM.
// What depends on all the ticked rows at once (the rows the calculator would
// store under one name, the summary's counts, the ZIP and the group file) is
// made from the rows in their order; the clashes are kept in an index that
// a rename updates by the one name that changed. The page shows what these
// functions give and decides nothing of it.
import { zipSync } from "fflate";

import { setAsideKind } from "./set_aside.js";
import { foldedKey, makeNamesUsable } from "./usable_names.js";
import * as warnings from "./warnings.js";
import * as zip from "./zip_reader.js";

// One chosen file (a File or any Blob with a name) as { name, bytes, size },
// or { name, readError } when it cannot be read (moved or deleted since it
// was chosen). Of a file that is not a ZIP only its first readLimit bytes
// (the module's: one more than any ROM holds, which tells a ROM from a file
// too long, and enough for the set-aside rule) are read; a ZIP is read whole
// up to the reader's file-size limit, and past it only its start, enough to
// refuse it by its size.
export async function readFile(file, readLimit) {
  try {
    const small = file.size <= readLimit;
    const start = new Uint8Array(await (small ? file : file.slice(0, readLimit)).arrayBuffer());
    const whole = !small && zip.isZip(file.name, start) && file.size <= zip.LIMITS.fileSize;
    const bytes = whole ? new Uint8Array(await file.arrayBuffer()) : start;
    return { name: file.name, bytes, size: file.size };
  } catch (error) {
    return { name: file.name, readError: error?.message || String(error) };
  }
}

// The files ({ name, bytes, size } or { name, readError }) as rows' sources:
// { name (the file name the command line would be given), archive and path
// when it comes from a ZIP, then bytes, declaredSize (too large for a ROM),
// readError, refusal (a ZIP entry not unpacked) or archiveRefusal (a ZIP
// not opened) }, and setAside: the kind* key of what a file plainly not a
// ROM is (a text, a picture), which the page lists apart.
export function sources(files, maxRomSize) {
  const steps = sourceSteps(files, maxRomSize);
  for (;;) {
    const { done, value } = steps.next();
    if (done) return value;
  }
}

// sources() a slice of work at a time (see inSlices), for the page: a ZIP of
// thousands of entries takes long to unpack. Stopped early, the sources so
// far.
export function sourcesInSlices(files, maxRomSize, options) {
  return stepsInSlices(sourceSteps(files, maxRomSize), options);
}

// The work of sources(), yielding after each ZIP entry with the sources so
// far, and returning them all.
function* sourceSteps(files, maxRomSize) {
  const all = [];
  const add = (source, bytes = source.bytes ?? new Uint8Array(0)) => {
    const kind = source.readError || source.refusal ? null : setAsideKind(source.name, bytes);
    all.push(kind ? { ...source, setAside: kind } : source);
  };
  for (const file of files) {
    const size = file.size ?? file.bytes?.length;
    if (file.readError) all.push(file);
    else if (!zip.isZip(file.name, file.bytes)) {
      if (size <= maxRomSize) add({ name: file.name, bytes: file.bytes });
      else add({ name: file.name, declaredSize: size }, file.bytes);
    } else {
      const steps = zip.opening(file.bytes, { maxEntrySize: maxRomSize, size });
      let step;
      while (!(step = steps.next()).done) yield all;
      const opened = step.value;
      if (opened.refusal) all.push({ name: file.name, archiveRefusal: opened.refusal });
      // An entry too large to unpack is judged by its start.
      else for (const entry of opened.entries) add({ ...entry, archive: file.name }, entry.bytes ?? entry.start);
    }
  }
  return all;
}

// A ROM named just ".ch8" gives ".89y", which browsers save as "89y".
export function downloadName(outputName) {
  return /^\.[^.]*$/.test(outputName) ? "untitled" + outputName : outputName;
}

// One row: its source, its variable name (null: from the file name, as
// without --var-name), whether it is ticked (in the ZIP, the group and the
// counts), sameAs (the earlier row's source whose ROM it repeats, if any)
// and what converting it gave, with its warnings: { source, varName,
// ticked, sameAs, warnings, then result (the module's) and, when it
// converted, downloadName }. A renamed row is a new row from the same
// source (renamed()).
export function convertRow(converter, source, settings, varName = null) {
  const row = { source, varName, ticked: true, sameAs: null, warnings: [] };
  if (source.declaredSize !== undefined) {
    row.result = { error: converter.tooLongError, romSize: source.declaredSize };
    return row;
  }
  // A ZIP entry refused (damaged, encrypted, packed unknown) has no bytes.
  if (!source.bytes) return row;
  try {
    row.result = converter.convert({
      calc: settings.calc, fileName: source.name, folder: settings.folder, varName, rom: source.bytes,
    });
  } catch (error) {
    row.result = { error: String(error), failed: true };
  }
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

// The row under another name, ticked or not as it was.
export function renamed(converter, row, settings, varName) {
  return { ...convertRow(converter, row.source, settings, varName), ticked: row.ticked, sameAs: row.sameAs };
}

// The rows of `newSources` (those not set aside, or taken in anyway), after
// `earlier`: a ROM whose bytes are an earlier row's is left unticked and
// says which. `seen` (from romIndex()) keeps the ROMs met so far.
export function addRows(converter, newSources, settings, seen) {
  return newSources.map((source) => {
    const row = convertRow(converter, source, settings);
    if (!converted(row)) return row;
    const first = seen.firstOf(source);
    if (first) Object.assign(row, { ticked: false, sameAs: first });
    return row;
  });
}

// The ROMs met so far by their bytes: firstOf(source) gives the source of
// the first ROM with the same bytes, or null and remembers this one.
export function romIndex() {
  const byCrc = new Map();
  return {
    firstOf(source) {
      const crc = zip.crc32(source.bytes) + ":" + source.bytes.length;
      const same = byCrc.get(crc) ?? [];
      const first = same.find((s) => s.bytes.every((b, i) => b === source.bytes[i]));
      if (first) return first;
      byCrc.set(crc, [...same, source]);
      return null;
    },
  };
}

// Whether a row takes part in what depends on all rows: ticked and converted.
export function counted(row) {
  return row.ticked && converted(row);
}

// Name warnings: those that "Make all names usable" mends.
const NAME_KEYS = new Set(["warnNameEmpty", "warnNameDigitFirst", "warnNameCharacters", "warnNameCapitals"]);

export function nameNeedsFixing(row) {
  return row.warnings.some((warning) => NAME_KEYS.has(warning.key));
}

// The key two rows clash by: folder and variable as the calculator sees
// them (8 bytes each, letters in either case one).
export function clashKey(row, settings) {
  return foldedKey(settings.folder, row.varName ?? row.result.variableName);
}

// The counted rows by their clash key, kept up to date one row at a time:
// set(index, row) after a row changes (or is ticked or unticked); others(i)
// the other rows of row i's key, in order; clashCount the keys held by more
// than one row. Gives for each change the indexes whose clash marks changed.
export function clashIndex(settings) {
  const byKey = new Map();   // key to the sorted indexes of its rows
  const keyOf = new Map();   // index to key
  const index = {
    clashCount: 0,
    others(i) {
      const key = keyOf.get(i);
      return key === undefined ? [] : byKey.get(key).filter((j) => j !== i);
    },
    clashing(i) {
      const key = keyOf.get(i);
      return key !== undefined && byKey.get(key).length > 1;
    },
    // The rows whose marks change when row i leaves its key or joins one.
    set(i, row) {
      const touched = new Set([i]);
      const old = keyOf.get(i);
      if (old !== undefined) {
        const list = byKey.get(old);
        list.splice(list.indexOf(i), 1);
        if (list.length === 1) --index.clashCount;
        if (list.length === 0) byKey.delete(old);
        list.forEach((j) => touched.add(j));
        keyOf.delete(i);
      }
      if (counted(row)) {
        const key = clashKey(row, settings);
        const list = byKey.get(key) ?? [];
        let at = list.length;
        while (at > 0 && list[at - 1] > i) --at;
        list.splice(at, 0, i);
        byKey.set(key, list);
        keyOf.set(i, key);
        if (list.length === 2) ++index.clashCount;
        list.forEach((j) => touched.add(j));
      }
      return touched;
    },
  };
  return index;
}

// The clash warning of row i: the first few rows it clashes with by their
// indexes, and how many there are in all; null when it clashes with none.
export const CLASH_NAMED = 3;
export function clashWarning(index, i) {
  const others = index.others(i);
  if (others.length === 0) return null;
  return { key: "warnClash", others: others.slice(0, CLASH_NAMED), count: others.length };
}

// Everything row i warns about, first what matters most: the ROM it
// repeats, the rows it clashes with, then its own warnings.
export function rowWarnings(rows, index, i) {
  const row = rows[i];
  const all = [];
  if (row.sameAs) all.push({ key: "warnSameRom", source: row.sameAs });
  const clash = clashWarning(index, i);
  if (clash) all.push(clash);
  return [...all, ...row.warnings];
}

// The summary's counts: { roms (ticked rows converted), refused, unticked,
// leftOut (files set aside), namesToFix (counted rows with a name warning
// or a clash), clashes (names held by more than one counted row) }.
export function summary(rows, index, leftOut) {
  const counts = { roms: 0, refused: 0, unticked: 0, leftOut, namesToFix: 0, clashes: index.clashCount };
  rows.forEach((row, i) => {
    if (!converted(row)) ++counts.refused;
    else if (!row.ticked) ++counts.unticked;
    else {
      ++counts.roms;
      if (nameNeedsFixing(row) || index.clashing(i)) ++counts.namesToFix;
    }
  });
  return counts;
}

// "Make all names usable": the rows (by index) that get a new name, each
// as its renamed row: every counted row with a name warning or a clash
// takes the name makeNamesUsable gives it; the others keep theirs.
export function namesMadeUsable(converter, rows, settings, index) {
  const counted_ = [];
  rows.forEach((row, i) => { if (counted(row)) counted_.push(i); });
  const names = makeNamesUsable(counted_.map((i) => ({
    fileName: rows[i].source.name,
    folder: settings.folder,
    varName: rows[i].varName ?? rows[i].result.variableName,
    needsName: nameNeedsFixing(rows[i]) || index.clashing(i),
  })));
  const changes = [];
  counted_.forEach((i, k) => {
    const row = rows[i];
    if (names[k] !== (row.varName ?? row.result.variableName))
      changes.push([i, renamed(converter, row, settings, names[k])]);
  });
  return changes;
}

// The ZIP keeps every file even when two ROMs give the same name, in any
// case (Windows and macOS would unpack "Tank.89y" and "TANK.89y" over each
// other): the second is "TANK (2).89y".
function zipEntryName(name, taken) {
  let candidate = name;
  const dot = name.lastIndexOf(".");
  for (let n = 2; taken.has(candidate.toLowerCase()); ++n)
    candidate = name.slice(0, dot) + " (" + n + ")" + name.slice(dot);
  taken.add(candidate.toLowerCase());
  return candidate;
}

// Every counted row's file in one ZIP, in the rows' order: { name, bytes }.
export function zipFile(rows, settings) {
  const entries = {};
  const taken = new Set();
  for (const row of rows.filter(counted))
    entries[zipEntryName(row.downloadName, taken)] = row.result.bytes;
  // Made on Unix, so that unzip and Windows read the names as UTF-8 and
  // give the files ordinary permissions.
  const bytes = zipSync(entries, { os: 3, attrs: (0o100644 << 16) >>> 0 });
  return { name: "velmora-" + settings.calc + ".zip", bytes };
}

// Why there is no group file now: "none" (no counted row), "clash" (two
// counted rows would overwrite each other on the calculator), or null.
export function groupBlocked(rows, index) {
  if (!rows.some(counted)) return "none";
  return index.clashCount > 0 ? "clash" : null;
}

// The group file of the counted rows, in their order: { outputName,
// bytes } or { error, outputName } (more variables than a group's table
// holds).
export function groupFile(converter, rows, settings) {
  return converter.group({
    calc: settings.calc,
    folder: settings.folder,
    roms: rows.filter(counted).map((row) => ({
      fileName: row.source.name, varName: row.varName, rom: row.source.bytes,
    })),
  });
}

// Runs work(i) for i in [0, count) in slices of about `slice` ms, waiting
// for pause() between them, so that the page stays responsive; progress(i)
// after each slice. Stops early when stopped() says so; gives how many ran.
export async function inSlices(count, work, options) {
  function* steps() {
    for (let i = 0; i < count; ++i) {
      work(i);
      if (i + 1 < count) yield i + 1;
    }
    return count;
  }
  return count === 0 ? 0 : stepsInSlices(steps(), options);
}

// Takes the steps of a generator a slice of about `slice` ms at a time,
// pause() between slices, progress(value) after each with what the last step
// gave; stopped() ends it between slices. Gives the last step's value.
async function stepsInSlices(steps, { progress = () => {}, stopped = () => false, pause = nextTask,
                                      slice = 50 } = {}) {
  for (;;) {
    const start = performance.now();
    let step;
    do step = steps.next(); while (!step.done && performance.now() - start < slice);
    progress(step.value);
    if (step.done || stopped()) return step.value;
    await pause();
  }
}

function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}
