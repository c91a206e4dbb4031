// The page's texts in French, key for key those of en.js. French puts a
// no-break space before a colon (\u00a0) and a narrow one before a semicolon
// (\u202f); a count of 0 or 1 takes the singular ("one").
"use strict";

velmoraLanguages.fr = {
  name: "Français",
  messages: {
    documentTitle: "velmora\u00a0: des jeux CHIP-8 pour TI-89, TI-92 Plus et Voyage 200",
    languageLabel: "Langue",
    intro: "Convertit des jeux CHIP-8 (des ROM d’au plus 4096 octets) en fichiers que les " +
        "logiciels de liaison envoient à une TI-89, une TI-92 Plus ou une Voyage\u00a0200. La " +
        "conversion se fait dans cette page\u202f; aucun fichier ne quitte votre ordinateur.",
    romsLabel: "ROM CHIP-8",
    romsHint: "Choisissez un ou plusieurs fichiers, ou déposez-les sur cette page.",
    calcLabel: "Calculatrice",
    folderLabel: "Dossier sur la calculatrice",
    folderHint: "Seuls les 8 premiers octets sont conservés.",
    varNameLabel: "Nom de la variable",
    varNameHint: "Pour une seule ROM\u202f; vide, c’est le nom du fichier sans .ch8 ni .rom. " +
        "Seuls les 8 premiers octets sont conservés.",
    resultsTitle: "Résultats",
    saveAll: "Tout enregistrer dans un ZIP",
    footer: "velmora {version}. Pour envoyer un fichier, utilisez TiLP ou TI Connect\u202f; " +
        "lancez le jeu avec un interpréteur CHIP-8 sur la calculatrice.",

    statusLoading: "Chargement du convertisseur…",
    statusStartFailed: "Le convertisseur n’a pas pu démarrer\u00a0: {error}",
    statusNoRom: "Aucune ROM choisie pour l’instant.",
    statusReading: { one: "Lecture de {count} fichier…", other: "Lecture de {count} fichiers…" },
    summary: "{converted}.",
    summaryWithRefused: "{converted}, {refused}.",
    summaryConverted: { one: "{count} fichier converti", other: "{count} fichiers convertis" },
    summaryRefused: { one: "{count} non converti", other: "{count} non convertis" },

    converted: "{file} – variable {variable}, créée à partir de {rom}\u00a0: {romSize}, " +
        "{compressedSize} après compression.",
    byteCount: { one: "{count} octet", other: "{count} octets" },
    refused: "{rom} n’a pas été converti\u00a0: {reason}",
    reasonUnreadable: "il n’a pas pu être lu ({error}).",
    reasonTooLong: "il fait {size}, alors qu’une ROM CHIP-8 fait au plus {max}.",
  },
};
