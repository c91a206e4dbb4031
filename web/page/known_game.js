// What a row says of a ROM the public CHIP-8 database knows (the module's
// knownGame() object): its title, who made it and when, the platform it was
// written for and the keys it uses, as texts in the reader's language. The
// database's own texts (title, authors) are given as they are. Pure
// functions: where the texts go is the view's business.

// The platforms' names as the message keys give them, by database id.
const PLATFORM_KEYS = {
  originalChip8: "platformOriginalChip8",
  hybridVIP: "platformHybridVip",
  modernChip8: "platformModernChip8",
  chip8x: "platformChip8x",
  chip48: "platformChip48",
  superchip1: "platformSuperChip10",
  superchip: "platformSuperChip",
  megachip8: "platformMegaChip",
  xochip: "platformXoChip",
};

// A CHIP-8 key as its keypad writes it: 0 to 9, A to F.
function keyName(key) {
  return key.toString(16).toUpperCase();
}

// The distinct keys of `names` in `keys`, in keypad order.
function keysOf(keys, names) {
  const found = names.map((name) => keys[name]).filter((key) => Number.isInteger(key));
  return [...new Set(found)].sort((a, b) => a - b).map(keyName);
}

// The name of the platform `id` in t's language, or the id itself for one
// this page has no name for.
export function platformName(id, t) {
  return Object.hasOwn(PLATFORM_KEYS, id) ? t.text(PLATFORM_KEYS[id]) : id;
}

// The texts of a known game's row, by t (language.js's translator):
// { title, credit ("by A and B, 1991", or null when the database names
// neither), platform (the preferred one's name, or null), keys ("4 and 6
// move, 5 fires", or null when it lists none) }. Null for no known game.
export function knownGameTexts(game, t) {
  if (game === null || typeof game !== "object") return null;
  const list = (items) => new Intl.ListFormat(t.code, { type: "conjunction" }).format(items);
  const authors = Array.isArray(game.authors) ? game.authors : [];
  const year = typeof game.year === "string" && game.year !== "" ? game.year : null;
  let credit = null;
  if (authors.length > 0 && year) credit = t.text("knownByIn", { authors: list(authors), year });
  else if (authors.length > 0) credit = t.text("knownBy", { authors: list(authors) });
  else if (year) credit = t.text("knownIn", { year });
  const platforms = Array.isArray(game.platforms) ? game.platforms : [];
  return {
    title: String(game.title ?? ""),
    credit,
    platform: platforms.length > 0 ? platformName(platforms[0], t) : null,
    keys: keysText(game.keys ?? {}, t, list),
  };
}

// The keys by what they do: the moves, the first and second buttons, the
// second player's moves; null when the ROM lists none.
function keysText(keys, t, list) {
  const said = [];
  const moves = keysOf(keys, ["up", "down", "left", "right"]);
  if (moves.length > 0) said.push(t.text("knownKeysMove", { count: moves.length, keys: list(moves) }));
  for (const [name, key] of [["a", "knownKeysFire"], ["b", "knownKeysSecond"]]) {
    const [button] = keysOf(keys, [name]);
    if (button !== undefined) said.push(t.text(key, { key: button }));
  }
  const second = keysOf(keys, ["player2Up", "player2Down"]);
  if (second.length > 0) {
    said.push(t.text("knownKeysPlayer2", { count: second.length, keys: list(second) }));
  }
  return said.length > 0 ? said.join(t.text("knownKeysJoin")) : null;
}
