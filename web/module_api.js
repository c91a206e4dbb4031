// The WebAssembly module's JavaScript interface, appended to the module:
// Module.convert(request) and Module.group(request), the calls the page and
// the tests use, and the facts the page shows from the core's calculator
// table, over the module's C functions.
//   Module.calculators: [{ value ("ti89", as --calc takes it), name
//              ("TI-89 / TI-89 Titanium"), extension (".89y"), groupExtension
//              (".89g") }], in the table's order.
//   Module.defaultFolder: "main", the folder without --folder.
//   Module.maxRomSize: 4096, the most bytes a ROM may hold.
//   Module.readLimit: 4097, how much of an input decides it: convert() and
//              firstScreen() take no more, and it is enough to refuse a
//              larger ROM, however large.
//   Module.tooLongError: the error convert() gives a ROM larger than
//              maxRomSize, "Kind(InvalidData)", for one refused by its size
//              alone.
//   Module.variableRam: the bytes of RAM a calculator gives variables; a
//              larger group cannot be sent to it at once.
//   Module.maxGroupSize: the largest group file the core writes (the
//              largest file link software reads); group() refuses a larger one.
//   Module.groupSize(files, singleFilesSize): the size of the group that
//              group() makes of `files` ROMs whose single files (convert()'s
//              bytes) add up to singleFilesSize bytes, without making it.
//   convert request: { calc: "ti89" | "ti92p" | "v200", fileName, folder, varName
//              (undefined or null: taken from fileName, as without --var-name),
//              rom: Uint8Array }; the names reach the core as the Windows
//              build's command line does, an unpaired surrogate as its own
//              three bytes.
//   result on success: { outputName, variableName (before it is cut to 8
//              bytes), folder, variable (the name fields' bytes as the
//              calculator stores them), romSize, compressedSize, bytes }
//   result when refused: { error (as the command line's failure line shows it,
//              "Kind(InvalidData)"), outputName, romSize }.
//   group request: { calc, folder, roms: [{ fileName, varName, rom }] }, each
//              ROM converted as by convert(); one that convert() refuses is
//              left out.
//   group result: { outputName ("velmora.89g"), bytes }, or { error,
//              outputName } when no ROM is left, they are too many or the
//              file would be larger than maxGroupSize, or anything else failed:
//              group() never throws.
//   Module.firstScreen(rom: Uint8Array, quirks): the screen a ROM shows first,
//              for its picture, run with `quirks` (knownGame()'s, an object of
//              the quirks' names as true or false), or when it is null or
//              undefined with a guessed profile: { width, height (64x32, or
//              128x64 in SUPER-CHIP's high resolution), pixels (Uint8Array of
//              width * height, row by row, 1 lit and 0 dark), facts: {
//              superChip, xoChip, unknownInstructionAt (the address, or null),
//              outsideMemory }, stop: "waitsForKey" | "programEnded" |
//              "budgetSpent" | "unknownInstruction" | "outsideMemory",
//              guessedPlatform (the platform id whose profile the guess chose,
//              or null when quirks were given) }. It never throws: when the run
//              fails (no bytes given, the module out of memory) it is
//              NO_PICTURE, 0x0 with no pixels and stop "failed".
//   Module.knownGame(sha1): what the public CHIP-8 database knows of the ROM
//              of that SHA-1 (sha1()'s 40 digits), or null: { title, authors
//              (a list, maybe empty), year ("1991", "19xx", or null),
//              platforms (the database's ids, "superchip", "xochip", …, the
//              preferred first), keys ({ up, down, left, right, a, b,
//              player2Up, player2Down: the CHIP-8 key, 0 to 15, of those the
//              ROM uses }), quirks (the first platform's, as firstScreen()
//              takes them: { shift, memoryIncrementByX, memoryLeaveIUnchanged,
//              wrap, jump, vblank, logic })}. It never throws.
//   Module.quirkNames: the quirks' names in the database's words, in order.
//   Module.profiles: [{ platform, quirks }], the interpreter's profile of each
//              of the database's platforms.
//   Module.knownRomCount: how many ROMs the database's table holds.
//   Module.sha1(bytes: Uint8Array): the SHA-1 of all the bytes as 40 lowercase
//              hexadecimal digits, the key the CHIP-8 database knows a
//              program by.
// Like the command line, the module is given at most one byte more than a ROM
// may hold: that is enough to refuse a larger one, however large.
Object.defineProperty(Module, "maxRomSize", { get: () => _velmora_max_rom_size() });
Object.defineProperty(Module, "readLimit", { get: () => _velmora_read_limit() });
Object.defineProperty(Module, "tooLongError", { get: () => UTF8ToString(_velmora_too_long_error()) });
Object.defineProperty(Module, "calculators", {
  get: () =>
    Array.from({ length: _velmora_calculator_count() }, (_, row) => ({
      value: UTF8ToString(_velmora_calculator_value(row)),
      name: UTF8ToString(_velmora_calculator_name(row)),
      extension: UTF8ToString(_velmora_calculator_extension(row)),
      groupExtension: UTF8ToString(_velmora_calculator_group_extension(row)),
    })),
});
Object.defineProperty(Module, "defaultFolder", {
  get: () => UTF8ToString(_velmora_default_folder()),
});
Object.defineProperty(Module, "variableRam", { get: () => _velmora_variable_ram() });
Object.defineProperty(Module, "maxGroupSize", { get: () => _velmora_max_group_size() });
Module["groupSize"] = (files, singleFilesSize) => _velmora_group_size(files, singleFilesSize);

// Copies of texts and bytes on the module's heap, freed together.
function HeapCopies() {
  this.owned = [];
}
HeapCopies.prototype.text = function (value) {
  if (value === undefined || value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const at = _malloc(size);
  this.owned.push(at);
  stringToUTF8(value, at, size);
  return at;
};
// A name as its UTF-16 units and a zero unit, unpaired surrogates and all:
// the core turns it into UTF-8 as the Windows build turns its command line.
HeapCopies.prototype.name = function (value) {
  if (value === undefined || value === null) return 0;
  const at = _malloc(2 * (value.length + 1));
  this.owned.push(at);
  const units = HEAPU16.subarray(at >> 1, (at >> 1) + value.length + 1);
  for (let i = 0; i < value.length; ++i) units[i] = value.charCodeAt(i);
  units[value.length] = 0;
  return at;
};
HeapCopies.prototype.rom = function (bytes) {
  const rom = bytes.subarray(0, _velmora_read_limit());
  const at = _malloc(Math.max(rom.length, 1));
  this.owned.push(at);
  HEAPU8.set(rom, at);
  return [at, rom.length];
};
HeapCopies.prototype.free = function () {
  this.owned.forEach((at) => _free(at));
  this.owned = [];
};

// A name the module gives back, as it is: emscripten's UTF8ToString decodes a
// long text with a TextDecoder that drops a byte-order mark at its start, and
// a file's name may begin with one.
const nameDecoder = new TextDecoder("utf-8", { ignoreBOM: true });
function nameAt(at) {
  let end = at;
  while (HEAPU8[end]) ++end;
  return nameDecoder.decode(HEAPU8.subarray(at, end));
}

Module["convert"] = function (request) {
  function fieldText(at) {
    const field = HEAPU8.slice(at, at + 8);
    const end = field.indexOf(0);
    return end < 0 ? field : field.subarray(0, end);
  }

  const copies = new HeapCopies();
  const [romAt, romSize] = copies.rom(request.rom);
  const outcome = _velmora_convert(copies.text(request.calc), copies.name(request.fileName),
                                   copies.name(request.folder), copies.name(request.varName),
                                   romAt, romSize);
  copies.free();
  try {
    const error = UTF8ToString(_velmora_error(outcome));
    const outputName = nameAt(_velmora_output_name(outcome));
    if (error) return { error, outputName, romSize: request.rom.length };
    const bytesAt = _velmora_bytes(outcome);
    return {
      outputName,
      variableName: nameAt(_velmora_variable_name(outcome)),
      folder: fieldText(_velmora_folder_field(outcome)),
      variable: fieldText(_velmora_variable_field(outcome)),
      romSize: request.rom.length,
      compressedSize: _velmora_compressed_size(outcome),
      bytes: HEAPU8.slice(bytesAt, bytesAt + _velmora_bytes_size(outcome)),
    };
  } finally {
    _velmora_free(outcome);
  }
};

// Whatever fails on the way (the module out of memory, a request of the
// wrong shape) comes back as the result's error: the page says it in words.
Module["group"] = function (request) {
  const copies = new HeapCopies();
  let group = 0;
  let outputName;
  try {
    group = _velmora_group_new(copies.text(request.calc));
    copies.free();
    if (!group) return { error: "unknown calculator" };
    outputName = UTF8ToString(_velmora_group_output_name(group));
    for (const rom of request.roms) {
      const [romAt, romSize] = copies.rom(rom.rom);
      _velmora_group_add(group, copies.name(rom.fileName), copies.name(request.folder),
                         copies.name(rom.varName), romAt, romSize);
      copies.free();
    }
    _velmora_group_finish(group);
    const error = UTF8ToString(_velmora_group_error(group));
    if (error) return { error, outputName };
    const bytesAt = _velmora_group_bytes(group);
    return { outputName, bytes: HEAPU8.slice(bytesAt, bytesAt + _velmora_group_bytes_size(group)) };
  } catch (error) {
    return { error: String(error), outputName };
  } finally {
    try {
      copies.free();
      if (group) _velmora_group_free(group);
    } catch {
      // An aborted module frees nothing more; the error above says why.
    }
  }
};

// The whole file is hashed, however large, so that two files are the same
// ROM only when every byte is.
Module["sha1"] = function (bytes) {
  const at = _malloc(Math.max(bytes.length, 1) + 41);
  try {
    HEAPU8.set(bytes, at);
    const hexAt = at + Math.max(bytes.length, 1);
    _velmora_sha1(at, bytes.length, hexAt);
    return UTF8ToString(hexAt, 40);
  } finally {
    _free(at);
  }
};

Object.defineProperty(Module, "quirkNames", {
  get: () => Array.from({ length: _velmora_quirk_count() },
                        (_, k) => UTF8ToString(_velmora_quirk_name(k))),
});
Object.defineProperty(Module, "knownRomCount", { get: () => _velmora_known_rom_count() });

// Quirks as the module passes them, one bit a name, and back.
function quirkBits(quirks) {
  return Module.quirkNames.reduce((bits, name, k) => (quirks[name] ? bits | (1 << k) : bits), 0);
}
function quirksOfBits(bits) {
  return Object.fromEntries(Module.quirkNames.map((name, k) => [name, Boolean(bits & (1 << k))]));
}

Object.defineProperty(Module, "profiles", {
  get: () => Array.from({ length: _velmora_profile_count() }, (_, row) => ({
    platform: UTF8ToString(_velmora_profile_platform(row)),
    quirks: quirksOfBits(_velmora_profile_quirks(row)),
  })),
});

Module["knownGame"] = function (sha1) {
  if (typeof sha1 !== "string" || !/^[0-9a-f]{40}$/.test(sha1)) return null;
  const copies = new HeapCopies();
  let text = 0;
  try {
    text = _velmora_known_game(copies.text(sha1));
    return text ? JSON.parse(UTF8ToString(_velmora_text(text))) : null;
  } catch {
    return null;
  } finally {
    try {
      copies.free();
      if (text) _velmora_text_free(text);
    } catch {
      // An aborted module frees nothing more.
    }
  }
};

// What firstScreen() gives when it could not run the ROM: a picture of
// nothing, which the page shows as none.
const NO_PICTURE = Object.freeze({
  width: 0, height: 0, pixels: new Uint8Array(0),
  facts: Object.freeze({ superChip: false, xoChip: false, unknownInstructionAt: null,
                         outsideMemory: false }),
  stop: "failed",
  guessedPlatform: null,
});

// The ROM reaches the interpreter as it reaches a conversion, cut one byte past
// the largest ROM: memory ends at 0xFFF, so what lies beyond is never loaded.
function firstScreen(rom, quirks) {
  const copies = new HeapCopies();
  let screen = 0;
  try {
    const [romAt, romSize] = copies.rom(rom);
    const bits = quirks === null || quirks === undefined ? -1 : quirkBits(quirks);
    screen = _velmora_first_screen(romAt, romSize, bits);
    const width = _velmora_first_screen_width(screen);
    const height = _velmora_first_screen_height(screen);
    const pixelsAt = _velmora_first_screen_pixels(screen);
    const unknownAt = _velmora_first_screen_unknown_instruction_at(screen);
    return {
      width,
      height,
      pixels: HEAPU8.slice(pixelsAt, pixelsAt + width * height),
      facts: {
        superChip: Boolean(_velmora_first_screen_super_chip(screen)),
        xoChip: Boolean(_velmora_first_screen_xo_chip(screen)),
        unknownInstructionAt: unknownAt < 0 ? null : unknownAt,
        outsideMemory: Boolean(_velmora_first_screen_outside_memory(screen)),
      },
      // The interpreter's "waits_for_key" is the page's "waitsForKey".
      stop: UTF8ToString(_velmora_first_screen_stop(screen)).replace(/_(.)/g, (_, c) => c.toUpperCase()),
      guessedPlatform: UTF8ToString(_velmora_first_screen_guessed_platform(screen)) || null,
    };
  } finally {
    copies.free();
    if (screen) _velmora_first_screen_free(screen);
  }
}

// Whatever goes wrong, freeing included (a module that has aborted throws
// at every call), the page gets a result it can show.
Module["firstScreen"] = function (rom, quirks) {
  try {
    return firstScreen(rom, quirks);
  } catch {
    return NO_PICTURE;
  }
};
