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

import { kindByName, setAsideKind } from "./set_aside.js";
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
// ROM is (a text, a picture), which the page lists apart. Given the
// converter, a whole ROM's source also has its sha1, taken once here, and
// one the CHIP-8 database knows is never set aside.
export function sources(files, maxRomSize, converter = null) {
  const steps = sourceSteps(files, maxRomSize, converter);
  for (;;) {
    const { done, value } = steps.next();
    if (done) return value;
  }
}

// sources() a slice of work at a time (see inSlices), for the page: a ZIP of
// thousands of entries takes long to unpack. Stopped early, the sources so
// far. options.converter is sources()'s converter.
export function sourcesInSlices(files, maxRomSize, options = {}) {
  return stepsInSlices(sourceSteps(files, maxRomSize, options.converter ?? null), options);
}

// The work of sources(), yielding after each ZIP entry with the sources so
// far, and returning them all.
function* sourceSteps(files, maxRomSize, converter) {
  const all = [];
  const add = (source, bytes = source.bytes ?? new Uint8Array(0)) => {
    if (converter && source.bytes) source.sha1 = sha1Of(converter, source.bytes);
    const kind = asideKind(source, bytes, converter);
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

// The kind* key of a source plainly not a ROM, or null. A ZIP entry left
// packed is judged by its name alone (a large script is no ROM that failed);
// only a whole ROM can be known.
function asideKind(source, bytes, converter) {
  if (source.readError) return null;
  if (source.refusal) return kindByName(source.name);
  return setAsideKind(source.name, bytes, Boolean(source.sha1 && converter.knownGame?.(source.sha1)));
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
// converted, downloadName and sha1 (the ROM's, 40 hexadecimal digits, null
// when the module could not give it) }. A renamed row is a new row from the
// same source (renamed()).
export function convertRow(converter, source, settings, varName = null) {
  const row = conversion(converter, source, settings, varName);
  if (converted(row)) row.sha1 = source.sha1 ?? sha1Of(converter, source.bytes);
  return row;
}

function conversion(converter, source, settings, varName) {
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

// A module that fails here has failed the conversion just before it too.
function sha1Of(converter, bytes) {
  try {
    return converter.sha1(bytes);
  } catch {
    return null;
  }
}

export function converted(row) {
  return row.result !== undefined && !row.result.error;
}

// The row under another name (or for another model or folder), ticked or
// not as it was; its ROM's digest is not taken again.
export function renamed(converter, row, settings, varName) {
  const next = conversion(converter, row.source, settings, varName);
  if (converted(next)) next.sha1 = row.sha1 ?? sha1Of(converter, row.source.bytes);
  return { ...next, ticked: row.ticked, sameAs: row.sameAs };
}

// The rows of `newSources` (those not set aside, or taken in anyway), after
// `earlier`: a ROM whose bytes are an earlier row's is left unticked and
// says which. `seen` (from romIndex()) keeps the ROMs met so far.
export function addRows(converter, newSources, settings, seen) {
  return newSources.map((source) => {
    const row = convertRow(converter, source, settings);
    const first = seen.firstOf(row);
    if (first) Object.assign(row, { ticked: false, sameAs: first });
    return row;
  });
}

// The ROMs met so far by the SHA-1 of their bytes: firstOf(row) gives the
// source of the first converted row with the same digest, or null and
// remembers this one.
export function romIndex() {
  const bySha1 = new Map();
  return {
    firstOf(row) {
      if (!row.sha1) return null;
      const first = bySha1.get(row.sha1);
      if (first) return first;
      bySha1.set(row.sha1, row.source);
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

// The rows of one clash key by their indexes: `members`, and the same in
// ascending order with the entries of rows that have left it still in
// place, so that a row leaves in constant time. Those entries are dropped
// when a read passes them or when they outnumber the members; a row that
// comes back finds its entry again. So each change and each read costs what
// it changes or reads, however many rows share the key.
class KeyRows {
  constructor() {
    this.members = new Set();
    this.order = [];
    this.head = 0;  // order[head..] is what is left of it
    this.gone = 0;  // entries from head on whose rows have left
  }

  add(i) {
    this.members.add(i);
    const order = this.order;
    if (order.length === this.head || order[order.length - 1] < i) {
      order.push(i);
      return;
    }
    let low = this.head;
    let high = order.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (order[middle] < i) low = middle + 1;
      else high = middle;
    }
    if (order[low] === i) --this.gone;
    else order.splice(low, 0, i);
  }

  remove(i) {
    this.members.delete(i);
    if (++this.gone > this.members.size + 16) {
      this.order = this.order.slice(this.head).filter((j) => this.members.has(j));
      this.head = 0;
      this.gone = 0;
    }
  }

  // The first `count` members but `except`, in order; the entries of rows
  // gone that it passes are dropped.
  first(count, except) {
    const { order, members } = this;
    const found = [];
    let at = this.head;
    let passed = 0;
    for (; at < order.length && found.length < count; ++at) {
      if (!members.has(order[at])) ++passed;
      else if (order[at] !== except) found.push(order[at]);
    }
    if (passed > 0) {
      let to = at;
      for (let k = at - 1; k >= this.head; --k) if (members.has(order[k])) order[--to] = order[k];
      this.head = to;
      this.gone -= passed;
      // What lies before head is dropped once it is most of the list.
      if (this.head > order.length >>> 1) {
        this.order = order.slice(this.head);
        this.head = 0;
      }
    }
    return found;
  }

  // Any one member, for a key left with one.
  any() {
    return this.members.values().next().value;
  }
}

// The rows by their clash key, kept up to date one row at a time:
// set(index, row) after a row is added or changes (renamed, converted
// again, ticked or unticked), at a cost that does not grow with the rows
// that share its key. Every row is set, so that the index also keeps the
// summary's counts. others(i) the other counted rows of row i's key, in
// order (first(i, count): the first few of them; clashCount(i) how many);
// clashCount the keys held by more than one counted row.
export function clashIndex(settings) {
  const byKey = new Map();  // key to its KeyRows
  const keys = [];          // row index to its key, while counted
  const needs = [];         // row index to whether its name has a warning, while counted
  const kinds = [];         // row index to what the summary counts it as
  let fixOnly = 0;          // counted rows alone under their key with a name warning
  let clashingRows = 0;     // counted rows under a key with others
  const index = {
    clashCount: 0,
    tally: { roms: 0, refused: 0, unticked: 0 },
    get namesToFix() {
      return fixOnly + clashingRows;
    },
    others(i) {
      const rows = byKey.get(keys[i]);
      return rows ? rows.first(Infinity, i) : [];
    },
    first(i, count) {
      const rows = byKey.get(keys[i]);
      return rows ? rows.first(count, i) : [];
    },
    clashes(i) {
      const rows = byKey.get(keys[i]);
      return rows ? rows.members.size - 1 : 0;
    },
    clashing(i) {
      return index.clashes(i) > 0;
    },
    // Gives the rows whose clash marks changed (row i and the other rows of
    // the keys it left and joined): has(j), and every one of them in turn,
    // as they are before the next change.
    set(i, row) {
      const left = keys[i] === undefined ? null : leave(i);
      if (kinds[i]) --index.tally[kinds[i]];
      kinds[i] = !converted(row) ? "refused" : row.ticked ? "roms" : "unticked";
      ++index.tally[kinds[i]];
      const joined = counted(row) ? join(i, clashKey(row, settings), nameNeedsFixing(row)) : null;
      return touched(i, [left, joined].filter(Boolean));
    },
  };

  function leave(i) {
    const rows = byKey.get(keys[i]);
    rows.remove(i);
    const size = rows.members.size;
    if (size === 0) {
      byKey.delete(keys[i]);
      if (needs[i]) --fixOnly;
    } else if (size === 1) {
      --index.clashCount;
      clashingRows -= 2;
      if (needs[rows.any()]) ++fixOnly;
    } else {
      --clashingRows;
    }
    keys[i] = needs[i] = undefined;
    return rows;
  }

  function join(i, key, needsName) {
    let rows = byKey.get(key);
    if (!rows) byKey.set(key, rows = new KeyRows());
    rows.add(i);
    keys[i] = key;
    needs[i] = needsName;
    const size = rows.members.size;
    if (size === 1) {
      if (needsName) ++fixOnly;
    } else if (size === 2) {
      ++index.clashCount;
      clashingRows += 2;
      if (needs[rows.first(1, i)[0]]) --fixOnly;
    } else {
      ++clashingRows;
    }
    return rows;
  }

  return index;
}

function touched(i, keyRows) {
  return {
    has: (j) => j === i || keyRows.some((rows) => rows.members.has(j)),
    * [Symbol.iterator]() {
      yield i;
      const seen = new Set([i]);
      for (const rows of keyRows) {
        for (const j of rows.members) {
          if (!seen.has(j)) yield j;
          seen.add(j);
        }
      }
    },
    forEach(visit) {
      for (const j of this) visit(j);
    },
  };
}

// The clash warning of row i: the first few rows it clashes with by their
// indexes, and how many there are in all; null when it clashes with none.
export const CLASH_NAMED = 3;
export function clashWarning(index, i) {
  const count = index.clashes(i);
  if (count === 0) return null;
  return { key: "warnClash", others: index.first(i, CLASH_NAMED), count };
}

// Everything row i warns about, first what matters most: the ROM it
// repeats (while it is left out), the rows it clashes with, then its own
// warnings.
export function rowWarnings(rows, index, i) {
  const row = rows[i];
  const all = [];
  if (row.sameAs && !row.ticked) all.push({ key: "warnSameRom", source: row.sameAs });
  const clash = clashWarning(index, i);
  if (clash) all.push(clash);
  return [...all, ...row.warnings];
}

// The summary's counts, of the rows as the index was last told of them:
// { roms (ticked rows converted), refused, unticked, leftOut (files set
// aside), namesToFix (counted rows with a name warning or a clash), clashes
// (names held by more than one counted row) }.
export function summary(_rows, index, leftOut) {
  return { ...index.tally, leftOut, namesToFix: index.namesToFix, clashes: index.clashCount };
}

// "Make all names usable": the rows (by index) that get a new name, each
// with that name: every counted row with a name warning or a clash takes
// the name makeNamesUsable gives it; the others keep theirs. Renaming them
// (renamed()) is the work that takes long.
export function usableNameChanges(rows, settings, index) {
  const counted_ = [];
  rows.forEach((row, i) => { if (counted(row)) counted_.push(i); });
  const current = (row) => row.varName ?? row.result.variableName;
  const names = makeNamesUsable(counted_.map((i) => ({
    fileName: rows[i].source.name,
    folder: settings.folder,
    varName: current(rows[i]),
    needsName: nameNeedsFixing(rows[i]) || index.clashing(i),
  })));
  return counted_.map((i, k) => [i, names[k]]).filter(([i, name]) => name !== current(rows[i]));
}

// The same changes, each as its renamed row.
export function namesMadeUsable(converter, rows, settings, index) {
  return usableNameChanges(rows, settings, index)
      .map(([i, name]) => [i, renamed(converter, rows[i], settings, name)]);
}

// A file name Windows can create, for the ZIP: the characters it reserves
// (< > : " / \ | ? *) and control characters become "_", a device name
// (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, in any case, with an
// extension or not) gets an "_" after it, and trailing dots and spaces are
// dropped.
const WINDOWS_RESERVED = /[<>:"/\\|?*\x00-\x1f\x7f]/g;
const WINDOWS_DEVICE = /^(con|prn|aux|nul|com[0-9\u00b9\u00b2\u00b3]|lpt[0-9\u00b9\u00b2\u00b3])(?= *(\.|$))/i;
export function windowsName(name) {
  const safe = name.replace(WINDOWS_RESERVED, "_").replace(/[. ]+$/, "").replace(WINDOWS_DEVICE, "$1_");
  return safe || "_";
}

// The ZIP keeps every file even when two ROMs give the same name, in any
// case (Windows and macOS would unpack "Tank.89y" and "TANK.89y" over each
// other): the second is "TANK (2).89y". Each name's numbers are tried from
// where its last search ended, since names are only ever taken: a pack of
// one name costs no more than any other.
export function zipEntryNames(names) {
  const taken = new Set();
  const next = new Map();  // a taken name in lower case to the number to try next
  return names.map((given) => {
    const name = windowsName(given);
    const folded = name.toLowerCase();
    let entry = name;
    if (taken.has(folded)) {
      const dot = name.lastIndexOf(".");
      const at = dot < 0 ? name.length : dot;
      let n = next.get(folded) ?? 2;
      do entry = name.slice(0, at) + " (" + n++ + ")" + name.slice(at);
      while (taken.has(entry.toLowerCase()));
      next.set(folded, n);
    }
    taken.add(entry.toLowerCase());
    return entry;
  });
}

// Every counted row's file in one ZIP, in the rows' order: { name, bytes }.
// The link files are stored as they are: they are compressed already.
export function zipFile(rows, settings) {
  const kept = rows.filter(counted);
  const entries = Object.create(null);
  zipEntryNames(kept.map((row) => row.downloadName)).forEach((name, k) => {
    entries[name] = kept[k].result.bytes;
  });
  // Made on Unix, so that unzip and Windows read the names as UTF-8 and
  // give the files ordinary permissions.
  const bytes = zipSync(entries, { level: 0, os: 3, attrs: (0o100644 << 16) >>> 0 });
  return { name: "velmora-" + settings.calc + ".zip", bytes };
}

// Why there is no group file now: "none" (no counted row), "clash" (two
// counted rows would overwrite each other on the calculator), or null.
export function groupBlocked(_rows, index) {
  if (index.tally.roms === 0) return "none";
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
