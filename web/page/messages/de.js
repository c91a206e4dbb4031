// The page's texts in German, key for key those of en.js. German writes a
// byte count with the unit "Byte" in the plural too ("4096 Byte").
"use strict";

velmoraLanguages.de = {
  name: "Deutsch",
  messages: {
    documentTitle: "velmora: CHIP-8-Spiele für TI-89, TI-92 Plus und Voyage 200",
    languageLabel: "Sprache",
    intro: "Wandelt CHIP-8-Spiele (ROMs mit höchstens 4096 Byte) in Dateien um, die ein " +
        "Übertragungsprogramm an einen TI-89, TI-92 Plus oder Voyage\u00a0200 sendet. Die " +
        "Umwandlung geschieht auf dieser Seite; keine Datei verlässt Ihren Computer.",
    romsLabel: "CHIP-8-ROMs",
    romsHint: "Wählen Sie ein oder mehrere ROMs oder ZIP-Archive mit ROMs aus, oder ziehen " +
        "Sie sie auf diese Seite.",
    calcLabel: "Taschenrechner",
    folderLabel: "Ordner auf dem Taschenrechner",
    folderHint: "Höchstens 8 Byte werden übernommen.",
    varNameLabel: "Variablenname",
    resultsTitle: "Ergebnisse",
    saveAll: "Alle als ZIP speichern",
    footer: "velmora {version}. Zum Übertragen einer Datei dienen TiLP oder TI Connect; " +
        "gestartet wird das Spiel mit einem CHIP-8-Interpreter auf dem Taschenrechner.",

    statusLoading: "Der Konverter wird geladen\u00a0…",
    statusStartFailed: "Der Konverter konnte nicht starten: {error}",
    statusNoRom: "Noch kein ROM ausgewählt.",
    statusReading: {
      one: "{count} Datei wird gelesen\u00a0…",
      other: "{count} Dateien werden gelesen\u00a0…",
    },
    summary: "{converted}.",
    summaryWithRefused: "{converted}, {refused}.",
    summaryConverted: { one: "{count} Datei umgewandelt", other: "{count} Dateien umgewandelt" },
    summaryRefused: { one: "{count} nicht umgewandelt", other: "{count} nicht umgewandelt" },

    converted: "{file} – Variable {variable}, aus {rom}: {romSize}, komprimiert " +
        "{compressedSize}.",
    byteCount: { one: "{count} Byte", other: "{count} Byte" },
    refused: "{rom} wurde nicht umgewandelt: {reason}",
    reasonUnreadable: "Die Datei konnte nicht gelesen werden ({error}).",
    reasonTooLong: "Die Datei ist {size} groß, ein CHIP-8-ROM fasst aber höchstens {max}.",

    romsNoneChosen: "Keine Datei ausgewählt",
    romsChosen: { one: "{count} Datei ausgewählt", other: "{count} Dateien ausgewählt" },
    romsDropped: { one: "{count} Datei abgelegt", other: "{count} Dateien abgelegt" },
    saveGroup: "Alle als eine Gruppendatei speichern",
    groupBlocked: "Mehrere ROMs hätten auf dem Taschenrechner denselben Namen (siehe ihre " +
        "Warnungen): Geben Sie jedem einen eigenen Namen, um eine Gruppendatei zu speichern.",
    summaryWarnings: {
      one: "{count} Warnung, in ihrer Zeile angezeigt.",
      other: "{count} Warnungen, in ihren Zeilen angezeigt.",
    },
    fromArchive: "{path} in {archive}",
    archiveRefused: "{archive} wurde nicht geöffnet: {reason}",
    reasonZipDamaged: "Es ist kein ZIP-Archiv, oder es ist beschädigt.",
    reasonZipTooManyEntries: "Es enthält {count} Einträge, die Seite öffnet aber nur Archive " +
        "mit höchstens {max} Einträgen.",
    reasonZipTooLarge: "Entpackt wären seine Dateien zusammen {size} groß, die Seite " +
        "entpackt aber höchstens {max}.",
    reasonZipFileTooLarge: "Die Datei selbst ist {size} groß, größer als jedes Archiv, das " +
        "die Seite öffnet ({max}).",
    mebibyteCount: { one: "{count} MiB", other: "{count} MiB" },
    reasonZipOverlapping: "Einige seiner Einträge teilen sich dieselben Bytes, wie in einem " +
        "Archiv, das entpackt weit mehr ergeben soll, als es enthält.",
    reasonNestedArchive: "Es ist ein Archiv in einem Archiv, und solche öffnet die Seite " +
        "nicht. Entpacken Sie es und wählen Sie es dann aus.",
    reasonEncrypted: "Die Datei ist verschlüsselt, und die Seite kann sie nicht entpacken.",
    reasonPackedUnknown: "Die Datei ist mit einem Verfahren gepackt, das die Seite nicht " +
        "entpacken kann.",
    reasonDamagedEntry: "Die Datei ist im Archiv beschädigt.",
    reasonNameTooLong: "Der Name der Datei ist länger als {max} Byte, mehr, als die Seite " +
        "von einem Namen behält.",

    warnClash: {
      one: "Auf dem Taschenrechner ist das {variable}, genau wie {others}: Die zuletzt " +
          "gesendete Datei ersetzt die andere. Geben Sie jeder einen eigenen Namen.",
      other: "Auf dem Taschenrechner ist das {variable}, genau wie {others}: Die zuletzt " +
          "gesendete Datei ersetzt die anderen. Geben Sie jeder einen eigenen Namen.",
    },
    warnNameEmpty: "Der Variablenname ist leer, und der Taschenrechner kann ihn so nicht " +
        "verwenden: Geben Sie einen Namen aus 1 bis 8 Buchstaben, Ziffern oder _ ein.",
    warnFolderEmpty: "Der Ordnername ist leer, und der Taschenrechner kann ihn so nicht " +
        "verwenden: Geben Sie einen Namen aus 1 bis 8 Buchstaben, Ziffern oder _ ein.",
    warnNameDigitFirst: "„{name}“ beginnt mit einer Ziffer, daher kann der Taschenrechner ihn " +
        "nicht eingeben: Beginnen Sie ihn mit einem Buchstaben.",
    warnNameCharacters: "„{name}“ enthält {characters}; solche Zeichen kann der Taschenrechner " +
        "in einem Namen nicht eingeben. Verwenden Sie nur Buchstaben, Ziffern und _.",
    quoted: "„{text}“",
    warnEmptyRom: "Die Datei ist leer: Sie ergibt eine Variable, die nichts enthält.",
    warnNotRom: "Die Datei sieht aus wie {kind}, nicht wie ein CHIP-8-Programm.",
    kindPng: "ein PNG-Bild",
    kindJpeg: "ein JPEG-Bild",
    kindGif: "ein GIF-Bild",
    kindPdf: "ein PDF-Dokument",
    kindGzip: "ein gzip-Archiv, das die Seite nicht öffnet",
    warnUntitled: "Ihr Dateiname wäre nur „{name}“, und Browser speichern ihn ohne den " +
        "Punkt; daher wird die Datei als {file} angeboten.",
  },
};
