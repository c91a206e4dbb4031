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
    romsHint: "Choose one or several files, or drop them onto this page.",
    calcLabel: "Calculator",
    folderLabel: "Folder on the calculator",
    folderHint: "At most 8 bytes are kept.",
    varNameLabel: "Variable name",
    varNameHint: "For a single ROM; when empty, the file name without .ch8 or .rom. At most " +
        "8 bytes are kept.",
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
  },
};
