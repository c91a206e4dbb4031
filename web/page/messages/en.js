// The page's texts in English, the language the page falls back to. Each key
// is one text; {name} is where a parameter goes, and a text that depends on a
// count has one form per plural category of the language (here "one" and
// "other"). Every other language's table has the same keys and parameters.
export default {
  name: "English",
  messages: {
    documentTitle: "velmora: CHIP-8 games for the TI-89, TI-92 Plus and Voyage 200",
    languageLabel: "Language",
    intro: "This page turns CHIP-8 games (ROMs of at most 4096\u00a0bytes) into files to send " +
        "to a TI-89, TI-92 Plus or Voyage\u00a0200. It converts them in your browser; no file " +
        "leaves your computer.",
    romsLabel: "CHIP-8 ROMs",
    romsHint: "Choose one or more ROMs or ZIP archives of ROMs, or drop them onto this page.",
    calcLabel: "Calculator",
    folderLabel: "Folder on the calculator",
    folderHint: "At most 8\u00a0bytes are kept.",
    varNameLabel: "Variable name",
    resultsTitle: "Results",
    saveAll: "Save all in one ZIP archive",
    footer: "velmora {version}. To send a file to the calculator, use TiLP or TI Connect; start " +
        "the game with a CHIP-8 interpreter on the calculator.",

    statusLoading: "Loading the converter…",
    statusStartFailed: "The converter could not start (the browser says: {error}).",
    statusNoRom: "No ROM chosen yet.",
    statusReading: { one: "Reading {count}\u00a0file…", other: "Reading {count}\u00a0files…" },
    // {file} is the download link, {variable} the folder and name the
    // calculator stores, {romSize} and {compressedSize} are byteCount.
    converted: "{file} — variable {variable}, from {rom}: {romSize}, compressed to " +
        "{compressedSize}.",
    byteCount: { one: "{count}\u00a0byte", other: "{count}\u00a0bytes" },
    // {reason} is one of the reason* texts.
    refused: "{rom} was not converted: {reason}",
    reasonUnreadable: "it could not be read (the browser says: {error}).",
    // {size} and {max} are byteCount.
    reasonTooLong: "it is {size} long, and a CHIP-8 ROM holds at most {max}.",
    // The file chooser's own text.
    romsNoneChosen: "No file chosen",
    romsChosen: { one: "{count}\u00a0file chosen", other: "{count}\u00a0files chosen" },
    romsDropped: { one: "{count}\u00a0file dropped", other: "{count}\u00a0files dropped" },
    saveGroup: "Save all as one group file",
    groupBlocked: "Two or more ticked ROMs would have the same name on the calculator: make " +
        "all names usable, rename them or untick one to save one group file.",
    // {size} is kilobyteCount.
    groupSize: {
      one: "The group file holds {count}\u00a0ROM in {size}.",
      other: "The group file holds {count}\u00a0ROMs in {size}.",
    },
    // {size} and {ram} are kilobyteCount; the parts' links follow.
    groupTooLarge: {
      one: "At {size}, the group file will not fit at once in the {ram} of RAM a calculator " +
          "gives variables. Save it in {count}\u00a0part instead, which fits:",
      other: "At {size}, the group file will not fit at once in the {ram} of RAM a calculator " +
          "gives variables. Save it in these {count}\u00a0parts instead, each of which fits, and " +
          "send them one after the other:",
    },
    // {max} is mebibyteCount; said before groupTooLarge, whose colon
    // introduces the parts.
    groupOverMax: "The group file would be larger than link software reads ({max}), so it is " +
        "offered in parts only.",
    // {file} is the part's download link, {size} kilobyteCount.
    groupPart: { one: "{file}: {count}\u00a0ROM, {size}", other: "{file}: {count}\u00a0ROMs, {size}" },
    kilobyteCount: { one: "{count}\u00a0KB", other: "{count}\u00a0KB" },
    groupFailed: "The group file could not be made (the converter says: {error}).",
    // Where a ROM from a ZIP came from: its path inside the archive.
    fromArchive: "{path} in {archive}",
    // {reason} is one of the reasonZip* texts.
    archiveRefused: "{archive} was not opened: {reason}",
    reasonZipDamaged: "it is not a ZIP archive, or it is damaged.",
    reasonZipTooManyEntries: "it holds {count}\u00a0entries, and the page opens ZIP archives of " +
        "at most {max}\u00a0entries.",
    // {size} and {max} are mebibyteCount.
    reasonZipTooLarge: "its files would take {size} once unpacked, and the page unpacks at " +
        "most {max}.",
    // {size} and {max} are mebibyteCount.
    reasonZipFileTooLarge: "the file itself is {size}, and the page opens ZIP archives of at " +
        "most {max}.",
    mebibyteCount: { one: "{count}\u00a0MiB", other: "{count}\u00a0MiB" },
    reasonZipOverlapping: "some of its entries share their bytes, as in a ZIP archive made to " +
        "unpack to far more than it holds.",
    reasonNestedArchive: "it is a ZIP archive inside another one, which the page does not open; " +
        "extract it from the outer ZIP archive first, then choose it.",
    reasonEncrypted: "it is encrypted, and the page cannot unpack it.",
    reasonPackedUnknown: "it is packed with a method the page cannot unpack.",
    reasonDamagedEntry: "it is damaged in the ZIP archive.",
    reasonNameTooLong: "its name is longer than {max}\u00a0bytes, the most the page keeps of a name.",

    // Warnings on a row; the file is still offered. {variable} is the folder
    // and name the calculator stores, {others} the other rows' ROMs as a list.
    warnClash: {
      one: "On the calculator this is {variable}, as is {others}: the one sent last " +
          "overwrites the other. Give each a name of its own.",
      other: "On the calculator this is {variable}, as are {others}: the one sent last " +
          "overwrites the others. Give each a name of its own.",
    },
    warnNameEmpty: "The variable name is empty, and the calculator cannot use it: type a name " +
        "of up to 8\u00a0letters, digits or _.",
    warnFolderEmpty: "The folder name is empty, and the calculator cannot use it: type a name " +
        "of up to 8\u00a0letters, digits or _.",
    warnNameDigitFirst: "“{name}” begins with a digit, so it cannot be typed as a name on the " +
        "calculator: begin it with a letter.",
    warnNameCharacters: "“{name}” holds {characters}, which cannot be typed in a name on the " +
        "calculator: use only letters, digits and _.",
    // A character or a name as the text quotes it.
    quoted: "“{text}”",
    // A space among {characters}, named rather than quoted.
    characterSpace: "a space",
    warnEmptyRom: "The file is empty: it converts to a variable that holds nothing.",
    // {kind} is one of the kind* texts.
    warnNotRom: "The file looks like {kind}, not a CHIP-8 program.",
    kindPng: "a PNG picture",
    kindJpeg: "a JPEG picture",
    kindGif: "a GIF picture",
    kindPdf: "a PDF document",
    kindGzip: "a gzip archive",
    kindText: "text",
    kindDocument: "a document",
    kindPicture: "a picture",
    kindSystemFile: "a system file",
    warnGzip: "The file looks like a gzip archive, not a CHIP-8 program. The page does not " +
        "unpack gzip: unpack the file first, then choose the ROM it holds.",
    warnUntitled: "Its file name would be just “{name}”, which browsers save without the dot, " +
        "so it is offered as {file}.",
    // The picture of a ROM's first screen on its row; {name} is the ROM's
    // file name, {address} an address in hexadecimal ("0x2A4").
    firstScreenAlt: "First screen of {name}",
    firstScreenUnknownInstruction: "It stops on an unknown instruction at {address}: this may not " +
        "be a CHIP-8 program.",
    firstScreenOutsideMemory: "It reads or writes outside the CHIP-8 memory: it may not run as it " +
        "should on the calculator.",
    firstScreenXoChip: "It uses XO-CHIP instructions: a CHIP-8 or SUPER-CHIP interpreter may not " +
        "run it.",
    firstScreenSuperChip: "It uses SUPER-CHIP instructions: a plain CHIP-8 interpreter cannot run it.",
    // The summary of a batch: {parts} are the summary* texts below joined by
    // summaryJoin (or the count* texts).
    summary: "{parts}.",
    summaryJoin: "; ",
    summaryConverted: { one: "{count}\u00a0ROM converted", other: "{count}\u00a0ROMs converted" },
    summaryRefused: { one: "{count}\u00a0not converted", other: "{count}\u00a0not converted" },
    summaryUnticked: { one: "{count}\u00a0left unticked", other: "{count}\u00a0left unticked" },
    summaryLeftOut: { one: "{count}\u00a0other file left out", other: "{count}\u00a0other files left out" },
    countNamesToFix: { one: "{count}\u00a0name to fix", other: "{count}\u00a0names to fix" },
    countClashes: {
      one: "{count}\u00a0duplicate name",
      other: "{count}\u00a0duplicate names",
    },
    statusConverting: "Converting {done} of {total}…",
    statusStopped: "Stopped after {done} of {total}.",
    statusFailed: "Something went wrong, and the page stopped there (the browser says: {error}).",
    reasonFailed: "the converter failed on it (it says: {error}).",
    stop: "Stop",
    fixNames: "Make all names usable",
    onlyWarnings: "Show only the rows with warnings",
    clear: "Clear",
    // The label of a row's tick box, read out rather than shown.
    tickLabel: "Include {rom}",
    moreWarnings: { one: "{count}\u00a0more warning", other: "{count}\u00a0more warnings" },
    // The files set aside: {kind} is one of the kind* texts.
    setAsideTitle: {
      one: "{count}\u00a0file left out, as it is not a CHIP-8 ROM",
      other: "{count}\u00a0files left out, as they are not CHIP-8 ROMs",
    },
    setAsideItem: "{file}: {kind}",
    takeIn: "Convert it anyway",
    // {rom} is where the earlier ROM came from.
    warnSameRom: "Same ROM as {rom}: left out unless you tick it.",
    warnNameCapitals: "“{name}” holds capital letters, and names are typed in lower case on the " +
        "calculator, so there it is “{lower}”.",
    // The last item of warnClash's {others} when it names only the first few.
    otherRows: { one: "{count}\u00a0other", other: "{count}\u00a0others" },
    // The runs' own words: a ZIP unpacked, new names given, a Stop in each
    // phase, and what a run ended with.
    statusUnpacking: { one: "Unpacking: {count}\u00a0file so far…", other: "Unpacking: {count}\u00a0files so far…" },
    statusNaming: "Giving new names: {done} of {total}…",
    statusStoppedReading: {
      one: "Stopped while reading {count}\u00a0file: nothing was added.",
      other: "Stopped while reading {count}\u00a0files: nothing was added.",
    },
    statusStoppedUnpacking: "Stopped while unpacking: none of the files was added.",
    statusStoppedNaming: "Stopped after {done} of {total} new names.",
    statusNotAdded: {
      one: "{count}\u00a0file chosen after it was not added.",
      other: "{count}\u00a0files chosen after it were not added.",
    },
    statusNamesMadeUsable: { one: "{count}\u00a0name made usable.", other: "{count}\u00a0names made usable." },
    reasonZipEmpty: "it holds no file.",
    reasonNotConvertedAgain: "its conversion for this model and folder was stopped.",

    // The kinds of file set aside by set_aside.js beside the kind* above.
    kindDotfile: "a hidden settings file",
    kindIcon: "an icon",
    kindKeyMap: "a key map",
    kindScript: "a script",
    kindStyleSheet: "a style sheet",
    kindJson: "JSON data",
    kindSourceMap: "a source map",
    // What the CHIP-8 database says of a known ROM (known_game.js): the
    // authors as a list, the year as the database writes it ("19xx").
    knownBy: "by {authors}",
    knownByIn: "by {authors}, {year}",
    knownIn: "{year}",
    // {keys} are CHIP-8 keys, 0 to F, as a list ("4 and 6").
    knownKeysMove: { one: "{keys} moves", other: "{keys} move" },
    knownKeysFire: "{key} fires",
    knownKeysSecond: "{key} is the second button",
    knownKeysPlayer2: { one: "{keys} moves player 2", other: "{keys} move player 2" },
    knownKeysJoin: ", ",
    platformOriginalChip8: "CHIP-8 for the COSMAC VIP",
    platformHybridVip: "CHIP-8 with COSMAC VIP machine code",
    platformModernChip8: "CHIP-8",
    platformChip8x: "CHIP-8X",
    platformChip48: "CHIP-48",
    platformSuperChip10: "SUPER-CHIP 1.0",
    platformSuperChip: "SUPER-CHIP",
    platformMegaChip: "MEGA-CHIP",
    platformXoChip: "XO-CHIP",
    // Said of a known ROM in place of firstScreenUnknownInstruction and
    // firstScreenOutsideMemory: the database says what it is.
    firstScreenKnownCutShort: "Its first screen is drawn only in part: this page’s interpreter " +
        "does not run all that its platform’s does.",
    // Getting about a long list by keyboard or on a small screen, and which
    // download to take.
    skipToRows: "Skip to the rows",
    // In the line that stays in sight on a small screen.
    toActions: "To the actions",
    backToActions: "Back to the actions",
    downloadsHint: "Take the group file to send them all in one go, the ZIP archive for each " +
        "ROM’s file on its own.",
  },
};
