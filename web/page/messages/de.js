// The page's texts in German, key for key those of en.js. German writes a
// byte count with the unit "Byte" in the plural too ("4096 Byte").
export default {
  name: "Deutsch",
  messages: {
    documentTitle: "velmora: CHIP-8-Spiele für TI-89, TI-92 Plus und Voyage 200",
    languageLabel: "Sprache",
    intro: "Diese Seite wandelt CHIP-8-Spiele (ROMs mit höchstens 4096\u00a0Byte) in Dateien " +
        "um, die Sie an einen TI-89, TI-92 Plus oder Voyage\u00a0200 senden können. Die " +
        "Umwandlung geschieht in Ihrem Browser; keine Datei verlässt Ihren Computer.",
    romsLabel: "CHIP-8-ROMs",
    romsHint: "Wählen Sie ein oder mehrere ROMs oder ZIP-Archive mit ROMs aus, oder ziehen " +
        "Sie sie auf diese Seite.",
    calcLabel: "Taschenrechner",
    folderLabel: "Ordner auf dem Taschenrechner",
    folderHint: "Höchstens 8\u00a0Byte werden übernommen.",
    varNameLabel: "Variablenname",
    resultsTitle: "Ergebnisse",
    saveAll: "Alle in einem ZIP-Archiv speichern",
    footer: "velmora {version}. Senden Sie eine Datei mit TiLP oder TI Connect an den " +
        "Taschenrechner, und starten Sie das Spiel dort mit einem CHIP-8-Interpreter.",

    statusLoading: "Der Konverter wird geladen\u00a0…",
    statusStartFailed: "Der Konverter konnte nicht starten (Meldung des Browsers: {error}).",
    statusNoRom: "Noch kein ROM ausgewählt.",
    statusReading: {
      one: "{count}\u00a0Datei wird gelesen\u00a0…",
      other: "{count}\u00a0Dateien werden gelesen\u00a0…",
    },
    converted: "{file} – Variable {variable}, aus {rom}: {romSize}, komprimiert " +
        "{compressedSize}.",
    byteCount: { one: "{count}\u00a0Byte", other: "{count}\u00a0Byte" },
    refused: "{rom} wurde nicht umgewandelt: {reason}",
    reasonUnreadable: "Die Datei konnte nicht gelesen werden (Meldung des Browsers: {error}).",
    reasonTooLong: "Die Datei ist {size} groß, ein CHIP-8-ROM fasst aber höchstens {max}.",
    romsNoneChosen: "Keine Datei ausgewählt",
    romsChosen: { one: "{count}\u00a0Datei ausgewählt", other: "{count}\u00a0Dateien ausgewählt" },
    romsDropped: { one: "{count}\u00a0Datei abgelegt", other: "{count}\u00a0Dateien abgelegt" },
    saveGroup: "Alle als eine Gruppendatei speichern",
    groupBlocked: "Mehrere angehakte ROMs hätten auf dem Taschenrechner denselben Namen: " +
        "Korrigieren Sie alle Namen, benennen Sie sie um oder entfernen Sie einen Haken, um " +
        "eine Gruppendatei zu speichern.",
    groupSize: {
      one: "Die Gruppendatei enthält {count}\u00a0ROM und ist {size} groß.",
      other: "Die Gruppendatei enthält {count}\u00a0ROMs und ist {size} groß.",
    },
    groupTooLarge: {
      one: "Mit {size} passt die Gruppendatei nicht auf einmal in die {ram} RAM, die ein " +
          "Taschenrechner für Variablen hat. Speichern Sie sie stattdessen in {count}\u00a0Teil, " +
          "der passt:",
      other: "Mit {size} passt die Gruppendatei nicht auf einmal in die {ram} RAM, die ein " +
          "Taschenrechner für Variablen hat. Speichern Sie sie stattdessen in diesen " +
          "{count}\u00a0Teilen, von denen jeder passt, und senden Sie sie nacheinander:",
    },
    groupOverMax: "Die Gruppendatei wäre größer als die {max}, die Übertragungsprogramme " +
        "höchstens lesen können; sie wird daher nur in Teilen angeboten.",
    groupPart: { one: "{file}: {count}\u00a0ROM, {size}", other: "{file}: {count}\u00a0ROMs, {size}" },
    kilobyteCount: { one: "{count}\u00a0KB", other: "{count}\u00a0KB" },
    groupFailed: "Die Gruppendatei konnte nicht erstellt werden (Meldung des Konverters: {error}).",
    fromArchive: "{path} in {archive}",
    archiveRefused: "{archive} wurde nicht geöffnet: {reason}",
    reasonZipDamaged: "Es ist kein ZIP-Archiv, oder es ist beschädigt.",
    reasonZipTooManyEntries: "Es enthält {count}\u00a0Einträge, die Seite öffnet aber nur " +
        "ZIP-Archive mit höchstens {max}\u00a0Einträgen.",
    reasonZipTooLarge: "Entpackt wären seine Dateien zusammen {size} groß, die Seite " +
        "entpackt aber höchstens {max}.",
    reasonZipFileTooLarge: "Die Datei selbst ist {size} groß, die Seite öffnet aber nur " +
        "ZIP-Archive bis {max}.",
    mebibyteCount: { one: "{count}\u00a0MiB", other: "{count}\u00a0MiB" },
    reasonZipOverlapping: "Einige seiner Einträge teilen sich dieselben Bytes, wie in einem " +
        "ZIP-Archiv, das entpackt weit mehr ergeben soll, als es enthält.",
    reasonNestedArchive: "Es ist ein ZIP-Archiv in einem anderen, und solche öffnet die Seite " +
        "nicht. Entpacken Sie es zuerst aus dem äußeren ZIP-Archiv, und wählen Sie es dann aus.",
    reasonEncrypted: "Die Datei ist verschlüsselt, und die Seite kann sie nicht entpacken.",
    reasonPackedUnknown: "Die Datei ist mit einem Verfahren gepackt, das die Seite nicht " +
        "entpacken kann.",
    reasonDamagedEntry: "Die Datei ist im ZIP-Archiv beschädigt.",
    reasonNameTooLong: "Der Name der Datei ist länger als {max}\u00a0Byte; so lange Namen nimmt " +
        "die Seite nicht an.",

    warnClash: {
      one: "Auf dem Taschenrechner wird daraus {variable}, ebenso wie aus {others}: Die " +
          "zuletzt gesendete Datei überschreibt die andere. Geben Sie jeder einen eigenen Namen.",
      other: "Auf dem Taschenrechner wird daraus {variable}, ebenso wie aus {others}: Die " +
          "zuletzt gesendete Datei überschreibt die anderen. Geben Sie jeder einen eigenen Namen.",
    },
    warnNameEmpty: "Der Variablenname ist leer, und der Taschenrechner kann ihn so nicht " +
        "verwenden: Geben Sie einen Namen aus höchstens 8\u00a0Buchstaben, Ziffern oder _ ein.",
    warnFolderEmpty: "Der Ordnername ist leer, und der Taschenrechner kann ihn so nicht " +
        "verwenden: Geben Sie einen Namen aus höchstens 8\u00a0Buchstaben, Ziffern oder _ ein.",
    warnNameDigitFirst: "„{name}“ beginnt mit einer Ziffer und lässt sich daher auf dem " +
        "Taschenrechner nicht als Name eingeben: Beginnen Sie ihn mit einem Buchstaben.",
    warnNameCharacters: "„{name}“ enthält {characters}; solche Zeichen lassen sich auf dem " +
        "Taschenrechner nicht in einen Namen eingeben. Verwenden Sie nur Buchstaben, Ziffern und _.",
    quoted: "„{text}“",
    characterSpace: "ein Leerzeichen",
    warnEmptyRom: "Die Datei ist leer: Daraus wird eine Variable, die nichts enthält.",
    warnNotRom: "Die Datei sieht aus wie {kind}, nicht wie ein CHIP-8-Programm.",
    kindPng: "ein PNG-Bild",
    kindJpeg: "ein JPEG-Bild",
    kindGif: "ein GIF-Bild",
    kindPdf: "ein PDF-Dokument",
    kindGzip: "ein gzip-Archiv",
    kindText: "Text",
    kindDocument: "ein Dokument",
    kindPicture: "ein Bild",
    kindSystemFile: "eine Systemdatei",
    warnGzip: "Die Datei sieht aus wie ein gzip-Archiv, nicht wie ein CHIP-8-Programm. Die " +
        "Seite entpackt kein gzip: Entpacken Sie die Datei zuerst, und wählen Sie dann das ROM " +
        "darin aus.",
    warnUntitled: "Der Dateiname wäre nur „{name}“, und Browser speichern ihn ohne den " +
        "Punkt; daher wird die Datei als {file} angeboten.",
    firstScreenAlt: "Erster Bildschirm von {name}",
    firstScreenUnknownInstruction: "Der Ablauf endet bei einem unbekannten Befehl an der Adresse " +
        "{address}: Vielleicht ist das kein CHIP-8-Programm.",
    firstScreenOutsideMemory: "Das Programm liest oder schreibt außerhalb des CHIP-8-Speichers: Auf " +
        "dem Taschenrechner läuft es womöglich nicht richtig.",
    firstScreenXoChip: "Das Programm verwendet XO-CHIP-Befehle: Ein CHIP-8- oder SUPER-CHIP-" +
        "Interpreter kann es womöglich nicht ausführen.",
    firstScreenSuperChip: "Das Programm verwendet SUPER-CHIP-Befehle: Ein reiner CHIP-8-Interpreter " +
        "kann es nicht ausführen.",
    summary: "{parts}.",
    summaryJoin: "; ",
    summaryConverted: { one: "{count}\u00a0ROM umgewandelt", other: "{count}\u00a0ROMs umgewandelt" },
    summaryRefused: { one: "{count}\u00a0nicht umgewandelt", other: "{count}\u00a0nicht umgewandelt" },
    summaryUnticked: { one: "{count}\u00a0nicht angehakt", other: "{count}\u00a0nicht angehakt" },
    summaryLeftOut: { one: "{count}\u00a0andere Datei beiseitegelegt", other: "{count}\u00a0andere Dateien beiseitegelegt" },
    countNamesToFix: { one: "{count}\u00a0Name zu korrigieren", other: "{count}\u00a0Namen zu korrigieren" },
    countClashes: {
      one: "{count}\u00a0doppelter Name",
      other: "{count}\u00a0doppelte Namen",
    },
    statusConverting: "Umwandlung läuft: {done} von {total}\u00a0…",
    statusStopped: "Nach {done} von {total} angehalten.",
    statusFailed: "Etwas ist schiefgegangen, und die Seite hat hier angehalten (der Browser " +
        "meldet: {error}).",
    reasonFailed: "Der Konverter ist daran gescheitert (er meldet: {error}).",
    stop: "Anhalten",
    fixNames: "Alle Namen korrigieren",
    onlyWarnings: "Nur Zeilen mit Warnungen zeigen",
    clear: "Liste leeren",
    tickLabel: "{rom} aufnehmen",
    moreWarnings: { one: "{count}\u00a0weitere Warnung", other: "{count}\u00a0weitere Warnungen" },
    setAsideTitle: {
      one: "{count}\u00a0Datei beiseitegelegt, da sie kein CHIP-8-ROM ist",
      other: "{count}\u00a0Dateien beiseitegelegt, da sie keine CHIP-8-ROMs sind",
    },
    setAsideItem: "{file}: {kind}",
    takeIn: "Trotzdem umwandeln",
    warnSameRom: "Dasselbe ROM wie {rom}: bleibt außen vor, außer Sie haken es an.",
    warnNameCapitals: "„{name}“ enthält Großbuchstaben, Namen werden auf dem Taschenrechner aber " +
        "in Kleinbuchstaben eingegeben: Dort heißt er „{lower}“.",
    otherRows: { one: "{count}\u00a0weiteren", other: "{count}\u00a0weiteren" },
    // Die Worte der Abläufe: ein entpacktes Archiv, neue Namen, ein Anhalten
    // in jedem Schritt, und wie ein Ablauf endete.
    statusUnpacking: { one: "Entpacken: bisher {count}\u00a0Datei\u00a0…", other: "Entpacken: bisher {count}\u00a0Dateien\u00a0…" },
    statusNaming: "Neue Namen: {done} von {total}\u00a0…",
    statusStoppedReading: {
      one: "Beim Lesen von {count}\u00a0Datei angehalten: Nichts wurde hinzugefügt.",
      other: "Beim Lesen von {count}\u00a0Dateien angehalten: Nichts wurde hinzugefügt.",
    },
    statusStoppedUnpacking: "Beim Entpacken angehalten: Keine der Dateien wurde hinzugefügt.",
    statusStoppedNaming: "Nach {done} von {total} neuen Namen angehalten.",
    statusNotAdded: {
      one: "{count}\u00a0danach gewählte Datei wurde nicht hinzugefügt.",
      other: "{count}\u00a0danach gewählte Dateien wurden nicht hinzugefügt.",
    },
    statusNamesMadeUsable: { one: "{count}\u00a0Name korrigiert.", other: "{count}\u00a0Namen korrigiert." },
    reasonZipEmpty: "Es enthält keine Datei.",
    reasonNotConvertedAgain: "Die Umwandlung für dieses Modell und diesen Ordner wurde angehalten.",

    // Die von set_aside.js beiseitegelegten Dateien, dann was die
    // CHIP-8-Datenbank über ein bekanntes ROM sagt (known_game.js).
    kindDotfile: "eine versteckte Einstellungsdatei",
    kindIcon: "ein Symbol",
    kindKeyMap: "eine Tastenbelegung",
    kindScript: "ein Skript",
    kindStyleSheet: "ein Stylesheet",
    kindJson: "JSON-Daten",
    kindSourceMap: "eine Source-Map",
    knownBy: "von {authors}",
    knownByIn: "von {authors}, {year}",
    knownIn: "{year}",
    knownKeysMove: { one: "{keys} bewegt", other: "{keys} bewegen" },
    knownKeysFire: "{key} feuert",
    knownKeysSecond: "{key} ist die zweite Taste",
    knownKeysPlayer2: { one: "{keys} bewegt Spieler 2", other: "{keys} bewegen Spieler 2" },
    knownKeysJoin: ", ",
    platformOriginalChip8: "CHIP-8 für den COSMAC VIP",
    platformHybridVip: "CHIP-8 mit Maschinencode des COSMAC VIP",
    platformModernChip8: "CHIP-8",
    platformChip8x: "CHIP-8X",
    platformChip48: "CHIP-48",
    platformSuperChip10: "SUPER-CHIP 1.0",
    platformSuperChip: "SUPER-CHIP",
    platformMegaChip: "MEGA-CHIP",
    platformXoChip: "XO-CHIP",
    firstScreenKnownCutShort: "Der erste Bildschirm ist nur zum Teil gezeichnet: Der Interpreter " +
        "dieser Seite führt nicht alles aus, was der seiner Plattform ausführt.",
    // Getting about the page; which download to take.
    skipToRows: "Zu den Zeilen springen",
    toActions: "Zu den Aktionen",
    backToActions: "Zurück zu den Aktionen",
    downloadsHint: "Zum Senden in einem Durchgang nehmen Sie die Gruppendatei, für jedes ROM als " +
        "eigene Datei das ZIP-Archiv.",
  },
};
