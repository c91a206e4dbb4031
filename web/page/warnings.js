// What the page warns about in a converted ROM, never refusing it: a name
// the calculator cannot type, an empty ROM, a file whose first bytes say it
// is something else. Each warning is a message key and its parameters.

// First bytes of files that people drop by mistake, by the message key of
// what they are.
const SIGNATURES = [
  ["kindPng", [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]],
  ["kindJpeg", [0xff, 0xd8, 0xff]],
  ["kindGif", [0x47, 0x49, 0x46, 0x38]],
  ["kindPdf", [0x25, 0x50, 0x44, 0x46, 0x2d]],
  ["kindGzip", [0x1f, 0x8b]],
];

// A name is shown as it is stored: a byte-order mark in it is a character
// like any other, which the calculator cannot type.
const decoder = new TextDecoder("utf-8", { ignoreBOM: true });

// The text of a name field as the calculator stores it (its bytes, at most
// 8), for showing it.
export function fieldText(field) {
  return decoder.decode(field);
}

// A name the calculator can type: 1 to 8 letters, digits or "_", the
// first not a digit. `field` is the name as stored, at most 8 bytes. A
// variable's capital letters are warned about too: the calculator's
// keyboard types names in lower case, so "TANK" is the variable "tank".
export function nameWarnings(field, which) {
  const name = fieldText(field);
  if (name === "") return [{ key: which === "folder" ? "warnFolderEmpty" : "warnNameEmpty" }];
  const warnings = [];
  if (/^[0-9]/.test(name)) warnings.push({ key: "warnNameDigitFirst", params: { name } });
  const odd = [...new Set(name.match(/[^A-Za-z0-9_]/gu) ?? [])];
  if (odd.length > 0)
    warnings.push({ key: "warnNameCharacters", params: { name }, characters: odd });
  if (which === "variable" && /[A-Z]/.test(name))
    warnings.push({ key: "warnNameCapitals", params: { name, lower: name.toLowerCase() } });
  return warnings;
}

// What the file's first bytes say it is: the kind* key, or null. Only the
// start is needed, so a file too long for a ROM is told by it too.
export function kindOf(rom) {
  for (const [kind, signature] of SIGNATURES)
    if (signature.every((byte, i) => rom[i] === byte)) return kind;
  return null;
}

export function contentWarnings(rom) {
  if (rom.length === 0) return [{ key: "warnEmptyRom" }];
  const kind = kindOf(rom);
  if (kind === "kindGzip") return [{ key: "warnGzip" }];
  return kind ? [{ key: "warnNotRom", kind }] : [];
}
