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
    romsHint: "Wählen Sie eine oder mehrere Dateien aus oder ziehen Sie sie auf diese Seite.",
    calcLabel: "Taschenrechner",
    folderLabel: "Ordner auf dem Taschenrechner",
    folderHint: "Höchstens 8 Byte werden übernommen.",
    varNameLabel: "Variablenname",
    varNameHint: "Nur für ein einzelnes ROM; bleibt das Feld leer, gilt der Dateiname ohne " +
        ".ch8 bzw. .rom. Höchstens 8 Byte werden übernommen.",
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
  },
};
