// The page's converter for a whole collection, without the page itself: the
// chosen or dropped files become one row per ROM (a ZIP gives a row per
// entry), each row converts with the WebAssembly module as the command line
// would, under its own variable name, with its warnings; the rows that the
// calculator would store under one name are found; and the group file is
// made from the rows in their order. Needs zip_reader.js and warnings.js.
"use strict";

const velmoraBatch = (function () {
  // The files ({ name, bytes, size } or { name, readError }) as rows' sources:
  // { name (the file name the command line would be given), archive and path
  // when it comes from a ZIP, then bytes, declaredSize (a ZIP entry too large
  // to unpack), readError, refusal (a ZIP entry not unpacked) or
  // archiveRefusal (a ZIP not opened) }, and kind (what a file too long for a
  // ROM looks like, when its first bytes say so).
  // A file's `size` is its whole length, when `bytes` holds only its start.
  function sources(files, maxRomSize) {
    const all = [];
    for (const file of files) {
      const size = file.size ?? file.bytes?.length;
      if (file.readError) {
        all.push(file);
        continue;
      }
      if (!velmoraZip.isZip(file.name, file.bytes)) {
        if (size <= maxRomSize) all.push(file);
        else {
          const kind = velmoraWarnings.kindOf(file.bytes);
          all.push({ name: file.name, declaredSize: size, ...(kind && { kind }) });
        }
        continue;
      }
      const max = velmoraZip.LIMITS.fileSize;
      if (size > max) {
        all.push({ name: file.name, archiveRefusal: { key: "zipFileTooLarge", params: { size, max } } });
        continue;
      }
      const opened = velmoraZip.open(file.bytes, { maxEntrySize: maxRomSize });
      if (opened.refusal) {
        all.push({ name: file.name, archiveRefusal: opened.refusal });
        continue;
      }
      for (const entry of opened.entries) all.push({ ...entry, archive: file.name });
    }
    return all;
  }

  // A ROM named just ".ch8" gives ".89y", which browsers save as "89y".
  function downloadName(outputName) {
    return /^\.[^.]*$/.test(outputName) ? "untitled" + outputName : outputName;
  }

  // One row: its source, its variable name (null: from the file name, as
  // without --var-name) and what converting it gave, with its warnings.
  function convertRow(converter, source, settings, varName = null) {
    const row = { source, varName, warnings: [] };
    if (source.declaredSize !== undefined) {
      row.result = { error: "Kind(InvalidData)", romSize: source.declaredSize };
      return row;
    }
    if (source.bytes === undefined) return row;
    row.result = converter.convert({
      calc: settings.calc, fileName: source.name, folder: settings.folder, varName, rom: source.bytes,
    });
    if (row.result.error) return row;
    row.downloadName = downloadName(row.result.outputName);
    if (row.downloadName !== row.result.outputName) {
      const params = { name: row.result.outputName, file: row.downloadName };
      row.warnings.push({ key: "warnUntitled", params });
    }
    row.warnings.push(...velmoraWarnings.nameWarnings(row.result.variable, "variable"),
                      ...velmoraWarnings.contentWarnings(source.bytes));
    return row;
  }

  function converted(row) {
    return row.result !== undefined && !row.result.error;
  }

  // For each row, the other rows stored under the same folder\variable.
  function clashes(rows) {
    return velmoraWarnings.clashes(rows.map((row) => (converted(row) ? row.result : null)));
  }

  // The group file of the converted rows, in their order: { outputName,
  // bytes } or { error }.
  function groupFile(converter, rows, settings) {
    return converter.group({
      calc: settings.calc,
      folder: settings.folder,
      roms: rows.filter(converted).map((row) => ({
        fileName: row.source.name, varName: row.varName, rom: row.source.bytes,
      })),
    });
  }

  // Everything the page shows for a batch of files, at once.
  function convertAll(converter, files, settings) {
    const rows = sources(files, converter.maxRomSize)
        .map((source) => convertRow(converter, source, settings));
    const clashing = clashes(rows);
    const group = clashing.some((others) => others.length > 0) || !rows.some(converted)
        ? null : groupFile(converter, rows, settings);
    return { rows, clashing, group };
  }

  return { sources, downloadName, convertRow, converted, clashes, groupFile, convertAll };
})();
