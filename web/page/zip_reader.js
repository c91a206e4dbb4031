// Opens a ZIP archive of ROMs in the page, with the limits that keep a
// hostile archive from stalling or exhausting it. The entry count and the
// total size the archive declares are checked before anything is inflated;
// entries whose bytes overlap each other or the directory (the construction
// that lets a small archive unpack to far more than it holds) refuse the
// archive, as Info-ZIP's unzip does; each stream is inflated a piece at a
// time (a short one, as a ROM's is, in one call) and no further than its
// declared size. So the work done on an archive stays within a small
// multiple of its length plus the unpacked limit, and `open` reports it. Archives inside the archive are not opened.
// Every refusal is a message key and its parameters; nothing throws.
import { Inflate, inflateSync } from "fflate";

// A stream that fails may have inflated its last piece to a thousand times
// that piece's length first: the last pieces of the damaged entries' streams
// together may hold at most damagedInput bytes before the archive counts as
// damaged. An archive file larger than fileSize holds more than totalSize or
// is mostly not its entries. A name longer than nameLength bytes is kept and
// shown cut there, and its entry refused.
const LIMITS = {
  entries: 10000, totalSize: 64 * 1024 * 1024, damagedInput: 64 * 1024, fileSize: 80 * 1024 * 1024,
  nameLength: 1024,
};

// The records, as the ZIP application note lays them out (little-endian):
// each one's signature, its fixed length and the offsets of the fields read.
const LOCAL = { signature: 0x04034b50, length: 30, nameLength: 26, extraLength: 28 };
const CENTRAL = {
  signature: 0x02014b50, length: 46, flags: 8, method: 10, crc: 16, compressedSize: 20, size: 24,
  nameLength: 28, extraLength: 30, commentLength: 32, localOffset: 42,
};
const END = { signature: 0x06054b50, length: 22, count: 10, directorySize: 12, directoryOffset: 16 };
// Comes right before END when the archive has ZIP64 records.
const ZIP64_LOCATOR = { signature: 0x07064b50, length: 20 };
// Comes right before ZIP64_LOCATOR; longer only with the extensible data of
// central-directory encryption, which the page cannot read anyway.
const ZIP64_END = { signature: 0x06064b50, length: 56, count: 32, directorySize: 40, directoryOffset: 48 };
// In a central header's extra field: an 8-byte value for each of size,
// compressed size and local offset, in that order, that the header sets to
// ZIP64_MARK.
const ZIP64_EXTRA = 0x0001;
const ZIP64_MARK = 0xffffffff;
// The end record ends the file but for a comment of at most this length.
const MAX_COMMENT = 0xffff;
const FLAG_ENCRYPTED = 0x0001;
const FLAG_UTF8 = 0x0800;
const STORED = 0;
const DEFLATED = 8;

// Compressed bytes handed to the inflater at a time: one piece inflates to
// at most about a thousand times as much, so a stream that gives more than
// it declares is caught after little work. An honest ROM's stream is one
// piece, and a stream of at most one piece is inflated in one call.
const PIECE = 8 * 1024;
// The start of an entry too large to unpack comes in smaller pieces, so that
// taking it costs little more than the bytes it keeps, whatever the stream.
const START_PIECE = 64;
// Every DEFLATE block but an empty one gives output within its first 65,540
// bytes (a stored block and its header). A stream that gives nothing for
// longer has ended before its declared size, with bytes after it, or is
// padded as no encoder pads: either way it is damaged.
const QUIET_INPUT = 0x10000 + PIECE;

const u16 = (b, at) => b[at] | (b[at + 1] << 8);
const u32 = (b, at) => u16(b, at) + u16(b, at + 2) * 0x10000;
const u64 = (b, at) => u32(b, at) + u32(b, at + 4) * 0x100000000;

// Chosen as a ZIP by its name or by its first bytes (a local header or the
// end record of an empty archive).
function isZip(name, bytes) {
  return /\.zip$/i.test(name) || u32(bytes, 0) === LOCAL.signature || u32(bytes, 0) === END.signature;
}

let crcTable = null;
function crc32(bytes) {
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
// Of a longer name only the first `max` bytes are decoded (a cut character
// left out), then "…": a directory of long names costs no more than its
// length.
const CP437_HIGH = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»" +
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
function entryName(bytes, utf8Flag, max) {
  const cut = bytes.length > max;
  const kept = bytes.subarray(0, max);
  const decode = (fatal) => new TextDecoder("utf-8", { fatal, ignoreBOM: true }).decode(kept, { stream: cut });
  let text;
  try {
    text = decode(true);
  } catch {
    text = utf8Flag ? decode(false) :
        Array.from(kept, (b) => (b < 0x80 ? String.fromCharCode(b) : CP437_HIGH[b - 0x80])).join("");
  }
  return { path: cut ? text + "…" : text, cut };
}

function findEnd(bytes, work) {
  const last = bytes.length - END.length;
  const first = Math.max(0, last - MAX_COMMENT);
  let at = last;
  while (at >= first && u32(bytes, at) !== END.signature) --at;
  work.scanned += bytes.length - Math.max(at, first, 0);
  return at >= first ? at : -1;
}

// Where the central directory lies ([start, end): it ends where the end
// records begin), its entry count as the end record declares it, and the
// length of what comes before the archive (a self-extractor's program): the
// directory lies where its size says, and the offsets in it are taken as
// counted from where the archive starts, as unzip takes them. Null when
// damaged.
function directory(bytes, work) {
  const endAt = findEnd(bytes, work);
  if (endAt < 0) return null;
  let end = endAt;
  let record = END;
  const locator = endAt - ZIP64_LOCATOR.length;
  if (locator >= 0 && u32(bytes, locator) === ZIP64_LOCATOR.signature) {
    end = locator - ZIP64_END.length;
    if (end < 0 || u32(bytes, end) !== ZIP64_END.signature) return null;
    record = ZIP64_END;
    work.scanned += ZIP64_END.length + ZIP64_LOCATOR.length;
  }
  const read = record === END ? u32 : u64;
  const count = record === END ? u16(bytes, end + END.count) : u64(bytes, end + ZIP64_END.count);
  const start = end - read(bytes, end + record.directorySize);
  const prefix = start - read(bytes, end + record.directoryOffset);
  if (start < 0 || prefix < 0) return null;
  return { start, end, count, prefix };
}

// Reads into `entry` the values its header sets to ZIP64_MARK; false when
// the extra field lacks them.
function zip64Values(extra, entry, work) {
  const fields = ["size", "compressedSize", "local"].filter((field) => entry[field] === ZIP64_MARK);
  if (fields.length === 0) return true;
  for (let at = 0; at + 4 <= extra.length; at += 4 + u16(extra, at + 2)) {
    work.scanned += 4;
    if (u16(extra, at) !== ZIP64_EXTRA) continue;
    const length = u16(extra, at + 2);
    if (length < 8 * fields.length || at + 4 + length > extra.length) return false;
    fields.forEach((field, i) => { entry[field] = u64(extra, at + 4 + 8 * i); });
    work.scanned += 8 * fields.length;
    return true;
  }
  return false;
}

// The entries as the central directory holds them, which must be as many as
// the end record counts; null when damaged.
function centralEntries(bytes, place, limits, work) {
  const entries = [];
  for (let at = place.start; at < place.end;) {
    if (entries.length === place.count || at + CENTRAL.length > place.end ||
        u32(bytes, at) !== CENTRAL.signature) return null;
    const nameAt = at + CENTRAL.length;
    const nameLength = u16(bytes, at + CENTRAL.nameLength);
    const extraAt = nameAt + nameLength;
    const extraLength = u16(bytes, at + CENTRAL.extraLength);
    const next = extraAt + extraLength + u16(bytes, at + CENTRAL.commentLength);
    if (next > place.end) return null;
    const flags = u16(bytes, at + CENTRAL.flags);
    const name = bytes.subarray(nameAt, extraAt);
    const entry = {
      ...entryName(name, flags & FLAG_UTF8, limits.nameLength),
      folder: name[name.length - 1] === 0x2f,
      flags,
      method: u16(bytes, at + CENTRAL.method),
      crc: u32(bytes, at + CENTRAL.crc),
      compressedSize: u32(bytes, at + CENTRAL.compressedSize),
      size: u32(bytes, at + CENTRAL.size),
      local: u32(bytes, at + CENTRAL.localOffset),
    };
    work.scanned += CENTRAL.length + Math.min(nameLength, limits.nameLength);
    if (!zip64Values(bytes.subarray(extraAt, extraAt + extraLength), entry, work)) return null;
    entry.local += place.prefix;
    entries.push(entry);
    at = next;
  }
  return entries.length === place.count ? entries : null;
}

// Finds where each entry's packed data starts (left unset when its local
// header is missing: that entry is damaged) and tells whether any two
// entries' bytes, from local header to the end of the packed data, overlap
// or reach into the directory. As for unzip, an entry whose header is
// missing still may not start inside another entry.
function overlapping(bytes, entries, directoryStart, work) {
  const spans = [];
  for (const entry of entries) {
    const at = entry.local;
    if (u32(bytes, at) === LOCAL.signature) {
      work.scanned += LOCAL.length;
      entry.dataAt = at + LOCAL.length + u16(bytes, at + LOCAL.nameLength) + u16(bytes, at + LOCAL.extraLength);
      spans.push({ start: at, end: entry.dataAt + entry.compressedSize });
    } else if (at < directoryStart) {
      spans.push({ start: at, end: at + 1 });
    }
  }
  spans.sort((a, b) => a.start - b.start);
  return spans.some((span, i) => span.end > (spans[i + 1]?.start ?? directoryStart));
}

// Inflates a piece at a time until the declared size is out, so that bytes
// after the stream's end are never looked at. { bytes (null when damaged),
// lastPiece: the length of the last piece given to the inflater }. With
// `start`, only the first `size` bytes are wanted and more is no damage.
function inflate(data, size, work, start = false) {
  const out = new Uint8Array(size);
  let length = 0;
  const inflater = new Inflate((chunk) => {
    work.inflated += chunk.length;
    if (length < size) out.set(chunk.subarray(0, size - length), length);
    length += chunk.length;
  });
  let input = 0;
  let lastPiece = 0;
  let quiet = 0;
  try {
    while (length < size) {
      if (input === data.length || quiet > QUIET_INPUT) return { bytes: null, lastPiece };
      const piece = data.subarray(input, input + (start ? START_PIECE : PIECE));
      input += piece.length;
      lastPiece = piece.length;
      work.scanned += piece.length;
      const before = length;
      inflater.push(piece, input === data.length);
      quiet = length > before ? 0 : quiet + piece.length;
    }
  } catch {
    return { bytes: null, lastPiece };
  }
  return { bytes: length === size || (start && length > size) ? out : null, lastPiece };
}

// A stream of at most PIECE bytes in one call, into a buffer of its size
// and one byte more: the inflater neither grows a buffer nor keeps state,
// and a stream that gives more than its size fills that byte. Its work is
// one piece's, as in inflate().
function inflateOnce(data, size, work) {
  if (size === 0) return { bytes: new Uint8Array(0), lastPiece: 0 };
  work.scanned += data.length;
  let out;
  try {
    out = inflateSync(data, { out: new Uint8Array(size + 1) });
  } catch {
    return { bytes: null, lastPiece: data.length };
  }
  work.inflated += out.length;
  return { bytes: out.length === size ? out.subarray(0, size) : null, lastPiece: data.length };
}

// The first `length` bytes of an entry too large to unpack, enough to tell
// a text or a picture from a ROM; null when they cannot be had.
function startOf(bytes, entry, length, work) {
  if (entry.dataAt === undefined || entry.flags & FLAG_ENCRYPTED) return null;
  const data = bytes.subarray(entry.dataAt, entry.dataAt + entry.compressedSize);
  if (entry.method === DEFLATED) return inflate(data, length, work, true).bytes;
  if (entry.method !== STORED || data.length < length) return null;
  work.scanned += length;
  return data.slice(0, length);
}

// The entry's bytes, null when damaged, and the length of the last piece
// the inflater was given.
function unpack(bytes, entry, work) {
  if (entry.dataAt === undefined) return { bytes: null, lastPiece: 0 };
  const data = bytes.subarray(entry.dataAt, entry.dataAt + entry.compressedSize);
  let unpacked;
  if (entry.method === DEFLATED) {
    unpacked = (data.length <= PIECE ? inflateOnce : inflate)(data, entry.size, work);
  } else {
    work.scanned += Math.min(data.length, entry.size);
    unpacked = { bytes: data.length === entry.size ? data.slice() : null, lastPiece: 0 };
  }
  if (unpacked.bytes && crc32(unpacked.bytes) !== entry.crc) unpacked.bytes = null;
  return unpacked;
}

// Each file entry in the archive's order: { path (inside the archive), name
// (without its folders), then bytes, or declaredSize when it is larger than
// maxEntrySize (with start, its first maxEntrySize + 1 bytes, when they can
// be unpacked), or refusal: { key, params } }; or, for the archive as a
// whole, { refusal }. Either way `work`: { inflated, scanned }, the bytes the
// inflater gave and the bytes of the archive read. Folders and the macOS
// metadata folder are left out. `size` is the file's whole length, when
// `bytes` holds only its start.
// As a generator, so that a caller can pause: it yields after each entry it
// unpacks and returns that result; open() runs it at once.
function* opening(bytes, { maxEntrySize, size = bytes.length, limits = LIMITS }) {
  const work = { inflated: 0, scanned: 0 };
  const refused = (key, params = {}) => ({ refusal: { key, params }, work });
  if (size > limits.fileSize) return refused("reasonZipFileTooLarge", { size, max: limits.fileSize });
  const place = directory(bytes, work);
  if (!place) return refused("reasonZipDamaged");
  if (place.count > limits.entries)
    return refused("reasonZipTooManyEntries", { count: place.count, max: limits.entries });
  const declared = centralEntries(bytes, place, limits, work);
  if (!declared) return refused("reasonZipDamaged");
  const total = declared.reduce((sum, entry) => sum + entry.size, 0);
  if (total > limits.totalSize) return refused("reasonZipTooLarge", { size: total, max: limits.totalSize });
  if (overlapping(bytes, declared, place.start, work)) return refused("reasonZipOverlapping");
  const entries = [];
  let damagedInput = 0;
  for (const entry of declared) {
    if (entry.folder || entry.path.startsWith("__MACOSX/")) continue;
    const name = entry.path.slice(entry.path.search(/[^/\\]*$/));
    const item = { path: entry.path, name };
    const refuse = (key, params = {}) => { item.refusal = { key, params }; };
    if (entry.cut) refuse("reasonNameTooLong", { max: limits.nameLength });
    else if (/\.zip$/i.test(name)) refuse("reasonNestedArchive");
    else if (entry.size > maxEntrySize) {
      item.declaredSize = entry.size;
      const start = startOf(bytes, entry, maxEntrySize + 1, work);
      if (start) item.start = start;
    }
    else if (entry.flags & FLAG_ENCRYPTED) refuse("reasonEncrypted");
    else if (entry.method !== STORED && entry.method !== DEFLATED) refuse("reasonPackedUnknown");
    else {
      const unpacked = unpack(bytes, entry, work);
      if (unpacked.bytes) {
        item.bytes = unpacked.bytes;
      } else {
        refuse("reasonDamagedEntry");
        damagedInput += unpacked.lastPiece;
        if (damagedInput > limits.damagedInput) return refused("reasonZipDamaged");
      }
    }
    entries.push(item);
    // Unpacking is the work that grows with the archive: a caller that must
    // not hold the page for long pauses here.
    yield;
  }
  return { entries, work };
}

function open(bytes, options) {
  const steps = opening(bytes, options);
  for (;;) {
    const { done, value } = steps.next();
    if (done) return value;
  }
}

export { LIMITS, isZip, open, opening, crc32 };
