// The page's behaviour, the entry of the page's script (the build bundles
// it with every module it imports into velmora.html): reads the chosen or
// dropped ROMs and ZIP packs of ROMs, has batch.js convert them with the
// WebAssembly module as the command line would, a slice of work at a time,
// and shows each ROM's row (its tick, the picture of its first screen, its
// download, its variable name to edit, its warnings), the files set aside as not ROMs, and above the rows
// the summary and the actions: make all names usable, the ZIP and the group
// file (made when asked for; in parts that each fit in a calculator when it
// would not, chosen by group_parts.js), only the rows with warnings, clear. Every text
// is in the reader's language (language.js). It holds the view alone: what
// the rows are, what they warn about and what the downloads hold come from
// batch.js. Nothing is sent anywhere.
import * as batch from "./batch.js";
import * as groupParts from "./group_parts.js";
import * as language from "./language.js";
import { drawFirstScreen, firstScreenAlt, firstScreenFacts } from "./first_screen.js";
import { nameWarnings } from "./warnings.js";

const $ = (id) => document.getElementById(id);
const form = $("options");
const romsInput = $("roms");
const romsChosen = $("roms-chosen");
const calcSelect = $("calc");
const folderInput = $("folder");
const folderWarnings = $("folder-warnings");
const status = $("status");
const counts = $("counts");
const stopButton = $("stop");
const fixNames = $("fix-names");
const clearButton = $("clear");
const onlyWarnings = $("only-warnings");
const results = $("results");
const saveAll = $("save-all");
const saveGroup = $("save-group");
const groupBlocked = $("group-blocked");
const groupSizeText = $("group-size");
const groupPartList = $("group-parts");
const groupFailed = $("group-failed");
const setAsideBox = $("set-aside");
const setAsideTitle = $("set-aside-title");
const setAsideList = $("set-aside-list");
const languageSelect = $("language");

let converter = null;
let rows = [];        // what batch.js made of each ROM, in the list's order
let setAside = [];    // the sources set aside as not ROMs
let index = null;     // batch.clashIndex() of the rows
let seen = batch.romIndex();  // the ROMs of the rows so far, for "same ROM as"
// Each converted row's elements, by its index: { item, tick, picture (its
// canvas), drawn (whether the picture is on it), link, line, input (its name
// field, kept while the reader types in it), warnings (with first, its first
// warning, and more, moreText, the others folded), facts (what the picture's
// run met, in words), url (its download's object URL) }.
const views = new Map();
// Each ROM's first screen, run when its row first comes into view: a rename
// or a new model keeps the source, and so its picture.
const screens = new WeakMap();
let chosen = ["romsNoneChosen", {}];  // what the chooser says
let batchUrls = { zip: null, group: null };  // made when asked for, freed when stale
let partUrls = [];    // the group parts' files, made when asked for, freed when stale
let run = 0;          // a newer choice or a Stop makes an unfinished older one moot
let busy = null;      // what the status says while work runs: [key, params]
let t = language.translator(language.initial(navigator.languages ?? []));
let statusText = ["statusLoading", {}];  // what the status says, redone in a new language

const decoder = new TextDecoder();

function bytes(count) {
  return t.text("byteCount", { count });
}

function setStatus(key, params = {}) {
  statusText = [key, params];
  status.textContent = t.text(key, params);
}

function setChosen(key, params = {}) {
  chosen = [key, params];
  romsChosen.textContent = t.text(key, params);
}

function settings() {
  return { calc: calcSelect.value, folder: folderInput.value };
}

function url(data, type) {
  return URL.createObjectURL(new Blob([data], { type }));
}

// Where a row's ROM came from, as its row says it.
function origin(source) {
  if (source.archive === undefined) return source.name;
  return t.text("fromArchive", { path: source.path, archive: source.archive });
}

function stored(result) {
  return decoder.decode(result.folder) + "\\" + decoder.decode(result.variable);
}

// Made once per language: thousands of rows' warnings use it.
let listFormat = null;
function list(texts) {
  if (listFormat?.resolvedOptions().locale !== t.code)
    listFormat = new Intl.ListFormat(t.code, { type: "conjunction" });
  return listFormat.format(texts);
}

function warningText(warning, i) {
  if (warning.key === "warnNotRom") return t.text("warnNotRom", { kind: t.text(warning.kind) });
  if (warning.key === "warnSameRom") return t.text("warnSameRom", { rom: origin(warning.source) });
  if (warning.key === "warnClash") {
    const others = warning.others.map((j) => origin(rows[j].source));
    const more = warning.count - others.length;
    if (more > 0) others.push(t.text("otherRows", { count: more }));
    return t.text("warnClash", { variable: stored(rows[i].result), others: list(others), count: warning.count });
  }
  if (warning.key === "warnNameCharacters") {
    // A space is named: quoted, it would show as nothing.
    const quoted = warning.characters.map((text) =>
      (text === " " ? t.text("characterSpace") : t.text("quoted", { text })));
    return t.text(warning.key, { ...warning.params, characters: list(quoted) });
  }
  return t.text(warning.key, warning.params ?? {});
}

function refusalText(row) {
  const source = row.source;
  if (source.archiveRefusal) {
    const { key, params } = source.archiveRefusal;
    const shown = { ...params };
    if (key === "reasonZipTooLarge" || key === "reasonZipFileTooLarge") {
      shown.size = t.text("mebibyteCount", { count: Math.ceil(params.size / 2 ** 20) });
      shown.max = t.text("mebibyteCount", { count: params.max / 2 ** 20 });
    }
    return t.text("archiveRefused", { archive: source.name, reason: t.text(key, shown) });
  }
  let reason;
  if (source.readError) reason = t.text("reasonUnreadable", { error: source.readError });
  else if (source.refusal) reason = t.text(source.refusal.key, source.refusal.params);
  else if (row.result?.failed) reason = t.text("reasonFailed", { error: row.result.error });
  else reason = t.text("reasonTooLong", { size: bytes(row.result.romSize), max: bytes(converter.maxRomSize) });
  return t.text("refused", { rom: origin(source), reason });
}

function element(tag, props = {}) {
  return Object.assign(document.createElement(tag), props);
}

// The row's elements: its tick, its line of results (with its download),
// its name field (kept while the reader types in it) and its warnings.
function rowItem(i) {
  const row = rows[i];
  const item = element("li", { className: "row" });
  if (!batch.converted(row)) {
    item.classList.add("refused");
    item.textContent = refusalText(row);
    views.set(i, { item });
    return item;
  }
  const view = { item, url: null };
  view.tick = element("input", { type: "checkbox", id: "tick-" + i, checked: row.ticked });
  view.tickLabel = element("label", { htmlFor: view.tick.id, className: "visually-hidden" });
  view.tick.addEventListener("change", () => tick(i, view.tick.checked));
  view.picture = element("canvas", { className: "first-screen" });
  view.drawn = false;
  view.line = element("p", { id: "row-" + i, className: "line" });
  const field = element("div", { className: "row-name" });
  view.nameLabel = element("label", { htmlFor: "name-" + i });
  view.input = element("input", { id: "name-" + i, type: "text", autocomplete: "off",
                                  autocapitalize: "off", spellcheck: false });
  // Its warnings, those folded behind "more" too, are the field's
  // description: a screen reader says them all on the field.
  view.input.setAttribute("aria-describedby", `${view.line.id} warnings-${i} more-${i}`);
  view.input.value = row.varName ?? row.result.variableName;
  view.input.addEventListener("input", () => rename(i, view.input.value));
  field.append(view.nameLabel, view.input);
  view.warnings = element("div", { className: "warnings", id: "warnings-" + i });
  view.facts = element("p", { className: "first-screen-facts", hidden: true });
  // The texts beside the picture, which a narrow screen puts under it.
  const body = element("div", { className: "row-body" });
  body.append(view.line, field, view.warnings, view.facts);
  item.append(view.tick, view.tickLabel, view.picture, body);
  views.set(i, view);
  showRow(i);
  return item;
}

// Fills in what a row shows of its conversion; its name field is left alone.
function showRow(i) {
  const row = rows[i];
  const view = views.get(i);
  if (!view.line) {
    view.item.textContent = refusalText(row);
    return;
  }
  // The file's URL is made when its link is followed: thousands of rows
  // make none until then.
  if (view.url) URL.revokeObjectURL(view.url);
  view.url = null;
  const link = element("a", { href: "#", download: row.downloadName, textContent: row.downloadName });
  link.addEventListener("click", () => {
    if (!view.url) view.url = link.href = url(rows[i].result.bytes, "application/octet-stream");
  });
  const variable = element("code", { textContent: stored(row.result) });
  view.line.replaceChildren(...t.parts("converted", {
    file: link, variable, rom: origin(row.source),
    romSize: bytes(row.result.romSize), compressedSize: bytes(row.result.compressedSize),
  }));
  view.tickLabel.textContent = t.text("tickLabel", { rom: origin(row.source) });
  view.nameLabel.textContent = t.text("varNameLabel");
  showFirstScreenTexts(i);
  showMarks(i);
}

// A converted row's first screen, run once per ROM.
function screenOf(source) {
  if (!screens.has(source)) screens.set(source, converter.firstScreen(source.bytes));
  return screens.get(source);
}

// Draws the row's picture the first time it comes into view; a ROM the
// interpreter could not run shows none.
function showFirstScreen(i) {
  const view = views.get(i);
  if (!view?.picture || view.drawn) return;
  view.drawn = drawFirstScreen(view.picture, screenOf(rows[i].source));
  view.picture.hidden = !view.drawn;
  if (view.drawn) view.picture.setAttribute("role", "img");
  showFirstScreenTexts(i);
}

// The picture's text alternative and what its run met, in the reader's
// language; nothing before it is drawn. A keystroke's rename leaves both
// as they were, untouched.
function showFirstScreenTexts(i) {
  const view = views.get(i);
  if (!view.drawn) return;
  const alt = firstScreenAlt(rows[i].source.name);
  const label = t.text(alt.key, alt.params);
  if (view.picture.getAttribute("aria-label") !== label) view.picture.setAttribute("aria-label", label);
  const facts = firstScreenFacts(screenOf(rows[i].source)).map(({ key, params }) => t.text(key, params)).join(" ");
  if (view.facts.textContent !== facts) view.facts.textContent = facts;
  view.facts.hidden = facts === "";
}

// The row's tick and warnings, which other rows' names change too: the
// first warning in sight, the others on demand.
function showMarks(i) {
  const view = views.get(i);
  if (!view.line) return;
  const row = rows[i];
  view.tick.checked = row.ticked;
  const texts = batch.rowWarnings(rows, index, i).map((warning) => warningText(warning, i));
  view.item.classList.toggle("clean", texts.length === 0);
  view.first?.remove();
  view.first = texts.length ? element("p", { className: "warning-text", textContent: texts[0] }) : null;
  if (view.first) view.warnings.prepend(view.first);
  // Chromium pays for a <details> put in the page with a pass over every
  // other one (30 ms a keystroke with 10,000 rows): a row's is made when it
  // first has warnings to fold, then kept, its texts changed in place and
  // hidden while there are none.
  if (texts.length > 1 && !view.more) {
    view.more = element("details");
    view.more.append(element("summary"), element("ul"));
    // What the name field's description says of them while they are folded.
    view.moreText = element("span", { id: "more-" + i, hidden: true });
    view.warnings.append(view.more, view.moreText);
  }
  if (view.more) {
    const folded = texts.slice(1);
    view.more.hidden = folded.length === 0;
    view.more.firstChild.textContent = t.text("moreWarnings", { count: folded.length });
    view.more.lastChild.replaceChildren(...folded.map((text) =>
      element("li", { className: "warning-text", textContent: text })));
    view.moreText.textContent = folded.join(" ");
  }
  view.warnings.hidden = texts.length === 0;
}

// The ZIP and the group file are made again when next asked for.
function downloadsStale() {
  for (const key of ["zip", "group"]) {
    if (batchUrls[key]) URL.revokeObjectURL(batchUrls[key]);
    batchUrls[key] = null;
  }
  partUrls.forEach((made) => URL.revokeObjectURL(made));
  partUrls = [];
  for (const link of groupPartList.querySelectorAll("a")) link.href = "#";
}

// The summary, the counts and the actions, from the rows as they are;
// `sizesKept` when only names changed, each to one of the same file size.
function showSummary(sizesKept = false) {
  downloadsStale();
  const any = rows.length > 0 || setAside.length > 0;
  clearButton.hidden = onlyWarnings.parentElement.hidden = !any || Boolean(busy);
  if (busy) {
    status.textContent = t.text(...busy);
    statusText = busy;
  } else if (any) {
    const c = batch.summary(rows, index, setAside.length);
    const parts = [t.text("summaryConverted", { count: c.roms })];
    if (c.unticked) parts.push(t.text("summaryUnticked", { count: c.unticked }));
    if (c.refused) parts.push(t.text("summaryRefused", { count: c.refused }));
    if (c.leftOut) parts.push(t.text("summaryLeftOut", { count: c.leftOut }));
    const stopped = statusText?.[0] === "statusStopped" ? [t.text(...statusText)] : [];
    // Made again from the rows in a new language.
    statusText = stopped.length ? statusText : null;
    status.textContent = [...stopped, t.text("summary", { parts: parts.join(t.text("summaryJoin")) })].join(" ");
    const fix = [];
    if (c.namesToFix) fix.push(t.text("countNamesToFix", { count: c.namesToFix }));
    if (c.clashes) fix.push(t.text("countClashes", { count: c.clashes }));
    counts.textContent = fix.length ? t.text("summary", { parts: fix.join(t.text("summaryJoin")) }) : "";
    counts.hidden = fix.length === 0;
    fixNames.disabled = c.namesToFix === 0;
  }
  stopButton.hidden = !busy;
  const blocked = busy ? "busy" : batch.groupBlocked(rows, index);
  saveAll.hidden = saveGroup.hidden = fixNames.hidden = blocked === "none" || blocked === "busy";
  groupBlocked.textContent = blocked === "clash" ? t.text("groupBlocked") : "";
  groupBlocked.hidden = blocked !== "clash";
  if (blocked) disableGroup();
  else {
    saveGroup.removeAttribute("aria-disabled");
    saveGroup.href = "#";
  }
  showGroupSize(blocked, sizesKept);
  saveAll.href = "#";
  saveAll.download = "velmora-" + settings().calc + ".zip";
  setAsideBox.hidden = setAside.length === 0;
  setAsideTitle.textContent = t.text("setAsideTitle", { count: setAside.length });
}

function disableGroup() {
  saveGroup.removeAttribute("href");
  saveGroup.setAttribute("aria-disabled", "true");
}

function kilobytes(size) {
  return t.text("kilobyteCount", { count: Math.ceil(size / 1000) });
}

// The group file's size, counted from the counted rows' files; when a
// calculator cannot hold it at once, the parts that each fit, as links whose
// files are made when followed (and the whole group is not offered past
// what link software reads). The module names the group ("velmora.89g")
// even of no ROM. Counted again only when the counted rows or their sizes
// changed: with 10,000 rows that is most of a keystroke's work.
let groupShown = null;  // the group size shown, while it holds
function showGroupSize(blocked, sizesKept) {
  groupFailed.hidden = true;
  groupSizeText.hidden = groupPartList.hidden = Boolean(blocked);
  if (!sizesKept) groupShown = null;
  if (blocked) return;
  groupShown ??= countGroup();
  groupPartList.hidden = groupShown <= converter.variableRam;
  if (groupShown > converter.maxGroupSize) disableGroup();
}

function countGroup() {
  const counted = rows.filter(batch.counted);
  const size = groupParts.groupSize(converter, counted);
  groupSizeText.textContent = t.text("groupSize", { count: counted.length, size: kilobytes(size) });
  if (size <= converter.variableRam) return size;
  const parts = groupParts.parts(converter, counted, converter.variableRam);
  groupSizeText.textContent = t.text("groupTooLarge", {
    count: parts.length, size: kilobytes(size), ram: kilobytes(converter.variableRam),
  });
  if (size > converter.maxGroupSize) {
    const max = t.text("mebibyteCount", { count: Math.ceil(converter.maxGroupSize / 2 ** 20) });
    groupSizeText.textContent = t.text("groupOverMax", { max }) + " " + groupSizeText.textContent;
  }
  const { calc, folder } = settings();
  const name = converter.group({ calc, folder, roms: [] }).outputName;
  let first = 0;
  groupPartList.replaceChildren(...parts.map((part, i) => {
    const from = first;
    first += part.rows.length;
    const link = element("a", { href: "#", download: groupParts.partName(name, i + 1) });
    link.textContent = link.download;
    link.addEventListener("click", (event) => {
      if (link.getAttribute("href") !== "#") return;
      // Its rows as they are now, renamed since the list was made maybe.
      const now = { ...part, rows: rows.filter(batch.counted).slice(from, from + part.rows.length) };
      const made = groupParts.partFile(converter, now, i + 1, settings());
      if (!followMade(event, made)) return;
      partUrls.push(link.href = url(made.bytes, "application/octet-stream"));
      link.download = made.outputName;
    });
    const item = element("li", {});
    item.append(...t.parts("groupPart", { file: link, count: part.rows.length, size: kilobytes(part.size) }));
    return item;
  }));
  return size;
}

// A group file made on a click, or its failure said in words instead of
// following the link: whether the link may be followed.
function followMade(event, made) {
  if (made?.bytes) return true;
  event.preventDefault();
  if (made) {
    groupFailed.textContent = t.text("groupFailed", { error: made.error });
    groupFailed.hidden = false;
  }
  return false;
}

// Made when the reader asks: the link gets the file's URL before the
// browser follows it.
saveAll.addEventListener("click", () => {
  if (batchUrls.zip) return;
  const made = batch.zipFile(rows, settings());
  batchUrls.zip = saveAll.href = url(made.bytes, "application/zip");
  saveAll.download = made.name;
});
saveGroup.addEventListener("click", (event) => {
  if (batchUrls.group) return;
  const made = saveGroup.hasAttribute("aria-disabled") ? null : batch.groupFile(converter, rows, settings());
  if (!followMade(event, made)) return;
  batchUrls.group = saveGroup.href = url(made.bytes, "application/octet-stream");
  saveGroup.download = made.outputName;
});

function showFolderWarnings() {
  // The folder is the converter's until it has started.
  if (!converter) {
    folderWarnings.hidden = true;
    return;
  }
  const field = new TextEncoder().encode(folderInput.value).subarray(0, 8);
  const warnings = folderInput.value === "" ? [{ key: "warnFolderEmpty" }]
                                            : nameWarnings(field, "folder");
  folderWarnings.textContent = warnings.map((w) => warningText(w)).join(" ");
  folderWarnings.hidden = warnings.length === 0;
}

function showSetAside() {
  setAsideList.replaceChildren(...setAside.map((source, k) => {
    const item = element("li");
    const what = element("span", { id: "aside-" + k,
                                   textContent: t.text("setAsideItem", { file: origin(source), kind: t.text(source.setAside) }) });
    const take = element("button", { type: "button", textContent: t.text("takeIn") });
    take.setAttribute("aria-describedby", what.id);
    take.addEventListener("click", () => takeIn(source));
    item.append(what, " ", take);
    return item;
  }));
}

// Work on many rows, a slice at a time with the status saying how far it
// is, that Stop or a newer choice ends: work(i) for each of `count`.
async function sliced(count, work) {
  const mine = ++run;
  busy = ["statusConverting", { done: 0, total: count }];
  showSummary();
  const done = await batch.inSlices(count, work, {
    stopped: () => mine !== run,
    progress: (n) => {
      if (mine !== run) return;
      busy = ["statusConverting", { done: n, total: count }];
      status.textContent = t.text(...busy);
    },
  });
  if (mine !== run && busy?.[0] !== "stopping") return { done, superseded: true };
  const stopped = busy?.[0] === "stopping";
  busy = null;
  statusText = stopped ? ["statusStopped", { done, total: count }] : null;
  return { done, superseded: false };
}

// The rows are shown in lists of CHUNK: a change to one row lays out its
// list and the lists around it, not every row of a pack of thousands, and a
// list out of sight is not laid out at all (content-visibility).
// The lists near the view have their rows' pictures drawn: list k holds the
// rows from k * CHUNK, since rows are only ever added at the end.
const CHUNK = 100;
const chunksInView = new Set();
const inView = new IntersectionObserver((entries) => {
  for (const { target, isIntersecting } of entries) {
    if (!isIntersecting) {
      chunksInView.delete(target);
      continue;
    }
    chunksInView.add(target);
    const first = Array.prototype.indexOf.call(results.children, target) * CHUNK;
    for (let i = first; i < first + target.childElementCount; ++i) showFirstScreen(i);
  }
}, { rootMargin: "50% 0px" });

function showItems(items) {
  while (items.length > 0) {
    let chunk = results.lastElementChild;
    if (!chunk || chunk.childElementCount >= CHUNK) {
      chunk = results.appendChild(element("ul", { className: "rows" }));
      inView.observe(chunk);
    }
    const first = results.childElementCount * CHUNK - CHUNK + chunk.childElementCount;
    const added = items.splice(0, CHUNK - chunk.childElementCount);
    chunk.append(...added);
    // A list already in view is not reported again.
    if (chunksInView.has(chunk)) added.forEach((_, k) => showFirstScreen(first + k));
  }
}

// Appends the rows of `newSources` to the list, converting and showing them
// in slices; the rows whose clash marks they changed show them after.
async function appendRows(newSources) {
  const first = rows.length;
  const items = [];
  const touched = new Set();
  const outcome = await sliced(newSources.length, (k) => {
    const [row] = batch.addRows(converter, [newSources[k]], settings(), seen);
    const i = first + k;
    rows.push(row);
    index.set(i, row).forEach((j) => touched.add(j));
    items.push(rowItem(i));
    // Rows shown a slice at a time, so that the first are there early.
    if (items.length >= CHUNK) showItems(items.splice(0));
  });
  showItems(items.splice(0));
  for (const j of touched) showMarks(j);
  if (!outcome.superseded) showSummary();
}

// Converts every row again (a new model or folder), keeping each row's
// name and tick.
async function convertAgain() {
  showFolderWarnings();
  if (!converter || rows.length === 0) {
    if (converter && !busy) showSummary();
    return;
  }
  index = batch.clashIndex(settings());
  const outcome = await sliced(rows.length, (i) => {
    rows[i] = batch.renamed(converter, rows[i], settings(), rows[i].varName);
    index.set(i, rows[i]);
  });
  if (outcome.superseded) return;
  // The rows not done before a Stop still show what they were.
  for (let i = outcome.done; i < rows.length; ++i) index.set(i, rows[i]);
  rows.forEach((_, i) => showRow(i));
  showSummary();
}

// Every text of the rows and the list of files set aside again, in a new
// language; nothing converts again.
function showAll() {
  rows.forEach((_, i) => showRow(i));
  showSetAside();
  showSummary();
}

function rename(i, name) {
  const before = rows[i];
  rows[i] = batch.renamed(converter, before, settings(), name);
  const sizeKept = batch.counted(before) === batch.counted(rows[i]) &&
                   before.result?.bytes?.length === rows[i].result?.bytes?.length;
  changed([i], index.set(i, rows[i]), sizeKept);
}

function tick(i, ticked) {
  rows[i] = { ...rows[i], ticked };
  changed([], index.set(i, rows[i]));
}

// After rows changed: the rows `redone` show their conversion again, the
// `touched` ones their marks, and the summary its counts (`sizesKept` as
// showSummary() takes it).
function changed(redone, touched, sizesKept = false) {
  if (statusText?.[0] === "statusStopped") statusText = null;
  const shown = new Set(redone);
  for (const i of redone) showRow(i);
  for (const i of touched) if (!shown.has(i)) showMarks(i);
  showSummary(sizesKept);
}

fixNames.addEventListener("click", () => {
  const touched = new Set();
  const redone = [];
  for (const [i, row] of batch.namesMadeUsable(converter, rows, settings(), index)) {
    rows[i] = row;
    views.get(i).input.value = row.varName;
    redone.push(i);
    index.set(i, row).forEach((j) => touched.add(j));
  }
  changed(redone, touched);
});

function takeIn(source) {
  setAside = setAside.filter((s) => s !== source);
  showSetAside();
  const { setAside: _kind, ...rom } = source;
  appendRows([rom]).catch(failed);
}

function clear() {
  ++run;
  busy = null;
  for (const view of views.values()) if (view.url) URL.revokeObjectURL(view.url);
  views.clear();
  inView.disconnect();
  chunksInView.clear();
  rows = [];
  setAside = [];
  seen = batch.romIndex();
  index = batch.clashIndex(settings());
  results.replaceChildren();
  showSetAside();
  romsInput.value = "";
  setChosen("romsNoneChosen");
  setStatus("statusNoRom");
  showSummary();
}

clearButton.addEventListener("click", clear);
stopButton.addEventListener("click", () => {
  busy = ["stopping", {}];
  ++run;
});
onlyWarnings.addEventListener("change", () => results.classList.toggle("only-warnings", onlyWarnings.checked));

// Any fault in a batch is said on the page, and the status ends.
function failed(error) {
  busy = null;
  showSummary();
  setStatus("statusFailed", { error: String(error?.message ?? error) });
}

// The chosen or dropped files are added after the rows already there.
async function useFiles(fileList, how) {
  const picked = Array.from(fileList);
  setChosen(how, { count: picked.length });
  if (!converter) return;
  const mine = ++run;
  busy = ["statusReading", { count: picked.length }];
  showSummary();
  // A file moved or deleted since it was chosen cannot be read; the others
  // still convert. Of each file only what decides it is read.
  const read = [];
  for (const file of picked) read.push(await batch.readFile(file, converter.readLimit));
  // Unpacking a pack of thousands of ROMs takes a while: a slice at a time.
  const all = mine === run ? await batch.sourcesInSlices(read, converter.maxRomSize,
                                                         { stopped: () => mine !== run }) : [];
  if (mine !== run) {
    // Stopped before any row of this choice: the list stays as it was.
    if (busy?.[0] === "stopping") {
      busy = null;
      showSummary();
    }
    return;
  }
  setAside.push(...all.filter((source) => source.setAside));
  showSetAside();
  await appendRows(all.filter((source) => !source.setAside));
}

function take(fileList, how) {
  useFiles(fileList, how).catch(failed);
}

romsInput.addEventListener("change", () => take(romsInput.files, "romsChosen"));
form.addEventListener("input", (event) => {
  if (event.target === calcSelect || event.target === folderInput) convertAgain().catch(failed);
});
form.addEventListener("submit", (event) => event.preventDefault());
results.addEventListener("submit", (event) => event.preventDefault());

// Files dropped anywhere on the page are taken like chosen ones; the
// chooser then says so instead of naming none.
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dragging");
  if (event.dataTransfer.files.length === 0) return;
  romsInput.value = "";
  take(event.dataTransfer.files, "romsDropped");
});

// The models and the folder the command line writes for without options,
// from the converter's own table: the model's name and its file's extension.
// A folder the reader typed before the converter started is kept.
function fillCalculators(module) {
  calcSelect.replaceChildren(...module.calculators.map(({ value, name, extension }) =>
    new Option(`${name} (${extension})`, value)));
  folderInput.defaultValue = module.defaultFolder;
}

// The switch offers every language that has a table, each by its own name.
function fillLanguageSwitch() {
  for (const [code, { name }] of Object.entries(language.languages)) {
    const option = new Option(name, code);
    option.lang = code;
    languageSelect.append(option);
  }
  languageSelect.value = t.code;
}

// Everything shown is made again in the new language; the downloads are
// the same bytes in every language.
function useLanguage(code) {
  t = language.translator(code);
  language.translateMarkup(document, t);
  setChosen(...chosen);
  if (statusText) setStatus(...statusText);
  showFolderWarnings();
  if (converter) showAll();
}

languageSelect.addEventListener("change", () => {
  language.remember(languageSelect.value);
  useLanguage(languageSelect.value);
});

fillLanguageSwitch();
useLanguage(t.code);
// The WebAssembly module's factory is emscripten's script, put inline before
// this one. A failure to start, even a synchronous one, is said on the page.
new Promise((resolve) => resolve(globalThis.createVelmora())).then((module) => {
  fillCalculators(module);
  converter = module;
  index = batch.clashIndex(settings());
  setStatus("statusNoRom");
  showFolderWarnings();
  showSummary();
  if (romsInput.files.length > 0) take(romsInput.files, "romsChosen");
}).catch((error) => {
  converter = null;
  setStatus("statusStartFailed", { error: String(error) });
});
