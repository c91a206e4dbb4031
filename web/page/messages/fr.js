// The page's texts in French, key for key those of en.js. French puts a
// no-break space before a colon (\u00a0) and a narrow one before a semicolon
// (\u202f); a count of 0 or 1 takes the singular ("one").
export default {
  name: "Français",
  messages: {
    documentTitle: "velmora\u00a0: des jeux CHIP-8 pour TI-89, TI-92 Plus et Voyage 200",
    languageLabel: "Langue",
    intro: "Cette page convertit des jeux CHIP-8 (des ROM d’au plus 4096\u00a0octets) en " +
        "fichiers à envoyer vers une TI-89, une TI-92 Plus ou une Voyage\u00a0200. La " +
        "conversion se fait dans votre navigateur\u202f; aucun fichier ne quitte votre " +
        "ordinateur.",
    romsLabel: "ROM CHIP-8",
    romsHint: "Choisissez une ou plusieurs ROM, ou des archives ZIP de ROM, ou déposez-les " +
        "sur cette page.",
    calcLabel: "Calculatrice",
    folderLabel: "Dossier sur la calculatrice",
    folderHint: "Seuls les 8\u00a0premiers octets sont conservés.",
    varNameLabel: "Nom de la variable",
    resultsTitle: "Résultats",
    saveAll: "Tout enregistrer dans une archive ZIP",
    footer: "velmora {version}. Pour envoyer un fichier vers la calculatrice, utilisez TiLP ou " +
        "TI Connect\u202f; lancez le jeu avec un interpréteur CHIP-8 sur la calculatrice.",

    statusLoading: "Chargement du convertisseur…",
    statusStartFailed: "Le convertisseur n’a pas pu démarrer (message du navigateur\u00a0: {error}).",
    statusNoRom: "Aucune ROM choisie pour l’instant.",
    statusReading: { one: "Lecture de {count}\u00a0fichier…", other: "Lecture de {count}\u00a0fichiers…" },
    converted: "{file} – variable {variable}, créée à partir de {rom}\u00a0: {romSize}, " +
        "{compressedSize} après compression.",
    byteCount: { one: "{count}\u00a0octet", other: "{count}\u00a0octets" },
    refused: "{rom} n’a pas été converti\u00a0: {reason}",
    reasonUnreadable: "il n’a pas pu être lu (message du navigateur\u00a0: {error}).",
    reasonTooLong: "il fait {size}, alors qu’une ROM CHIP-8 fait au plus {max}.",
    romsNoneChosen: "Aucun fichier choisi",
    romsChosen: { one: "{count}\u00a0fichier choisi", other: "{count}\u00a0fichiers choisis" },
    romsDropped: { one: "{count}\u00a0fichier déposé", other: "{count}\u00a0fichiers déposés" },
    saveGroup: "Tout enregistrer dans un seul fichier de groupe",
    groupBlocked: "Plusieurs ROM cochées auraient le même nom sur la calculatrice\u00a0: rendez " +
        "tous les noms utilisables, renommez-les ou décochez-en une pour enregistrer un seul " +
        "fichier de groupe.",
    groupSize: {
      one: "Le fichier de groupe contient {count}\u00a0ROM et fait {size}.",
      other: "Le fichier de groupe contient {count}\u00a0ROM et fait {size}.",
    },
    groupTooLarge: {
      one: "Le fichier de groupe fait {size}, trop pour les {ram} de RAM qu’une calculatrice " +
          "réserve aux variables. Enregistrez-le plutôt en {count}\u00a0partie, assez petite " +
          "pour y tenir\u00a0:",
      other: "Le fichier de groupe fait {size}, trop pour les {ram} de RAM qu’une calculatrice " +
          "réserve aux variables. Enregistrez-le plutôt en ces {count}\u00a0parties, chacune " +
          "assez petite pour y tenir, et envoyez-les l’une après l’autre\u00a0:",
    },
    groupOverMax: "Le fichier de groupe dépasserait la taille maximale que peuvent lire les " +
        "logiciels de liaison ({max})\u202f; il n’est donc proposé qu’en plusieurs parties.",
    groupPart: { one: "{file}\u00a0: {count}\u00a0ROM, {size}", other: "{file}\u00a0: {count}\u00a0ROM, {size}" },
    kilobyteCount: { one: "{count}\u00a0ko", other: "{count}\u00a0ko" },
    groupFailed: "Le fichier de groupe n’a pas pu être créé (message du convertisseur\u00a0: {error}).",
    fromArchive: "{path} dans {archive}",
    archiveRefused: "{archive} n’a pas été ouvert\u00a0: {reason}",
    reasonZipDamaged: "ce n’est pas une archive ZIP, ou elle est endommagée.",
    reasonZipTooManyEntries: "l’archive contient {count}\u00a0entrées, et la page n’ouvre que " +
        "des archives ZIP d’au plus {max}\u00a0entrées.",
    reasonZipTooLarge: "ses fichiers occuperaient {size} une fois décompressés, et la page en " +
        "décompresse au plus {max}.",
    reasonZipFileTooLarge: "le fichier fait à lui seul {size}, et la page n’ouvre que des " +
        "archives ZIP d’au plus {max}.",
    mebibyteCount: { one: "{count}\u00a0Mio", other: "{count}\u00a0Mio" },
    reasonZipOverlapping: "certaines de ses entrées partagent les mêmes octets, comme dans une " +
        "archive ZIP conçue pour se décompresser en bien plus qu’elle ne contient.",
    reasonNestedArchive: "c’est une archive ZIP dans une autre, que la page n’ouvre pas\u202f; " +
        "extrayez-la d’abord de l’archive ZIP qui la contient, puis choisissez-la.",
    reasonEncrypted: "il est chiffré, et la page ne peut pas le décompresser.",
    reasonPackedUnknown: "il est compressé par une méthode que la page ne sait pas décompresser.",
    reasonDamagedEntry: "il est endommagé dans l’archive ZIP.",
    reasonNameTooLong: "son nom fait plus de {max}\u00a0octets, la longueur maximale que la " +
        "page accepte pour un nom.",

    warnClash: {
      one: "Sur la calculatrice, ce fichier devient la variable {variable}, tout comme " +
          "{others}\u00a0: le dernier envoyé écrase l’autre. Donnez à chacun son propre nom.",
      other: "Sur la calculatrice, ce fichier devient la variable {variable}, tout comme " +
          "{others}\u00a0: le dernier envoyé écrase les autres. Donnez à chacun son propre nom.",
    },
    warnNameEmpty: "Le nom de la variable est vide, et la calculatrice ne peut pas l’utiliser\u00a0: " +
        "saisissez un nom d’au plus 8\u00a0lettres, chiffres ou _.",
    warnFolderEmpty: "Le nom du dossier est vide, et la calculatrice ne peut pas l’utiliser\u00a0: " +
        "saisissez un nom d’au plus 8\u00a0lettres, chiffres ou _.",
    warnNameDigitFirst: "«\u00a0{name}\u00a0» commence par un chiffre\u202f; un tel nom ne peut " +
        "pas être saisi sur la calculatrice\u00a0: commencez-le par une lettre.",
    warnNameCharacters: "«\u00a0{name}\u00a0» contient {characters}\u202f; un nom saisi sur la " +
        "calculatrice ne peut contenir que des lettres, des chiffres et _.",
    quoted: "«\u00a0{text}\u00a0»",
    characterSpace: "un espace",
    warnEmptyRom: "Le fichier est vide\u00a0: il donne une variable qui ne contient rien.",
    warnNotRom: "Le fichier ressemble à {kind}, pas à un programme CHIP-8.",
    kindPng: "une image PNG",
    kindJpeg: "une image JPEG",
    kindGif: "une image GIF",
    kindPdf: "un document PDF",
    kindGzip: "une archive gzip",
    kindText: "du texte",
    kindDocument: "un document",
    kindPicture: "une image",
    kindSystemFile: "un fichier système",
    warnGzip: "Le fichier ressemble à une archive gzip, pas à un programme CHIP-8. La page ne " +
        "décompresse pas le format gzip\u00a0: décompressez d’abord le fichier, puis choisissez " +
        "la ROM qu’il contient.",
    warnUntitled: "Le fichier obtenu s’appellerait seulement «\u00a0{name}\u00a0», un nom que " +
        "les navigateurs enregistrent sans le point\u202f; il est donc proposé sous le nom {file}.",
    firstScreenAlt: "Premier écran de {name}",
    firstScreenUnknownInstruction: "Le programme s’arrête sur une instruction inconnue à " +
        "l’adresse {address}\u00a0: le fichier n’est peut-être pas un programme CHIP-8.",
    firstScreenOutsideMemory: "Le programme lit ou écrit hors de la mémoire CHIP-8\u00a0: il " +
        "risque de mal fonctionner sur la calculatrice.",
    firstScreenXoChip: "Le programme utilise des instructions XO-CHIP\u00a0: un interpréteur " +
        "CHIP-8 ou SUPER-CHIP risque de ne pas pouvoir l’exécuter.",
    firstScreenSuperChip: "Le programme utilise des instructions SUPER-CHIP\u00a0: un simple " +
        "interpréteur CHIP-8 ne peut pas l’exécuter.",
    summary: "{parts}.",
    summaryJoin: "\u202f; ",
    summaryConverted: { one: "{count}\u00a0ROM convertie", other: "{count}\u00a0ROM converties" },
    summaryRefused: { one: "{count}\u00a0non convertie", other: "{count}\u00a0non converties" },
    summaryUnticked: { one: "{count}\u00a0non cochée", other: "{count}\u00a0non cochées" },
    summaryLeftOut: { one: "{count}\u00a0autre fichier laissé de côté", other: "{count}\u00a0autres fichiers laissés de côté" },
    countNamesToFix: { one: "{count}\u00a0nom à corriger", other: "{count}\u00a0noms à corriger" },
    countClashes: {
      one: "{count}\u00a0nom en double",
      other: "{count}\u00a0noms en double",
    },
    statusConverting: "Conversion en cours\u00a0: {done} sur {total}…",
    statusStopped: "Arrêté après {done} sur {total}.",
    statusFailed: "Une erreur s’est produite et la page s’est arrêtée là (le navigateur indique\u00a0: {error}).",
    reasonFailed: "le convertisseur a échoué (il indique\u00a0: {error}).",
    stop: "Arrêter",
    fixNames: "Rendre tous les noms utilisables",
    onlyWarnings: "N’afficher que les lignes avec des avertissements",
    clear: "Vider la liste",
    tickLabel: "Inclure {rom}",
    moreWarnings: { one: "{count}\u00a0autre avertissement", other: "{count}\u00a0autres avertissements" },
    setAsideTitle: {
      one: "{count}\u00a0fichier laissé de côté, car ce n’est pas une ROM CHIP-8",
      other: "{count}\u00a0fichiers laissés de côté, car ce ne sont pas des ROM CHIP-8",
    },
    setAsideItem: "{file}\u00a0: {kind}",
    takeIn: "Le convertir quand même",
    warnSameRom: "Même ROM que {rom}\u00a0: laissée de côté, sauf si vous la cochez.",
    warnNameCapitals: "«\u00a0{name}\u00a0» contient des majuscules, or les noms se saisissent " +
        "en minuscules sur la calculatrice\u00a0: ce nom s’y écrit «\u00a0{lower}\u00a0».",
    otherRows: { one: "{count}\u00a0autre", other: "{count}\u00a0autres" },
    // Les mots des traitements : archive décompressée, nouveaux noms,
    // arrêt à chaque étape, et fin d’un traitement.
    statusUnpacking: {
      one: "Décompression\u00a0: {count}\u00a0fichier pour l’instant…",
      other: "Décompression\u00a0: {count}\u00a0fichiers pour l’instant…",
    },
    statusNaming: "Nouveaux noms\u00a0: {done} sur {total}…",
    statusStoppedReading: {
      one: "Arrêté pendant la lecture de {count}\u00a0fichier\u00a0: rien n’a été ajouté.",
      other: "Arrêté pendant la lecture de {count}\u00a0fichiers\u00a0: rien n’a été ajouté.",
    },
    statusStoppedUnpacking: "Arrêté pendant la décompression\u00a0: aucun des fichiers n’a été ajouté.",
    statusStoppedNaming: "Arrêté après {done} nouveaux noms sur {total}.",
    statusNotAdded: {
      one: "{count}\u00a0fichier choisi ensuite n’a pas été ajouté.",
      other: "{count}\u00a0fichiers choisis ensuite n’ont pas été ajoutés.",
    },
    statusNamesMadeUsable: { one: "{count}\u00a0nom rendu utilisable.", other: "{count}\u00a0noms rendus utilisables." },
    reasonZipEmpty: "l’archive ne contient aucun fichier.",
    reasonNotConvertedAgain: "sa conversion pour ce modèle et ce dossier a été arrêtée.",

    // Les fichiers mis de côté par set_aside.js, puis ce que la base de
    // données CHIP-8 dit d’une ROM connue (known_game.js).
    kindDotfile: "un fichier de réglages caché",
    kindIcon: "une icône",
    kindKeyMap: "une table de touches",
    kindScript: "un script",
    kindStyleSheet: "une feuille de style",
    kindJson: "des données JSON",
    kindSourceMap: "une table de correspondance des sources (source map)",
    knownBy: "par {authors}",
    knownByIn: "par {authors}, {year}",
    knownIn: "{year}",
    knownKeysMove: { one: "{keys} déplace", other: "{keys} déplacent" },
    knownKeysFire: "{key} tire",
    knownKeysSecond: "{key} est le second bouton",
    knownKeysPlayer2: { one: "{keys} déplace le joueur 2", other: "{keys} déplacent le joueur 2" },
    knownKeysJoin: ", ",
    platformOriginalChip8: "CHIP-8 pour le COSMAC VIP",
    platformHybridVip: "CHIP-8 avec du code machine du COSMAC VIP",
    platformModernChip8: "CHIP-8",
    platformChip8x: "CHIP-8X",
    platformChip48: "CHIP-48",
    platformSuperChip10: "SUPER-CHIP 1.0",
    platformSuperChip: "SUPER-CHIP",
    platformMegaChip: "MEGA-CHIP",
    platformXoChip: "XO-CHIP",
    firstScreenKnownCutShort: "Son premier écran n’est dessiné qu’en partie\u00a0: l’interpréteur " +
        "de cette page n’exécute pas tout ce qu’exécute celui de sa plateforme.",
    // Getting about the page; which download to take.
    skipToRows: "Aller aux lignes",
    toActions: "Vers les actions",
    backToActions: "Retour aux actions",
    downloadsHint: "Prenez le fichier de groupe pour tout envoyer en une seule fois, et l’archive " +
        "ZIP pour avoir chaque ROM dans son propre fichier.",
  },
};
