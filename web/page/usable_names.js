// The names the calculator takes, for "Make all names usable": one rule
// from a file name to a name of at most 8 lower-case letters and digits,
// not beginning with a digit, unique among the rows as the calculator
// compares them.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function clip(text) {
  return decoder.decode(encoder.encode(text).subarray(0, 8));
}

export function foldedKey(folder, varName) {
  const fold = (name) => clip(name).replace(/[A-Z]/g, (c) => c.toLowerCase());
  return fold(folder) + "\\" + fold(varName);
}

export function usableName(fileName) {
  let name = fileName.replace(/\.[^.]*$/, "").replace(/\[[^\]]*\]|\([^)]*\)/g, "")
      .toLowerCase().replace(/[^a-z0-9]/g, "");
  const digits = /^[0-9]*/.exec(name)[0];
  name = name.slice(digits.length) + digits;
  return name.slice(0, 8) || "game";
}

export function makeNamesUsable(rows) {
  const taken = new Set();
  rows.forEach((row) => { if (!row.needsName) taken.add(foldedKey(row.folder, row.varName)); });
  return rows.map((row) => {
    if (!row.needsName) return row.varName;
    const base = usableName(row.fileName);
    let name = base;
    for (let n = 2; taken.has(foldedKey(row.folder, name)); ++n)
      name = base.slice(0, 8 - String(n).length) + n;
    taken.add(foldedKey(row.folder, name));
    return name;
  });
}
