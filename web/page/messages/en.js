// The page's texts in English, the language the page falls back to. Each key
// is one text; {name} is where a parameter goes, and a text that depends on a
// count has one form per plural category of the language (here "one" and
// "other"). Every other language's table has the same keys and parameters.
"use strict";

velmoraLanguages.en = {
  name: "English",
  messages: {
    documentTitle: "velmora: CHIP-8 games for the TI-89, TI-92 Plus and Voyage 200",
    languageLabel: "Language",
    intro: "Turns CHIP-8 games (ROMs of at most 4096 bytes) into files that link software " +
        "sends to a TI-89, TI-92 Plus or Voyage 200. The conversion runs in this page; no " +
        "file leaves your computer.",
    romsLabel: "CHIP-8 ROMs",
    romsHint: "Choose one or several ROMs or ZIP packs of ROMs, or drop them onto this page.",
    calcLabel: "Calculator",
    folderLabel: "Folder on the calculator",
    folderHint: "At most 8 bytes are kept.",
    varNameLabel: "Variable name",
    resultsTitle: "Results",
    saveAll: "Save all as a ZIP",
    footer: "velmora {version}. To send a file, use TiLP or TI Connect; start the game with a " +
        "CHIP-8 interpreter on the calculator.",

    statusLoading: "Loading the converter…",
    statusStartFailed: "The converter could not start: {error}",
    statusNoRom: "No ROM chosen yet.",
    statusReading: { one: "Reading {count} file…", other: "Reading {count} files…" },
    // The summary of a batch: {converted} is summaryConverted, {refused}
    // summaryRefused.
    summary: "{converted}.",
    summaryWithRefused: "{converted}, {refused}.",
    summaryConverted: { one: "{count} file converted", other: "{count} files converted" },
    summaryRefused: { one: "{count} not converted", other: "{count} not converted" },

    // {file} is the download link, {variable} the folder and name the
    // calculator stores, {romSize} and {compressedSize} are byteCount.
    converted: "{file} — variable {variable}, from {rom}: {romSize}, compressed to " +
        "{compressedSize}.",
    byteCount: { one: "{count} byte", other: "{count} bytes" },
    // {reason} is one of the reason* texts.
    refused: "{rom} was not converted: {reason}",
    reasonUnreadable: "it could not be read ({error}).",
    // {size} and {max} are byteCount.
    reasonTooLong: "it is {size} long, and a CHIP-8 ROM holds at most {max}.",

    // The file chooser's own text.
    romsNoneChosen: "No file chosen",
    romsChosen: { one: "{count} file chosen", other: "{count} files chosen" },
    romsDropped: { one: "{count} file dropped", other: "{count} files dropped" },
    saveGroup: "Save all as one group file",
    groupBlocked: "Two or more ROMs would have the same name on the calculator (see their " +
        "warnings): give each a name of its own to save one group file.",
    summaryWarnings: {
      one: "{count} warning, shown on its row.",
      other: "{count} warnings, shown on their rows.",
    },
    // Where a ROM from a ZIP came from: its path inside the archive.
    fromArchive: "{path} in {archive}",
    // {reason} is one of the reasonZip* texts.
    archiveRefused: "{archive} was not opened: {reason}",
    reasonZipDamaged: "it is not a ZIP archive, or it is damaged.",
    reasonZipTooManyEntries: "it holds {count} entries, and the page opens archives of at most " +
        "{max} entries.",
    // {size} and {max} are mebibyteCount.
    reasonZipTooLarge: "its files would take {size} once unpacked, and the page unpacks at " +
        "most {max}.",
    // {size} and {max} are mebibyteCount.
    reasonZipFileTooLarge: "the file itself is {size}, more than any archive the page " +
        "opens ({max}).",
    mebibyteCount: { one: "{count} MiB", other: "{count} MiB" },
    reasonZipOverlapping: "some of its entries share their bytes, as in an archive made to " +
        "unpack to far more than it holds.",
    reasonNestedArchive: "it is an archive inside an archive, which the page does not open: " +
        "unpack it, then choose it.",
    reasonEncrypted: "it is encrypted, and the page cannot unpack it.",
    reasonPackedUnknown: "it is packed with a method the page cannot unpack.",
    reasonDamagedEntry: "it is damaged in the archive.",
    reasonNameTooLong: "its name is longer than {max} bytes, the most the page keeps of a name.",

    // Warnings on a row; the file is still offered. {variable} is the folder
    // and name the calculator stores, {others} the other rows' ROMs as a list.
    warnClash: {
      one: "On the calculator this is {variable}, as is {others}: the one sent last replaces " +
          "the other. Give each a name of its own.",
      other: "On the calculator this is {variable}, as are {others}: the one sent last " +
          "replaces the others. Give each a name of its own.",
    },
    warnNameEmpty: "The variable name is empty, and the calculator cannot use it: type a name " +
        "of 1 to 8 letters, digits or _.",
    warnFolderEmpty: "The folder name is empty, and the calculator cannot use it: type a name " +
        "of 1 to 8 letters, digits or _.",
    warnNameDigitFirst: "“{name}” begins with a digit, so the calculator cannot type it: begin " +
        "it with a letter.",
    warnNameCharacters: "“{name}” holds {characters}, which the calculator cannot type in a " +
        "name: use only letters, digits and _.",
    // A character or a name as the text quotes it.
    quoted: "“{text}”",
    warnEmptyRom: "The file is empty: it converts to a variable that holds nothing.",
    // {kind} is one of the kind* texts.
    warnNotRom: "The file looks like {kind}, not a CHIP-8 program.",
    kindPng: "a PNG picture",
    kindJpeg: "a JPEG picture",
    kindGif: "a GIF picture",
    kindPdf: "a PDF document",
    kindGzip: "a gzip archive, which the page does not open",
    warnUntitled: "Its file name would be just “{name}”, which browsers save without the dot, " +
        "so it is offered as {file}.",
  },
};
