// Which chosen files the page sets aside instead of converting: those that
// are plainly not CHIP-8 programs. A pack as people download it holds notes,
// READMEs, pictures, icons, the scripts and style sheets of a web player, key
// maps, dotfiles and the system's own files beside its ROMs, and each of them
// would otherwise become a variable on the calculator. What a file is comes
// from its first bytes (the signatures warnings.js knows, and an icon's),
// then from its name, then from whether its bytes read as text. A ROM the
// CHIP-8 database knows is never set aside, whatever its name.
import { kindOf } from "./warnings.js";

// The page reads at most this much of a big file, plus one byte to know it
// goes on; only this much decides.
const LOOKED_AT = 4096;
// Fewer bytes than this say too little to be called text.
const MIN_TEXT_LENGTH = 16;
// Text has at least one space, tab or line break for this many characters;
// UTF-8 text may have ASCII punctuation marks in their place: minified
// scripts, style sheets and JSON have few spaces, however long their lines,
// but many marks. (Latin-1's fallback lets most bytes pass as letters, so
// there marks would let random bytes pass for words.)
const WORD_LENGTH = 32;
const SPACE = /[ \t\n\r]/g;
const SPACE_OR_MARK = /[ \t\n\r!-/:-@[-`{-~]/g;
// The DOS end-of-file byte, which old editors put (or pad with) at the end.
const DOS_EOF = 0x1a;

// A ROM's own name is never a reason: "Readme Quest.ch8" is a game.
const ROM_NAME = /\.(ch8|rom)$/i;
const SYSTEM_FILES = new Set([".ds_store", "thumbs.db", "desktop.ini"]);
const DOCUMENT_NAME = /^(readme|licen[cs]e|copying|changelog)(?![a-z])/i;
const BY_EXTENSION = new Map(Object.entries({
  kindText: ["txt"],
  kindDocument: ["doc", "pdf", "htm", "html", "md", "nfo", "diz"],
  kindPicture: ["png", "jpg", "jpeg", "gif", "bmp", "svg", "webp"],
  kindIcon: ["ico", "icns", "cur"],
  kindKeyMap: ["c8k"],
  kindScript: ["js", "mjs", "cjs", "ts", "py", "sh", "bat", "cmd", "ps1"],
  kindStyleSheet: ["css"],
  kindJson: ["json"],
  kindSourceMap: ["map"],
}).flatMap(([kind, extensions]) => extensions.map((extension) => [extension, kind])));
// A Windows icon or cursor: a zero, the type (1 or 2) and at least one image.
const ICON = /^\0\0[\x01\x02]\0[\x01-\xff]/;

// Bytes 0x80 to 0x9F as Windows writes them in the notes called Latin-1
// (Windows-1252); "\u0081" and the like are the five it leaves undefined.
const WINDOWS_1252 = "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ";
// Beside letters, the characters of prose that a Latin-1 note may hold.
const PROSE_MARKS = new Set("\u00a0«»°‘’‚“”„–—…•€£©§");

// Null when the file may be a ROM, else the kind* message key of what it is.
// `fileName` is without folders; `bytes` may be only the file's start (at
// most the first 4096 bytes decide, and a file of more than 4096 bytes is
// given as at least 4097 of them); `known` says the CHIP-8 database knows the
// ROM (by its SHA-1).
export function setAsideKind(fileName, bytes, known = false) {
  if (known) return null;
  return kindOf(bytes) ?? kindOfIcon(bytes) ?? kindByName(fileName) ??
      (readsAsText(bytes) ? "kindText" : null);
}

function kindOfIcon(bytes) {
  const head = String.fromCharCode(...bytes.subarray(0, 5));
  return ICON.test(head) ? "kindIcon" : null;
}

// What the name alone says; only a ROM's extension says nothing.
export function kindByName(fileName) {
  if (ROM_NAME.test(fileName)) return null;
  if (SYSTEM_FILES.has(fileName.toLowerCase())) return "kindSystemFile";
  if (fileName.startsWith(".")) return "kindDotfile";
  if (DOCUMENT_NAME.test(fileName)) return "kindDocument";
  const extension = /\.([^.]*)$/.exec(fileName)?.[1].toLowerCase();
  return BY_EXTENSION.get(extension) ?? null;
}

// Text: at least MIN_TEXT_LENGTH bytes; UTF-8, or else Latin-1 whose bytes
// above 0x7F are letters or marks of prose; no control character but tab,
// line feed, form feed and carriage return (and DOS end-of-file bytes at the
// very end of a whole file); and as many spaces, tabs and line breaks (or in
// UTF-8, ASCII punctuation marks) as one for every WORD_LENGTH characters. A CHIP-8
// program that loops, returns or stops has a byte no text has: the 0x1N of a
// jump, the 0x00 of 00E0, 00EE, 00FD or of an empty sprite row; the last
// rule keeps printable data from passing for words.
function readsAsText(bytes) {
  const whole = bytes.length <= LOOKED_AT;
  let end = Math.min(bytes.length, LOOKED_AT);
  if (whole) while (end > 0 && bytes[end - 1] === DOS_EOF) --end;
  if (end < MIN_TEXT_LENGTH) return false;
  const decoded = decode(bytes.subarray(0, end), whole);
  if (decoded === null) return false;
  const { text, utf8 } = decoded;
  if (/[^\P{Cc}\t\n\f\r]/u.test(text)) return false;
  const separators = text.match(utf8 ? SPACE_OR_MARK : SPACE)?.length ?? 0;
  return separators * WORD_LENGTH >= text.length;
}

// The characters and whether they were UTF-8, or null when the bytes are
// neither. A start cut off in the middle of a UTF-8 character is still UTF-8.
function decode(bytes, whole) {
  try {
    return { text: new TextDecoder("utf-8", { fatal: true }).decode(bytes, { stream: !whole }), utf8: true };
  } catch {
    let text = "";
    for (const byte of bytes) {
      const character = byte < 0x80 ? String.fromCharCode(byte)
          : byte < 0xa0 ? WINDOWS_1252[byte - 0x80] : String.fromCharCode(byte);
      if (byte >= 0x80 && !/\p{L}/u.test(character) && !PROSE_MARKS.has(character)) return null;
      text += character;
    }
    return { text, utf8: false };
  }
}
