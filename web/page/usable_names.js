// The names "Make all names usable" gives, and how two names are compared
// as the calculator sees them. A pack's file names ("15 Puzzle [Roger Ivie]
// (alt).ch8") are seldom names the calculator can type; this turns each into
// one it can, the same every time, and keeps them distinct.

const encoder = new TextEncoder();

// The rule's name for one file: drop the extension (a last ".xxx" without
// spaces or brackets) and every [...] and (...) part; lower-case ASCII
// letters; keep only a-z and 0-9; leading digits move to the end (15 Puzzle
// gives puzzle15), after "game" when nothing else is left (2048 gives
// game2048); clip to 8 bytes; an empty name becomes "game".
export function usableName(fileName) {
  let name = fileName.replace(/\.[^.\s[\]()]*$/, "");
  for (let before = null; before !== name;) {
    before = name;
    name = name.replace(/\[[^[\]]*\]|\([^()]*\)/g, "");
  }
  name = name.replace(/[A-Z]/g, (letter) => letter.toLowerCase()).replace(/[^a-z0-9]/g, "");
  const [, digits, rest] = /^([0-9]*)(.*)$/.exec(name);
  return ((digits && !rest ? "game" : rest) + digits).slice(0, 8) || "game";
}

// What two rows are compared by: folder and variable as the core stores
// them (the first 8 bytes of their UTF-8, a field padded with zeros) with
// ASCII letters in lower case, as the calculator's keyboard types them:
// "Tank" and "TANK" are one variable.
export function foldedKey(folder, varName) {
  const a = field(folder);
  return a.length + a + field(varName);
}

// A name's field as text of one character a byte, trailing zeros dropped
// and ASCII letters in lower case. An ASCII name is its own bytes, which
// toLowerCase folds as the calculator does: the common case is not encoded.
function field(text) {
  if (/^[\0-\x7f]*$/.test(text)) return text.slice(0, 8).replace(/\0+$/, "").toLowerCase();
  return String.fromCharCode(...encoder.encode(text).subarray(0, 8)).replace(/\0+$/, "")
      .replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

// The ticked rows in the page's order, each { fileName, folder, varName,
// needsName } (needsName: its name has a warning): the new variable name of
// each, the rule's name for those that need one, their own for the others.
// A name already taken, by a row that keeps its own or by an earlier row,
// gets the smallest number from 2 that makes it unique in place of its end
// (maze, maze2; spaceinv, spacein2, ..., spacei10), after an "_" where a
// digit of the name would come right before it (pong2, pong2_2; puzzle15,
// puzzle_2).
export function makeNamesUsable(rows) {
  const taken = new Set(rows.filter((row) => !row.needsName)
      .map((row) => foldedKey(row.folder, row.varName)));
  // Names are only ever taken, never freed, so the numbers tried for a name
  // before stay taken: the search for the next row of that name starts where
  // the last one ended, and a pack of one name costs no more than any other.
  const tried = new Map();
  return rows.map((row) => {
    if (!row.needsName) return row.varName;
    const base = usableName(row.fileName);
    const key = foldedKey(row.folder, base);
    let n = tried.get(key) ?? 1;
    let name = n === 1 ? base : numbered(base, n);
    // Each row takes one name, so a number up to rows.length + 1 is free.
    while (taken.has(foldedKey(row.folder, name))) name = numbered(base, ++n);
    tried.set(key, n);
    taken.add(foldedKey(row.folder, name));
    return name;
  });
}

// The name with the number n in place of its end, within 8 bytes; "_" keeps
// it apart from a digit before it, so that it does not read as part of the
// title.
function numbered(name, n) {
  const digits = String(n);
  const kept = name.slice(0, 8 - digits.length);
  return /[0-9]$/.test(kept) ? name.slice(0, 7 - digits.length) + "_" + digits : kept + digits;
}
