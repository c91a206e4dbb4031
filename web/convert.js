// Appended to the WebAssembly module: Module.convert(request), the one call
// the page and the tests use, over the module's C functions.
//   request: { calc: "ti89" | "ti92p" | "v200", fileName, folder, varName
//              (undefined or null: taken from fileName, as without --var-name),
//              rom: Uint8Array }
//   result on success: { outputName, folder, variable (the name fields' bytes
//              as the calculator stores them), romSize, compressedSize, bytes }
//   result when refused: { error (as the command line's failure line shows it,
//              "Kind(InvalidData)"), outputName, romSize }.
// Like the command line, the module is given at most one byte more than a ROM
// may hold: that is enough to refuse a larger one, however large.
Object.defineProperty(Module, "maxRomSize", { get: () => _velmora_max_rom_size() });

Module["convert"] = function (request) {
  const maxRomSize = _velmora_max_rom_size();
  const rom = request.rom.subarray(0, maxRomSize + 1);
  const owned = [];
  function text(value) {
    if (value === undefined || value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const at = _malloc(size);
    owned.push(at);
    stringToUTF8(value, at, size);
    return at;
  }
  function fieldText(at) {
    const field = HEAPU8.slice(at, at + 8);
    const end = field.indexOf(0);
    return end < 0 ? field : field.subarray(0, end);
  }

  const romAt = _malloc(Math.max(rom.length, 1));
  owned.push(romAt);
  HEAPU8.set(rom, romAt);
  const outcome = _velmora_convert(text(request.calc), text(request.fileName),
                                   text(request.folder), text(request.varName), romAt,
                                   rom.length);
  owned.forEach((at) => _free(at));
  try {
    const error = UTF8ToString(_velmora_error(outcome));
    const outputName = UTF8ToString(_velmora_output_name(outcome));
    if (error) return { error, outputName, romSize: request.rom.length };
    const bytesAt = _velmora_bytes(outcome);
    return {
      outputName,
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
