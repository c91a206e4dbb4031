// The page's texts in French, key for key those of en.js. French puts a
// no-break space before a colon (\u00a0) and a narrow one before a semicolon
// (\u202f); a count of 0 or 1 takes the singular ("one").
"use strict";

velmoraLanguages.fr = {
  name: "Français",
  messages: {
    documentTitle: "velmora\u00a0: des jeux CHIP-8 pour TI-89, TI-92 Plus et Voyage 200",
    languageLabel: "Langue",
    intro: "Convertit des jeux CHIP-8 (des ROM d’au plus 4096 octets) en fichiers qu’un " +
        "logiciel de transfert envoie à une TI-89, une TI-92 Plus ou une Voyage\u00a0200. La " +
        "conversion se fait dans votre navigateur\u202f; aucun fichier ne quitte votre " +
        "ordinateur.",
    romsLabel: "ROM CHIP-8",
    romsHint: "Choisissez une ou plusieurs ROM, ou des archives ZIP de ROM, ou déposez-les " +
        "sur cette page.",
    calcLabel: "Calculatrice",
    folderLabel: "Dossier sur la calculatrice",
    folderHint: "Seuls les 8 premiers octets sont conservés.",
    varNameLabel: "Nom de la variable",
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

    romsNoneChosen: "Aucun fichier choisi",
    romsChosen: { one: "{count} fichier choisi", other: "{count} fichiers choisis" },
    romsDropped: { one: "{count} fichier déposé", other: "{count} fichiers déposés" },
    saveGroup: "Tout enregistrer dans un seul fichier de groupe",
    groupBlocked: "Plusieurs ROM auraient le même nom sur la calculatrice (voir leurs " +
        "avertissements)\u00a0: donnez à chacune son propre nom pour enregistrer un seul fichier " +
        "de groupe.",
    summaryWarnings: {
      one: "{count} avertissement, affiché sur sa ligne.",
      other: "{count} avertissements, affichés sur leurs lignes.",
    },
    fromArchive: "{path} dans {archive}",
    archiveRefused: "{archive} n’a pas été ouvert\u00a0: {reason}",
    reasonZipDamaged: "ce n’est pas une archive ZIP, ou elle est endommagée.",
    reasonZipTooManyEntries: "l’archive contient {count} entrées, et la page n’ouvre que des " +
        "archives d’au plus {max} entrées.",
    reasonZipTooLarge: "ses fichiers occuperaient {size} une fois décompressés, et la page en " +
        "décompresse au plus {max}.",
    reasonZipFileTooLarge: "le fichier fait à lui seul {size}, plus que toute archive que " +
        "la page ouvre ({max}).",
    mebibyteCount: { one: "{count} Mio", other: "{count} Mio" },
    reasonZipOverlapping: "certaines de ses entrées partagent les mêmes octets, comme dans une " +
        "archive conçue pour se décompresser en bien plus qu’elle ne contient.",
    reasonNestedArchive: "c’est une archive dans une archive, que la page n’ouvre pas. " +
        "Décompressez-la, puis choisissez-la.",
    reasonEncrypted: "il est chiffré, et la page ne peut pas le décompresser.",
    reasonPackedUnknown: "il est compressé par une méthode que la page ne sait pas décompresser.",
    reasonDamagedEntry: "il est endommagé dans l’archive.",
    reasonNameTooLong: "son nom dépasse {max} octets, le plus long que la page garde d’un nom.",

    warnClash: {
      one: "Sur la calculatrice, c’est {variable}, comme {others}\u00a0: le dernier envoyé " +
          "remplace l’autre. Donnez à chacun son propre nom.",
      other: "Sur la calculatrice, c’est {variable}, comme {others}\u00a0: le dernier envoyé " +
          "remplace les autres. Donnez à chacun son propre nom.",
    },
    warnNameEmpty: "Le nom de la variable est vide, et la calculatrice ne peut pas l’utiliser\u00a0: " +
        "saisissez un nom de 1 à 8 lettres, chiffres ou _.",
    warnFolderEmpty: "Le nom du dossier est vide, et la calculatrice ne peut pas l’utiliser\u00a0: " +
        "saisissez un nom de 1 à 8 lettres, chiffres ou _.",
    warnNameDigitFirst: "«\u00a0{name}\u00a0» commence par un chiffre, et la calculatrice ne " +
        "peut donc pas le saisir\u00a0: commencez-le par une lettre.",
    warnNameCharacters: "«\u00a0{name}\u00a0» contient {characters}, que la calculatrice ne " +
        "peut pas saisir dans un nom\u00a0: n’utilisez que des lettres, des chiffres et _.",
    quoted: "«\u00a0{text}\u00a0»",
    warnEmptyRom: "Le fichier est vide\u00a0: il donne une variable qui ne contient rien.",
    warnNotRom: "Le fichier ressemble à {kind}, pas à un programme CHIP-8.",
    kindPng: "une image PNG",
    kindJpeg: "une image JPEG",
    kindGif: "une image GIF",
    kindPdf: "un document PDF",
    kindGzip: "une archive gzip, que la page n’ouvre pas",
    warnUntitled: "Son nom de fichier serait seulement «\u00a0{name}\u00a0», que les " +
        "navigateurs enregistrent sans le point\u202f; il est donc proposé sous le nom {file}.",
  },
};
