// The ZIP reader on archives written field by field in the test, so that
// any field can lie: what it recognises as a ZIP; names of every byte value,
// kept as text and bounded; the end record anywhere in its search window,
// after a self-extractor's program, in ZIP64 form; each limit exactly at and
// one past its bound; damaged, encrypted, empty and long entries, each
// refused or read by name while the others stay readable; and the hostile
// constructions (overlapping entries, streams that inflate past what they
// declare, never end, or end early) refused with the work they cost, counted
// in bytes inflated and scanned, held to a bound.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import zlib from "node:zlib";

import { deflateSync } from "fflate";

import { LIMITS, crc32, isZip, open, opening } from "../page/zip_reader.js";

const MAX_ROM_SIZE = 4096;
const MiB = 2 ** 20;
// The largest expansion of DEFLATE: a 258-byte copy in about two bits.
const MAX_EXPANSION = 1032;
// The end record and the longest comment that may follow it.
const END_WINDOW = 22 + 0xffff;

const text = (string) => new TextEncoder().encode(string);
const rom = (length, seed = 1) => Uint8Array.from({ length }, (_, i) => (i * 31 + seed * 7) % 251);

// Little-endian fields and bytes appended to a growing list of pieces.
class Writer {
  constructor() { this.pieces = []; this.length = 0; }
  put(bytes) {
    const piece = bytes instanceof Uint8Array ? bytes : Uint8Array.from(bytes);
    this.pieces.push(piece);
    this.length += piece.length;
    return this;
  }
  field(value, size) {
    return this.put(Array.from({ length: size }, (_, i) => Math.floor(value / 2 ** (8 * i)) & 0xff));
  }
  u8(value) { return this.field(value & 0xff, 1); }
  u16(value) { return this.field(value & 0xffff, 2); }
  u32(value) { return this.field(value, 4); }
  u64(value) { return this.field(value, 8); }
  done() {
    const bytes = new Uint8Array(this.length);
    let at = 0;
    for (const piece of this.pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }
}

// An archive written record by record. Each entry: { name (text or bytes),
// content (what it unpacks to), or data (its packed bytes) with size and
// crc; method (8 by default, 0 stored), flags, localExtra (its local
// header's extra field), descriptor (sizes and checksum after the data, as
// streaming archivers write them, zero in the local header), and the lies: compressedSize,
// local (the offset its central header gives), noLocal (no local header
// written), localSignature, zip64 (sizes and offset in the extra field),
// extra (more extra-field bytes before that) }. Options: prefix (bytes
// before the archive, with offsets counted from the archive's start unless
// offsetsFromFile), count (the end record's), zip64 (end records),
// comment, after (bytes after the end record and its comment).
function archive(entries, options = {}) {
  const prefix = options.prefix ?? new Uint8Array(0);
  const base = options.offsetsFromFile ? prefix.length : 0;
  const out = new Writer().put(prefix);
  const written = entries.map((entry) => {
    const method = entry.method ?? 8;
    const content = entry.content;
    const data = entry.data ?? (method === 8 ? deflateSync(content) : content);
    const name = typeof entry.name === "string" ? text(entry.name) : entry.name;
    const fields = {
      name, method, data, flags: entry.flags ?? 0,
      size: entry.size ?? content.length,
      crc: entry.crc ?? zlib.crc32(content),
      compressedSize: entry.compressedSize ?? data.length,
    };
    fields.local = entry.local ?? out.length - prefix.length + base;
    if (!entry.noLocal) {
      const local = (value) => (entry.descriptor ? 0 : value);
      out.u32(entry.localSignature ?? 0x04034b50).u16(20).u16(fields.flags).u16(method).u32(0)
          .u32(local(fields.crc)).u32(local(fields.compressedSize)).u32(local(fields.size))
          .u16(name.length).u16(entry.localExtra?.length ?? 0).put(name).put(entry.localExtra ?? [])
          .put(data);
      if (entry.descriptor) out.u32(0x08074b50).u32(fields.crc).u32(fields.compressedSize).u32(fields.size);
    }
    return { ...entry, ...fields };
  });
  const directory = out.length;
  for (const entry of written) {
    const extra = new Writer().put(entry.extra ?? []);
    const mark = (value) => (entry.zip64 ? 0xffffffff : value);
    if (entry.zip64) extra.u16(1).u16(24).u64(entry.size).u64(entry.compressedSize).u64(entry.local);
    out.u32(0x02014b50).u16(20).u16(20).u16(entry.flags).u16(entry.method).u32(0).u32(entry.crc)
        .u32(mark(entry.compressedSize)).u32(mark(entry.size)).u16(entry.name.length)
        .u16(extra.length).u16(0).u16(0).u16(0).u32(0).u32(mark(entry.local))
        .put(entry.name).put(extra.done());
  }
  const directorySize = out.length - directory;
  const directoryOffset = directory - prefix.length + base;
  const count = options.count ?? entries.length;
  if (options.zip64) {
    const record = out.length - prefix.length + base;
    out.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(count).u64(count)
        .u64(directorySize).u64(directoryOffset);
    out.u32(0x07064b50).u32(0).u64(record).u32(1);
  }
  const comment = options.comment ?? new Uint8Array(0);
  const big = options.zip64 ? 0xffffffff : 0;
  out.u32(0x06054b50).u16(0).u16(0).u16(options.zip64 ? 0xffff : count)
      .u16(options.zip64 ? 0xffff : count).u32(big || directorySize).u32(big || directoryOffset)
      .u16(comment.length).put(comment).put(options.after ?? []);
  return out.done();
}

// DEFLATE streams written block by block: stored blocks (byte-aligned), and
// a fixed-code block of zeros: one literal, then copies of 258 bytes.
function stored(bytes, final = true) {
  return new Writer().u8(final ? 1 : 0).u16(bytes.length).u16(~bytes.length).put(bytes).done();
}
function joined(parts) {
  const out = new Writer();
  for (const part of parts) out.put(part);
  return out.done();
}
function zeros(copies, final = true) {
  const bytes = new Uint8Array(Math.ceil((3 + 8 + 13 * copies + 7) / 8) + 1);
  let bit = 0;
  const put = (value, count) => {  // the low bits first
    for (let i = 0; i < count; ++i, ++bit) bytes[bit >> 3] |= ((value >> i) & 1) << (bit & 7);
  };
  const code = (value, count) => {  // Huffman codes go in from their top bit
    for (let i = count - 1; i >= 0; --i) put((value >> i) & 1, 1);
  };
  put(final ? 1 : 0, 1);
  put(1, 2);
  code(0b00110000, 8);
  for (let i = 0; i < copies; ++i) {
    code(0b11000101, 8);  // length 258
    code(0, 5);  // distance 1
  }
  code(0, 7);  // end of block
  return bytes.subarray(0, Math.ceil(bit / 8));
}

const opened = (bytes, options = {}) => open(bytes, { maxEntrySize: MAX_ROM_SIZE, ...options });

// Any result: a refusal, or entries each with exactly one of bytes,
// declaredSize and refusal; and the work within its bound.
function checked(bytes, result, options = {}, t = null) {
  t?.diagnostic(`${bytes.length} bytes: inflated ${result.work.inflated}, scanned ${result.work.scanned}`);
  assert.ok(result.work.scanned <= 2 * (options.size ?? bytes.length) + END_WINDOW,
            `scanned ${result.work.scanned} of ${bytes.length}`);
  assert.ok(result.work.inflated <= LIMITS.totalSize + 2 * MAX_EXPANSION * LIMITS.damagedInput,
            `inflated ${result.work.inflated}`);
  if (result.refusal) return result;
  for (const entry of result.entries) {
    const kinds = ["bytes", "declaredSize", "refusal"].filter((key) => key in entry);
    assert.equal(kinds.length, 1, `${entry.path}: ${kinds}`);
  }
  return result;
}

function refusal(bytes, options) {
  return checked(bytes, opened(bytes, options), options).refusal;
}

// Each entry as [path, what it gave]: its bytes, declaredSize or refusal key.
function rows(bytes, options) {
  const result = checked(bytes, opened(bytes, options), options);
  assert.equal(result.refusal, undefined, JSON.stringify(result.refusal));
  return result.entries.map((entry) => [
    entry.path,
    entry.bytes ? Array.from(entry.bytes).join(",") : entry.declaredSize ?? entry.refusal.key,
  ]);
}

const good = rom(300, 2);
const goodRow = ["good.ch8", Array.from(good).join(",")];
const goodEntry = { name: "good.ch8", content: good };

test("the limits", () => {
  assert.deepEqual(LIMITS, {
    entries: 10000, totalSize: 64 * MiB, damagedInput: 64 * 1024, fileSize: 80 * MiB, nameLength: 1024,
  });
});

test("the checksum is CRC-32", () => {
  for (const bytes of [new Uint8Array(0), text("123456789"), rom(5000)])
    assert.equal(crc32(bytes), zlib.crc32(bytes));
});

describe("a ZIP is known by its first bytes or its name", () => {
  const zip = archive([goodEntry]);
  const cases = [
    ["a ZIP not named .zip", "roms.ch8", zip, true],
    ["an empty ZIP, no name", "roms", archive([]), true],
    ["a ZIP named .ZIP", "ROMS.ZIP", zip, true],
    ["a file named .zip that is not one", "roms.zip", text("<html>not found</html>"), true],
    ["a ROM", "pong.ch8", good, false],
    ["a ROM named after a ZIP", "pack.zip.ch8", good, false],
    ["a signature one byte off", "roms", Uint8Array.from([0x50, 0x4b, 0x03, 0x03, 0, 0]), false],
    ["the spanned-archive marker", "roms", Uint8Array.from([0x50, 0x4b, 0x07, 0x08, 0, 0]), false],
    ["three bytes of a signature", "roms", Uint8Array.from([0x50, 0x4b, 0x03]), false],
    ["nothing", "roms", new Uint8Array(0), false],
  ];
  for (const [what, name, bytes, zipped] of cases)
    test(what, () => assert.equal(isZip(name, bytes), zipped));

  test("a ZIP not named .zip opens; a file named .zip that is not one is refused", () => {
    assert.deepEqual(rows(zip), [goodRow]);
    assert.deepEqual(refusal(cases[3][2]), { key: "reasonZipDamaged", params: {} });
  });
});

describe("names are kept as text", () => {
  const every = Uint8Array.from({ length: 256 }, (_, i) => i);
  const nameOf = (bytes, flags) => opened(archive([{ name: bytes, content: good, flags }])).entries[0];

  test("without the UTF-8 flag, code page 437 unless the name is UTF-8", () => {
    const { path, name } = nameOf(every, 0);
    assert.equal(path.length, 256);
    for (let b = 0; b < 0x80; ++b) assert.equal(path.charCodeAt(b), b, `byte ${b}`);
    assert.equal(path[0x7f], "\x7f");
    assert.equal(path[0x80], "Ç");
    assert.equal(path[0xe1], "ß");
    assert.equal(path[0xff], "\u00a0");
    const high = new Set(path.slice(0x80));
    assert.equal(high.size, 128, "each high byte its own character");
    for (const character of high) assert.ok(character.charCodeAt(0) >= 0xa0, character);
    assert.equal(name, path.slice(0x5d), "the name after the last separator");
    assert.equal(nameOf(text("Pokémon/Ä.ch8"), 0).path, "Pokémon/Ä.ch8");
  });

  test("with the UTF-8 flag, UTF-8, each broken sequence a replacement character", () => {
    const { path } = nameOf(every, 0x800);
    assert.equal(path, new TextDecoder("utf-8", { ignoreBOM: true }).decode(every));
    assert.equal(path[0x7f], "\x7f");
    assert.equal(nameOf(text("\ufeffBOM.ch8"), 0x800).path, "\ufeffBOM.ch8");
  });

  test("a name at the length kept is whole; one byte longer, cut and refused", () => {
    const max = LIMITS.nameLength;
    assert.deepEqual(rows(archive([{ name: "a".repeat(max), content: good }])),
                     [["a".repeat(max), Array.from(good).join(",")]]);
    const cutInCharacter = text("b".repeat(max - 1) + "é");
    for (const [bytes, shown] of [[text("a".repeat(max + 1)), "a".repeat(max)],
                                  [cutInCharacter, "b".repeat(max - 1)]]) {
      const [entry, other] = opened(archive([{ name: bytes, content: good }, goodEntry])).entries;
      assert.deepEqual(entry, {
        path: shown + "…", name: shown + "…", refusal: { key: "reasonNameTooLong", params: { max } },
      });
      assert.deepEqual([other.path, Array.from(other.bytes).join(",")], goodRow);
    }
  });

  test("600 names of 64 KiB cost what 600 short ones do", () => {
    const long = (i) => new Uint8Array(0xffff).fill(0x41 + (i % 26)).fill(0x30 + (i % 10), 0, 1);
    const bytes = archive(Array.from({ length: 600 }, (_, i) => ({ name: long(i), content: good })));
    const result = checked(bytes, opened(bytes));
    assert.equal(result.entries.length, 600);
    for (const entry of result.entries) {
      assert.equal(entry.path.length, LIMITS.nameLength + 1);
      assert.equal(entry.refusal.key, "reasonNameTooLong");
    }
    assert.equal(result.work.inflated, 0);
    assert.ok(result.work.scanned <= 600 * (46 + LIMITS.nameLength + 30) + END_WINDOW, result.work.scanned);
  });
});

describe("the end record anywhere in its search window", () => {
  const cases = [
    ["no comment", {}, true],
    ["a comment of 65,535 bytes", { comment: new Uint8Array(0xffff).fill(0x20) }, true],
    ["65,535 bytes after the record", { after: new Uint8Array(0xffff) }, true],
    ["65,536 bytes after the record", { after: new Uint8Array(0x10000) }, false],
    ["a comment of 65,535 bytes and one more", { comment: new Uint8Array(0xffff), after: [0] }, false],
  ];
  for (const [what, options, found] of cases) {
    test(what, () => {
      const bytes = archive([goodEntry], options);
      if (found) assert.deepEqual(rows(bytes), [goodRow]);
      else assert.deepEqual(refusal(bytes), { key: "reasonZipDamaged", params: {} });
    });
  }
  test("no end record at all, or a cut one", () => {
    const bytes = archive([goodEntry]);
    for (const cut of [bytes.subarray(0, bytes.length - 1), new Uint8Array(0), text("PK\x05\x06")])
      assert.deepEqual(refusal(cut), { key: "reasonZipDamaged", params: {} });
  });
});

describe("the central directory as it is", () => {
  test("an end record that counts fewer or more entries than the directory holds", () => {
    for (const count of [1, 3, 0]) {
      const bytes = archive([goodEntry, { name: "b.ch8", content: rom(10) }], { count });
      assert.deepEqual(refusal(bytes), { key: "reasonZipDamaged", params: {} }, `count ${count}`);
    }
    const many = Array.from({ length: 3000 }, (_, i) => ({ name: `${i}.ch8`, content: good, method: 0 }));
    const result = opened(archive(many, { count: 2 }));
    assert.deepEqual(result.refusal, { key: "reasonZipDamaged", params: {} });
    assert.ok(result.work.scanned < 1000, `the directory read no further than the count: ${result.work.scanned}`);
  });

  test("a central header whose signature is changed in any byte, first or last", () => {
    const entries = [goodEntry, { name: "b.ch8", content: rom(10) }];
    const bytes = archive(entries);
    const directory = new DataView(bytes.buffer).getUint32(bytes.length - 22 + 16, true);
    for (const at of [directory, directory + 46 + "good.ch8".length]) {
      for (let k = 0; k < 4; ++k) {
        const changed = bytes.slice();
        changed[at + k] ^= 0x10;
        assert.deepEqual(refusal(changed), { key: "reasonZipDamaged", params: {} }, `byte ${at + k}`);
      }
    }
    assert.equal(rows(bytes).length, 2);
  });

  test("the count of entries on this disk is not the count", () => {
    const bytes = archive([goodEntry]);
    bytes[bytes.length - 22 + 8] = 7;
    assert.deepEqual(rows(bytes), [goodRow]);
  });

  test("a central header that runs past the directory", () => {
    const bytes = archive([goodEntry]);
    bytes[bytes.length - 22 - 46 - "good.ch8".length + 32] = 1;  // its comment's length
    assert.deepEqual(refusal(bytes), { key: "reasonZipDamaged", params: {} });
  });

  test("an empty archive", () => {
    assert.deepEqual(rows(archive([])), []);
  });

  test("bytes before the archive: offsets from the archive's start or from the file's", () => {
    const prefix = Uint8Array.from({ length: 5000 }, (_, i) => (i ? i % 256 : 0x4d));
    for (const offsetsFromFile of [false, true]) {
      for (const zip64 of [false, true]) {
        const entries = [goodEntry, { name: "b.ch8", content: rom(20), zip64 }];
        assert.deepEqual(rows(archive(entries, { prefix, offsetsFromFile, zip64 }))[0], goodRow);
      }
    }
  });

  test("a directory that would start before the file", () => {
    const bytes = archive([goodEntry]);
    const end = bytes.length - 22;
    for (const [field, value] of [[12, 0xffff], [16, 0xffff]]) {  // its size, its offset
      const lying = bytes.slice();
      new DataView(lying.buffer).setUint32(end + field, value, true);
      assert.deepEqual(refusal(lying), { key: "reasonZipDamaged", params: {} }, `field ${field}`);
    }
  });

  test("folders and the macOS metadata folder are left out", () => {
    const bytes = archive([{ name: "roms/", content: new Uint8Array(0), method: 0 },
                           { name: "__MACOSX/._good.ch8", content: rom(5) }, goodEntry]);
    assert.deepEqual(rows(bytes), [goodRow]);
  });
});

describe("ZIP64", () => {
  const big = rom(3000, 5);
  test("sizes and offsets from the extra field and the ZIP64 end records", () => {
    const bytes = archive([goodEntry, { name: "big.ch8", content: big, zip64: true,
                                        extra: [0x55, 0x54, 5, 0, 1, 0, 0, 0, 0] }], { zip64: true });
    assert.deepEqual(rows(bytes), [goodRow, ["big.ch8", Array.from(big).join(",")]]);
    const entryOnly = archive([{ name: "big.ch8", content: big, zip64: true }]);
    assert.deepEqual(rows(entryOnly), [["big.ch8", Array.from(big).join(",")]]);
  });

  test("a marked field with no ZIP64 value, or an end record with no ZIP64 record", () => {
    const noExtra = archive([{ name: "big.ch8", content: big, zip64: true }]);
    const at = noExtra.length - 22 - 28;  // the ZIP64 extra's id
    noExtra[at] = 0x99;
    assert.deepEqual(refusal(noExtra), { key: "reasonZipDamaged", params: {} });
    const short = archive([{ name: "big.ch8", content: big, zip64: true }]);
    short[at + 2] = 16;  // the extra holds two values of the three marked
    assert.deepEqual(refusal(short), { key: "reasonZipDamaged", params: {} });
    const record = archive([goodEntry], { zip64: true }).length - 22 - 20 - 56;
    for (const field of [32, 40, 48]) {  // the high halves of the count, size and offset
      const huge = archive([goodEntry], { zip64: true });
      huge[record + field + 4] = 1;
      assert.ok(["reasonZipDamaged", "reasonZipTooManyEntries"].includes(refusal(huge).key), `field ${field}`);
    }
    const noRecord = archive([goodEntry], { zip64: true });
    noRecord[noRecord.length - 22 - 20 - 56] = 0;
    assert.deepEqual(refusal(noRecord), { key: "reasonZipDamaged", params: {} });
  });

  test("a declared size past 4 GiB", () => {
    const bytes = archive([{ name: "huge.ch8", content: big, size: 5 * 2 ** 32, zip64: true }], { zip64: true });
    assert.deepEqual(refusal(bytes), { key: "reasonZipTooLarge",
                                       params: { size: 5 * 2 ** 32, max: LIMITS.totalSize } });
  });
});

describe("each entry refused or read by name, the others readable", () => {
  const content = rom(4000, 3);
  const packed = deflateSync(content);
  // The checksum of what an entry declaring one byte less would hold.
  const firstCrc = zlib.crc32(content.subarray(0, 3999));
  const cases = [
    ["an empty deflated entry", { content: new Uint8Array(0), data: new Uint8Array(0) }, ""],
    ["an empty stored entry", { content: new Uint8Array(0), method: 0 }, ""],
    ["a stored entry", { content, method: 0 }, content],
    ["a stored entry shorter than declared", { content, method: 0, size: 4001 }, "reasonDamagedEntry"],
    ["a stored entry longer than declared", { content, method: 0, size: 3999, crc: firstCrc },
     "reasonDamagedEntry"],
    ["a wrong local signature", { content, localSignature: 0x04034b51 }, "reasonDamagedEntry"],
    ["a local header past the end", { content, noLocal: true, local: 0x7fffffff }, "reasonDamagedEntry"],
    ["a wrong checksum", { content, crc: zlib.crc32(content) ^ 1 }, "reasonDamagedEntry"],
    ["one bit flipped in the stream", { content, data: packed.map((b, i) => (i === 40 ? b ^ 4 : b)) },
     "reasonDamagedEntry"],
    ["a truncated stream", { content, data: packed.subarray(0, packed.length >> 1) }, "reasonDamagedEntry"],
    ["a stream that inflates past its size", { content, size: 3999, crc: firstCrc }, "reasonDamagedEntry"],
    ["a stream of zeros that inflates past its size",
     { content: new Uint8Array(4000), size: 3999, crc: zlib.crc32(new Uint8Array(3999)) }, "reasonDamagedEntry"],
    ["a local extra field unlike the central one", { content, localExtra: rom(600) }, content],
    ["sizes in a data descriptor", { content, flags: 8, descriptor: true }, content],
    ["a stream that ends before its size", { content, size: 4001 }, "reasonDamagedEntry"],
    ["an invalid block type", { content, data: Uint8Array.from([7, 0, 0, 0]) }, "reasonDamagedEntry"],
    ["bytes after the stream's end", { content, data: joined([packed, rom(5000, 9)]) }, content],
    ["a long valid stream: one stored block per byte",
     { content, data: joined(Array.from(content, (b, i) => stored([b], i === content.length - 1))) },
     content],
    ["64 KiB of empty blocks, then the ROM",
     { content, data: joined([...Array(13000).fill(stored([], false)), stored(content)]) }, content],
    ["an encrypted entry", { content, flags: 1 }, "reasonEncrypted"],
    ["an encrypted entry of an unknown method", { content, flags: 1, method: 99, data: packed },
     "reasonEncrypted"],
    ["an unknown method", { content, method: 14, data: packed }, "reasonPackedUnknown"],
    ["an archive inside", { content: archive([goodEntry]), name: "inner.ZIP" }, "reasonNestedArchive"],
    ["at the largest entry size", { content: rom(MAX_ROM_SIZE) }, rom(MAX_ROM_SIZE)],
    ["one byte past it", { content: rom(MAX_ROM_SIZE + 1) }, MAX_ROM_SIZE + 1],
  ];
  for (const [what, entry, expected] of cases) {
    test(what, () => {
      const name = entry.name ?? "x.ch8";
      const shown = typeof expected === "string" ? expected : expected.join?.(",") ?? expected;
      assert.deepEqual(rows(archive([goodEntry, { ...entry, name }, { ...goodEntry, name: "last.ch8" }])),
                       [goodRow, [name, shown], ["last.ch8", goodRow[1]]]);
    });
  }

  test("an entry too large to unpack gives its first bytes, to tell what it is", (t) => {
    const note = text("A long listing beside its ROM.\r\n".repeat(200));
    const start = (entry) => opened(archive([{ name: "x.c8", ...entry }])).entries[0];
    const expected = Array.from(note.subarray(0, MAX_ROM_SIZE + 1));
    for (const [what, entry, shown] of [
      ["deflated", { content: note }, expected],
      ["stored", { content: note, method: 0 }, expected],
      ["a stream cut before the start is out", { content: note, data: deflateSync(note).subarray(0, 40) }, undefined],
      ["encrypted", { content: note, flags: 1 }, undefined],
      ["of an unknown method", { content: note, method: 14, data: deflateSync(note) }, undefined],
    ]) {
      const item = start(entry);
      assert.equal(item.declaredSize, note.length, what);
      assert.deepEqual(item.start && Array.from(item.start), shown, what);
    }
    // The start costs what it holds, not what the entry declares.
    const big = new Uint8Array(32 * MiB);
    const result = checked(big, opened(archive([{ name: "big.bin", content: big }])), {}, t);
    assert.equal(result.entries[0].start.length, MAX_ROM_SIZE + 1);
    assert.ok(result.work.inflated < MAX_ROM_SIZE + 64 * MAX_EXPANSION, `inflated ${result.work.inflated}`);
  });

  test("opened a step at a time: a step after each entry, then what open() gives", () => {
    // A folder is no entry of the result, and so no step.
    const bytes = archive([goodEntry, { name: "x.ch8", content: new Uint8Array(5000) },
                           { name: "d/", content: new Uint8Array(0) }, { ...goodEntry, name: "last.ch8" }]);
    const steps = opening(bytes, { maxEntrySize: MAX_ROM_SIZE });
    let yielded = 0;
    let step;
    while (!(step = steps.next()).done) ++yielded;
    assert.equal(yielded, 3);
    assert.deepEqual(step.value, opened(bytes));
  });

  test("a refused entry carries no bytes", () => {
    const [, entry] = opened(archive([goodEntry, { ...cases[7][1], name: "x.ch8" }])).entries;
    assert.deepEqual(entry, { path: "x.ch8", name: "x.ch8", refusal: { key: "reasonDamagedEntry", params: {} } });
  });

  test("every byte of a small archive changed, and every cut: never an exception", () => {
    const bytes = archive([goodEntry, { name: "s.ch8", content: rom(40), method: 0, zip64: true }],
                          { zip64: true });
    for (let at = 0; at < bytes.length; ++at) {
      checked(bytes, opened(bytes.subarray(0, at)));
      for (const change of [(b) => b ^ 1, (b) => b ^ 0x80, () => 0, () => 0xff]) {
        const changed = bytes.slice();
        changed[at] = change(changed[at]);
        checked(changed, opened(changed));
      }
    }
  });
});

describe("each limit at and one past its bound", () => {
  const damagedLimit = LIMITS.damagedInput;
  test("entries", () => {
    const entries = (count) => Array.from({ length: count }, (_, i) => ({
      name: `${i}.ch8`, content: Uint8Array.of(i & 0xff), method: 0,
    }));
    assert.equal(rows(archive(entries(LIMITS.entries))).length, LIMITS.entries);
    assert.deepEqual(refusal(archive(entries(LIMITS.entries + 1))),
                     { key: "reasonZipTooManyEntries", params: { count: LIMITS.entries + 1, max: LIMITS.entries } });
    const limits = { ...LIMITS, entries: 2 };
    assert.equal(rows(archive(entries(2)), { limits }).length, 2);
    assert.equal(refusal(archive(entries(3)), { limits }).key, "reasonZipTooManyEntries");
  });

  test("total size", () => {
    const declaring = (size) => archive([
      { name: "a.ch8", content: good, size: LIMITS.totalSize - 2 * MiB },
      { name: "b.ch8", content: good, size },
    ]);
    assert.deepEqual(rows(declaring(2 * MiB)), [["a.ch8", LIMITS.totalSize - 2 * MiB], ["b.ch8", 2 * MiB]]);
    assert.deepEqual(refusal(declaring(2 * MiB + 1)),
                     { key: "reasonZipTooLarge", params: { size: LIMITS.totalSize + 1, max: LIMITS.totalSize } });
  });

  test("damaged input", () => {
    // A stream of an invalid block type fails at once, having been given
    // all of its bytes: these total the damaged-input budget.
    const invalid = (length) => Uint8Array.from({ length }, (_, i) => (i ? 0 : 7));
    const damaged = Array.from({ length: damagedLimit / 4096 }, (_, i) => ({
      name: `d${i}.ch8`, content: good, data: invalid(4096),
    }));
    const atBound = rows(archive([...damaged, goodEntry]));
    assert.equal(atBound.filter(([, row]) => row === "reasonDamagedEntry").length, damaged.length);
    assert.deepEqual(atBound.at(-1), goodRow);
    const past = archive([...damaged, { name: "e.ch8", content: good, data: invalid(1) }, goodEntry]);
    assert.deepEqual(refusal(past), { key: "reasonZipDamaged", params: {} });
    const stored = archive([...damaged, { name: "s.ch8", content: good, method: 0, size: 301 }, goodEntry]);
    assert.equal(rows(stored).length, damaged.length + 2, "a short stored entry inflates nothing");
  });

  test("file size", () => {
    const bytes = archive([goodEntry]);
    const max = LIMITS.fileSize;
    assert.deepEqual(rows(bytes, { size: max }), [goodRow]);
    assert.deepEqual(refusal(bytes, { size: max + 1 }),
                     { key: "reasonZipFileTooLarge", params: { size: max + 1, max } });
    const limits = { ...LIMITS, fileSize: bytes.length };
    assert.deepEqual(rows(bytes, { limits }), [goodRow]);
    assert.deepEqual(refusal(bytes, { limits: { ...limits, fileSize: bytes.length - 1 } }),
                     { key: "reasonZipFileTooLarge", params: { size: bytes.length, max: bytes.length - 1 } });
  });
});

describe("hostile constructions, refused with their work bounded", () => {
  test("1,000 entries sharing one stream", (t) => {
    const shared = { name: "0.ch8", content: rom(4096), data: deflateSync(rom(4096), { level: 0 }) };
    const bytes = archive([shared, ...Array.from({ length: 999 }, (_, i) => ({
      ...shared, name: `${i + 1}.ch8`, noLocal: true, local: 0,
    }))]);
    const result = checked(bytes, opened(bytes), {}, t);
    assert.deepEqual(result.refusal, { key: "reasonZipOverlapping", params: {} });
    assert.equal(result.work.inflated, 0);
    assert.ok(result.work.scanned <= bytes.length + END_WINDOW, `${result.work.scanned}`);
  });

  test("entries whose bytes overlap the next one's, or the directory", () => {
    const a = { name: "a.ch8", content: good, method: 0 };
    const header = 30 + "a.ch8".length;
    const cases = [
      // The first entry's packed bytes hold the second's local header.
      [[{ ...a, compressedSize: good.length + 1 }, { ...a, name: "b.ch8" }], "reasonZipOverlapping"],
      // The last entry's bytes run into the directory.
      [[a, { ...a, name: "b.ch8", compressedSize: good.length + 1 }], "reasonZipOverlapping"],
      // Each entry's local header inside the one before, at every offset.
      [[a, { ...a, name: "b.ch8", noLocal: true, local: header + 10 }], "reasonZipOverlapping"],
      [[a, { ...a, name: "b.ch8", noLocal: true, local: 0 }], "reasonZipOverlapping"],
    ];
    for (const [entries, key] of cases) assert.deepEqual(refusal(archive(entries)), { key, params: {} });
    // Touching is not overlapping.
    assert.deepEqual(rows(archive([a, { ...a, name: "b.ch8" }])).map(([path]) => path), ["a.ch8", "b.ch8"]);
  });

  test("a 512 MiB stream declared small, or declared as it is", (t) => {
    const copies = Math.ceil((512 * MiB - 1) / 258);
    const bomb = zeros(copies);
    const small = archive([{ name: "bomb.ch8", content: good, data: bomb }, goodEntry]);
    const result = checked(small, opened(small), {}, t);
    assert.deepEqual(result.entries.map((entry) => entry.refusal?.key ?? entry.path),
                     ["reasonDamagedEntry", "good.ch8"]);
    assert.ok(result.work.inflated <= MAX_EXPANSION * LIMITS.damagedInput, `${result.work.inflated}`);
    assert.ok(result.work.scanned <= LIMITS.damagedInput + 2 * 1024, `${result.work.scanned}`);
    const declared = archive([{ name: "bomb.ch8", content: good, data: bomb, size: 1 + 258 * copies }]);
    const refused = checked(declared, opened(declared), {}, t);
    assert.equal(refused.refusal.key, "reasonZipTooLarge");
    assert.equal(refused.work.inflated, 0);
  });

  test("many small bombs: the archive refused once their streams pass the damaged-input budget", (t) => {
    const bomb = zeros(8000);
    const bytes = archive(Array.from({ length: 1000 }, (_, i) => ({ name: `${i}.ch8`, content: good, data: bomb })));
    const result = checked(bytes, opened(bytes), {}, t);
    assert.deepEqual(result.refusal, { key: "reasonZipDamaged", params: {} });
    assert.ok(result.work.inflated <= 2 * MAX_EXPANSION * LIMITS.damagedInput, `${result.work.inflated}`);
  });

  test("small bombs of one piece each, inflated in one call: refused as soon", (t) => {
    const bomb = zeros(5000);  // 8,125 bytes that inflate to 1.29 MB
    assert.ok(bomb.length <= 8 * 1024);
    const count = Math.floor(LIMITS.damagedInput / bomb.length);
    const bytes = (n) => archive([...Array.from({ length: n }, (_, i) => ({ name: `${i}.ch8`, content: good, data: bomb })),
                                  goodEntry]);
    const within = checked(bytes(count), opened(bytes(count)), {}, t);
    assert.deepEqual(within.entries.map((entry) => entry.refusal?.key ?? entry.path),
                     [...Array(count).fill("reasonDamagedEntry"), "good.ch8"]);
    assert.deepEqual(refusal(bytes(count + 1)), { key: "reasonZipDamaged", params: {} });
  });

  test("never-ending streams: one that gives forever, one that gives nothing", (t) => {
    const giving = zeros(100000, false);
    const empty = joined(Array(200000).fill(stored([], false)));
    for (const data of [giving, empty]) {
      const bytes = archive([{ name: "x.ch8", content: good, data }, goodEntry]);
      const result = checked(bytes, opened(bytes), {}, t);
      assert.deepEqual(rows(bytes), [["x.ch8", "reasonDamagedEntry"], goodRow]);
      assert.ok(result.work.scanned <= 128 * 1024, `${result.work.scanned}`);
      assert.ok(result.work.inflated <= MAX_EXPANSION * 16 * 1024, `${result.work.inflated}`);
    }
  });

  test("a stream ended early with a mebibyte after it", (t) => {
    const data = joined([stored(good.subarray(0, 100)), new Uint8Array(MiB)]);
    const bytes = archive([{ name: "x.ch8", content: good, data }, goodEntry]);
    const result = checked(bytes, opened(bytes), {}, t);
    assert.deepEqual(rows(bytes), [["x.ch8", "reasonDamagedEntry"], goodRow]);
    assert.ok(result.work.scanned <= 128 * 1024, `${result.work.scanned}`);
  });

  test("a mebibyte after the stream's end, inside its declared length: never read", (t) => {
    const data = joined([deflateSync(good), new Uint8Array(MiB)]);
    const bytes = archive([{ ...goodEntry, data }]);
    const result = checked(bytes, opened(bytes), {}, t);
    assert.deepEqual(rows(bytes), [goodRow]);
    assert.ok(result.work.scanned <= 64 * 1024, `${result.work.scanned}`);
    assert.equal(result.work.inflated, good.length);
  });

  test("an honest archive: each byte inflated once, the stream read once", () => {
    const entries = Array.from({ length: 50 }, (_, i) => ({ name: `${i}.ch8`, content: rom(4096, i) }));
    const bytes = archive(entries);
    const result = checked(bytes, opened(bytes));
    assert.equal(result.work.inflated, 50 * 4096);
    // The end record, each central header and name, each local header, each stream.
    const each = (entry) => 46 + entry.name.length + 30 + deflateSync(entry.content).length;
    assert.equal(result.work.scanned, 22 + entries.reduce((sum, entry) => sum + each(entry), 0));
  });
});
