// Which chosen files are plainly not CHIP-8 programs, so that the page sets
// them aside instead of converting them: documents and pictures by their
// names, files whose first bytes say what they are, and text.
import { kindOf } from "./warnings.js";

const BY_NAME = [
  [/\.(txt|md|nfo|diz)$|^(readme|license|licence|copying|changelog)/i, "kindText"],
  [/\.(doc|pdf)$/i, "kindDocument"],
  [/\.html?$/i, "kindWebPage"],
  [/\.(png|jpe?g|gif|bmp)$/i, "kindPicture"],
  [/^(\.ds_store|thumbs\.db)$/i, "kindSystemFile"],
];

// Text: printable characters, tabs and line ends (UTF-8 or Latin-1), maybe
// ending in the DOS end-of-file byte.
function isText(bytes) {
  const start = bytes.subarray(0, 4096);
  let end = start.length;
  if (end > 0 && start[end - 1] === 0x1a) --end;
  if (end < 8) return false;
  let letters = 0;
  for (let i = 0; i < end; ++i) {
    const b = start[i];
    if (b === 0x09 || b === 0x0a || b === 0x0d || (b >= 0x20 && b < 0x7f) || b >= 0xa0) {
      if ((b | 0x20) >= 0x61 && (b | 0x20) <= 0x7a) ++letters;
      continue;
    }
    return false;
  }
  return letters * 2 >= end;
}

export function setAsideKind(fileName, bytes) {
  for (const [pattern, kind] of BY_NAME) if (pattern.test(fileName)) return kind;
  return kindOf(bytes) ?? (isText(bytes) ? "kindText" : null);
}
