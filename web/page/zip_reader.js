// Opens a ZIP archive of ROMs in the page, with the limits that keep a
// hostile archive from stalling or exhausting it: the entry count and the
// total size the archive declares are checked before anything is inflated,
// and no entry may inflate to more than it declares. Archives inside the
// archive are not opened. Needs fflate's Inflate (the page's ZIP library).
// What it refuses comes back as a message key and its parameters.
import { Inflate, inflateSync } from "fflate";

// A stream that fails may first have inflated to a thousand times its
// length, which nothing counts: the damaged entries' streams together may
// hold at most damagedInput bytes before the archive counts as damaged.
// An archive file larger than fileSize holds more than totalSize or is
// mostly not its entries: the page reads no more of it.
export const LIMITS = {
  entries: 10000, totalSize: 64 * 1024 * 1024, damagedInput: 64 * 1024, fileSize: 80 * 1024 * 1024,
};
// Compressed bytes handed to the inflater at a time when a stream is too
// long for what it declares: one push inflates to at most about a thousand
// times as much, so an overlong entry is caught after little work.
const CHUNK = 1024;

const u16 = (b, at) => b[at] | (b[at + 1] << 8);
const u32 = (b, at) => (u16(b, at) + u16(b, at + 2) * 0x10000);
const u64 = (b, at) => u32(b, at) + u32(b, at + 4) * 0x100000000;

function startsWith(bytes, signature) {
  return signature.every((byte, i) => bytes[i] === byte);
}

// Chosen as a ZIP by its name or by its first bytes (a local header or the
// end record of an empty archive).
export function isZip(name, bytes) {
  return /\.zip$/i.test(name) || startsWith(bytes, [0x50, 0x4b, 0x03, 0x04]) ||
      startsWith(bytes, [0x50, 0x4b, 0x05, 0x06]);
}

let crcTable = null;
export function crc32(bytes) {
  if (!crcTable) {
    crcTable = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c;
    }
  }
  let crc = -1;
  for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
}

// Names without the UTF-8 flag are IBM code page 437, as MS-DOS wrote them;
// many tools write UTF-8 without the flag, so valid UTF-8 is taken as such.
const CP437_HIGH = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»" +
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
function entryName(bytes, utf8Flag) {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    if (utf8Flag) return new TextDecoder().decode(bytes);
    return Array.from(bytes, (b) => (b < 0x80 ? String.fromCharCode(b) : CP437_HIGH[b - 0x80]))
        .join("");
  }
}

function findEnd(bytes) {
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 0xffff); --at)
    if (u32(bytes, at) === 0x06054b50) return at;
  return -1;
}

// The central directory's place and entry count, from the end record (and
// its ZIP64 form when the plain one says "see there"); null when damaged.
function directory(bytes) {
  const end = findEnd(bytes);
  if (end < 0) return null;
  let count = u16(bytes, end + 10);
  let offset = u32(bytes, end + 16);
  if (count === 0xffff || offset === 0xffffffff) {
    const locator = end - 20;
    if (locator < 0 || u32(bytes, locator) !== 0x07064b50) return null;
    const record = u64(bytes, locator + 8);
    if (record + 56 > bytes.length || u32(bytes, record) !== 0x06064b50) return null;
    count = u64(bytes, record + 32);
    offset = u64(bytes, record + 48);
  }
  return { count, offset };
}

// The entries as the central directory declares them.
function declaredEntries(bytes, { count, offset }) {
  const entries = [];
  let at = offset;
  for (let i = 0; i < count; ++i) {
    if (at + 46 > bytes.length || u32(bytes, at) !== 0x02014b50) return null;
    const nameLength = u16(bytes, at + 28);
    const flags = u16(bytes, at + 8);
    entries.push({
      path: entryName(bytes.subarray(at + 46, at + 46 + nameLength), flags & 0x800),
      flags,
      method: u16(bytes, at + 10),
      crc: u32(bytes, at + 16),
      compressedSize: u32(bytes, at + 20),
      size: u32(bytes, at + 24),
      local: u32(bytes, at + 42),
    });
    at += 46 + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
  }
  return entries;
}

class Overlong extends Error {}

// No encoder makes a deflate stream this long for `size` bytes: a longer
// one is damaged or made to inflate to more.
const deflateBound = (size) => 2 * size + 1024;

// Inflates into a buffer one byte larger than declared, so that more shows
// as that byte filled; fflate drops what does not fit. The work is bounded
// by the stream's length, which deflateBound keeps small.
function inflateBounded(data, size) {
  let out;
  try {
    out = inflateSync(data, { out: new Uint8Array(size + 1) });
  } catch {
    return null;
  }
  if (out.length > size) throw new Overlong();
  return out.length === size ? out : null;
}

// A stream too long for what it declares goes through the inflater a
// chunk at a time and stops as soon as it gives more than declared.
function inflateChunked(data, size) {
  const out = new Uint8Array(size);
  let length = 0;
  const inflater = new Inflate((chunk) => {
    if (length + chunk.length > size) throw new Overlong();
    out.set(chunk, length);
    length += chunk.length;
  });
  try {
    for (let i = 0; i < data.length; i += CHUNK)
      inflater.push(data.subarray(i, i + CHUNK), i + CHUNK >= data.length);
  } catch (error) {
    if (error instanceof Overlong) throw error;
    return null;
  }
  return length === size ? out : null;
}

// The entry's bytes: null when damaged; throws Overlong when it inflates
// to more than it declares.
function inflateEntry(bytes, entry) {
  const at = entry.local;
  if (at + 30 > bytes.length || u32(bytes, at) !== 0x04034b50) return null;
  const start = at + 30 + u16(bytes, at + 26) + u16(bytes, at + 28);
  const data = bytes.subarray(start, start + entry.compressedSize);
  if (data.length !== entry.compressedSize) return null;
  let out;
  if (entry.method === 0) {
    if (data.length > entry.size) throw new Overlong();
    out = data.length === entry.size ? Uint8Array.from(data) : null;
  } else if (data.length <= deflateBound(entry.size)) {
    out = inflateBounded(data, entry.size);
  } else {
    out = inflateChunked(data, entry.size);
  }
  return out && crc32(out) === entry.crc ? out : null;
}

const refusal = (key, params = {}) => ({ refusal: { key, params } });

// Each file entry in the archive's order: { path (inside the archive), name
// (without its folders), then bytes, or declaredSize alone when it is
// larger than maxEntrySize, or refusal }. Or, for the archive as a whole,
// { refusal }. Folders and the macOS metadata folder are left out.
export function open(bytes, { maxEntrySize, limits = LIMITS }) {
  const place = directory(bytes);
  if (!place) return refusal("zipDamaged");
  if (place.count > limits.entries)
    return refusal("zipTooManyEntries", { count: place.count, max: limits.entries });
  const declared = declaredEntries(bytes, place);
  if (!declared) return refusal("zipDamaged");
  const total = declared.reduce((sum, entry) => sum + entry.size, 0);
  if (total > limits.totalSize)
    return refusal("zipTooLarge", { size: total, max: limits.totalSize });
  const entries = [];
  let damagedInput = 0;
  for (const entry of declared) {
    if (entry.path.endsWith("/") || /^__MACOSX\//.test(entry.path)) continue;
    const name = entry.path.slice(entry.path.search(/[^/\\]*$/));
    const item = { path: entry.path, name };
    if (/\.zip$/i.test(name)) item.refusal = { key: "reasonNestedArchive", params: {} };
    else if (entry.size > maxEntrySize) item.declaredSize = entry.size;
    else if (entry.flags & 1) item.refusal = { key: "reasonEncrypted", params: {} };
    else if (entry.method !== 0 && entry.method !== 8)
      item.refusal = { key: "reasonPackedUnknown", params: {} };
    else {
      try {
        item.bytes = inflateEntry(bytes, entry);
      } catch (error) {
        if (!(error instanceof Overlong)) throw error;
        return refusal("zipOverlong", { entry: entry.path, size: entry.size });
      }
      if (!item.bytes) {
        item.refusal = { key: "reasonDamagedEntry", params: {} };
        damagedInput += entry.compressedSize;
        if (damagedInput > limits.damagedInput) return refusal("zipDamaged");
      }
    }
    entries.push(item);
  }
  return { entries };
}

