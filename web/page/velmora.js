// The page's behaviour, the entry of the page's script (the build bundles
// it with every module it imports into velmora.html): reads the chosen or
// dropped ROMs and ZIP packs of ROMs, has batch.js convert them with the
// WebAssembly module as the command line would, shows each row with its
// variable name to edit and its warnings, and offers each link file, all of
// them in one ZIP and in one group file (or in parts that each fit in a
// calculator, made by group_parts.js), as downloads, with every text in the
// reader's language (language.js). It holds the view alone: what the rows
// are, what they warn about and what the downloads hold come from batch.js.
// Nothing is sent anywhere.
import * as batch from "./batch.js";
import * as groupParts from "./group_parts.js";
import * as language from "./language.js";
import { nameWarnings } from "./warnings.js";
import { LIMITS } from "./zip_reader.js";

const form = document.getElementById("options");
const romsInput = document.getElementById("roms");
const romsChosen = document.getElementById("roms-chosen");
const calcSelect = document.getElementById("calc");
const folderInput = document.getElementById("folder");
const folderWarnings = document.getElementById("folder-warnings");
const status = document.getElementById("status");
const results = document.getElementById("results");
const saveAll = document.getElementById("save-all");
const saveGroup = document.getElementById("save-group");
const groupBlocked = document.getElementById("group-blocked");
const groupSizeText = document.getElementById("group-size");
const groupPartList = document.getElementById("group-parts");
const groupFailed = document.getElementById("group-failed");
const languageSelect = document.getElementById("language");

let converter = null;
let files = [];     // { name, bytes } or { name, readError } as chosen or dropped
let sources = [];   // one per row: the files with each ZIP's entries in its place
let rows = [];      // what batch.js made of each source
// Each converted row's elements: { line (its results), input (its name field,
// kept while the reader types in it), warningList, url (its download's
// object URL), shown (the clashes it was last shown with) }.
const views = new Map();
let chosen = ["romsNoneChosen", {}];  // what the chooser says
let batchUrls = [];  // the ZIP's and the group's object URLs, freed when remade
let groupRows = [];  // the rows the group file holds, made when its link is followed
let run = 0;        // a newer choice makes an unfinished older one moot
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

function url(bytes, type) {
  return URL.createObjectURL(new Blob([bytes], { type }));
}

// Where a row's ROM came from, as its row says it.
function origin(source) {
  if (source.archive === undefined) return source.name;
  return t.text("fromArchive", { path: source.path, archive: source.archive });
}

function stored(result) {
  return decoder.decode(result.folder) + "\\" + decoder.decode(result.variable);
}

function list(texts) {
  return new Intl.ListFormat(t.code, { type: "conjunction" }).format(texts);
}

function warningText(warning, index) {
  if (warning.key === "warnNotRom") return t.text("warnNotRom", { kind: t.text(warning.kind) });
  if (warning.key === "warnClash") {
    const others = warning.others.map((i) => origin(rows[i].source));
    return t.text("warnClash", {
      variable: stored(rows[index].result),
      others: list(others),
      count: others.length,
    });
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
    const reason = t.text(key, shown);
    return t.text("archiveRefused", { archive: source.name, reason });
  }
  let reason;
  if (source.readError) reason = t.text("reasonUnreadable", { error: source.readError });
  else if (source.refusal) reason = t.text(source.refusal.key, source.refusal.params);
  else if (source.kind) {
    // A picture is called one before it is called too long.
    reason = t.text("reasonNotRom", { kind: t.text(source.kind),
                                      size: bytes(row.result.romSize), max: bytes(converter.maxRomSize) });
  } else {
    reason = t.text("reasonTooLong",
                    { size: bytes(row.result.romSize), max: bytes(converter.maxRomSize) });
  }
  return t.text("refused", { rom: origin(source), reason });
}

// The row's elements: its line of results, its name field (kept while the
// reader types in it) and its warnings.
function rowItem(row, index) {
  const item = document.createElement("li");
  if (!batch.converted(row)) {
    item.className = "refused";
    item.textContent = refusalText(row);
    return item;
  }
  const view = { url: null, shown: null };
  view.line = document.createElement("p");
  view.line.id = "row-" + index;
  const field = document.createElement("div");
  field.className = "row-name";
  const label = document.createElement("label");
  label.htmlFor = "name-" + index;
  label.textContent = t.text("varNameLabel");
  view.input = document.createElement("input");
  Object.assign(view.input, { id: "name-" + index, type: "text", autocomplete: "off",
                              autocapitalize: "off", spellcheck: false });
  view.input.setAttribute("aria-describedby", view.line.id + " warnings-" + index);
  view.input.value = row.varName ?? row.result.variableName;
  view.input.addEventListener("input", () => rename(index, view.input.value));
  field.append(label, view.input);
  view.warningList = document.createElement("ul");
  view.warningList.className = "warnings";
  view.warningList.id = "warnings-" + index;
  item.append(view.line, field, view.warningList);
  views.set(row, view);
  return item;
}

// Fills in what a row shows of its conversion; its name field is left alone.
function showRow(row, view, index, clashing) {
  if (view.url) URL.revokeObjectURL(view.url);
  view.url = url(row.result.bytes, "application/octet-stream");
  const link = document.createElement("a");
  link.href = view.url;
  link.download = row.downloadName;
  link.textContent = row.downloadName;
  const variable = document.createElement("code");
  variable.textContent = stored(row.result);
  view.line.replaceChildren(...t.parts("converted", {
    file: link, variable, rom: origin(row.source),
    romSize: bytes(row.result.romSize), compressedSize: bytes(row.result.compressedSize),
  }));
  const warnings = [...row.warnings];
  if (clashing.length > 0) warnings.unshift({ key: "warnClash", others: clashing });
  view.warningList.replaceChildren(...warnings.map((warning) => {
    const entry = document.createElement("li");
    entry.textContent = warningText(warning, index);
    return entry;
  }));
  view.warningList.hidden = warnings.length === 0;
}

function batchUrl(bytes, type) {
  batchUrls.push(url(bytes, type));
  return batchUrls.at(-1);
}

// Everything that depends on all the rows at once: the clashes, the
// summary, the ZIP and the group file, as batch.js makes them.
function showBatch() {
  batchUrls.forEach((u) => URL.revokeObjectURL(u));
  batchUrls = [];
  const { clashing, summary: counts, zip, group } = batch.batchResult(converter, rows, settings());
  rows.forEach((row, i) => {
    const view = views.get(row);
    if (!view) return;
    // Only the rows whose conversion or clashes changed are made again.
    const shown = clashing[i].join(",");
    if (view.shown !== shown) showRow(row, view, i, clashing[i]);
    view.shown = shown;
  });
  const summary = { converted: t.text("summaryConverted", { count: counts.converted }) };
  if (counts.refused) summary.refused = t.text("summaryRefused", { count: counts.refused });
  let text = t.text(counts.refused ? "summaryWithRefused" : "summary", summary);
  if (counts.warnings) text += " " + t.text("summaryWarnings", { count: counts.warnings });
  // Made again from the rows in a new language.
  statusText = null;
  status.textContent = text;
  saveAll.hidden = saveGroup.hidden = zip === null;
  groupBlocked.hidden = groupSizeText.hidden = groupPartList.hidden = groupFailed.hidden = true;
  if (zip === null) return;
  saveAll.href = batchUrl(zip.bytes, "application/zip");
  saveAll.download = zip.name;
  // Two rows that clash leave the group disabled and say why.
  if (group.blocked) {
    disableGroup();
    groupBlocked.hidden = false;
    return;
  }
  showGroup(group.rows);
}

function disableGroup() {
  saveGroup.removeAttribute("href");
  saveGroup.setAttribute("aria-disabled", "true");
}

function kilobytes(size) {
  return t.text("kilobyteCount", { count: Math.ceil(size / 1000) });
}

// The group file and its parts are made when their links are followed:
// until then "#" keeps each a link; the sizes are counted from the rows'
// files. The module names the group ("velmora.89g") even of no ROM.
function showGroup(rows) {
  groupRows = rows;
  const { calc, folder } = settings();
  const name = converter.group({ calc, folder, roms: [] }).outputName;
  const size = groupParts.groupSize(converter, rows);
  saveGroup.download = name;
  if (size > converter.maxGroupSize) disableGroup();
  else {
    saveGroup.removeAttribute("aria-disabled");
    saveGroup.href = "#";
  }
  groupSizeText.hidden = false;
  if (size <= converter.variableRam) {
    groupSizeText.textContent = t.text("groupSize", { count: rows.length, size: kilobytes(size) });
    return;
  }
  const parts = groupParts.parts(converter, rows, converter.variableRam);
  groupSizeText.textContent = t.text("groupTooLarge", {
    count: parts.length, size: kilobytes(size), ram: kilobytes(converter.variableRam),
  });
  if (size > converter.maxGroupSize) {
    const max = t.text("mebibyteCount", { count: Math.ceil(converter.maxGroupSize / 2 ** 20) });
    groupSizeText.textContent += " " + t.text("groupOverMax", { max });
  }
  groupPartList.replaceChildren(...parts.map((part, i) => {
    const link = document.createElement("a");
    link.href = "#";
    link.download = link.textContent = groupParts.partName(name, i + 1);
    makeWhenFollowed(link, () => groupParts.partFile(converter, part, i + 1, settings()));
    const item = document.createElement("li");
    item.append(...t.parts("groupPart", { file: link, count: part.rows.length, size: kilobytes(part.size) }));
    return item;
  }));
  groupPartList.hidden = false;
}

// The first time a group file's link is followed, its file is made and the
// link points at it before the browser follows it; a failure is said in
// words instead.
function makeWhenFollowed(link, make) {
  link.addEventListener("click", (event) => {
    if (link.getAttribute("href") !== "#") return;
    const group = make();
    if (!group.bytes) {
      event.preventDefault();
      groupFailed.textContent = t.text("groupFailed", { error: group.error });
      groupFailed.hidden = false;
      return;
    }
    link.href = batchUrl(group.bytes, "application/octet-stream");
    link.download = group.outputName;
  });
}

makeWhenFollowed(saveGroup, () => batch.groupFile(converter, groupRows, settings()));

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

// Converts every row again (a new model or folder, or new files), keeping
// the names typed into the rows.
function showResults() {
  for (const view of views.values()) if (view.url) URL.revokeObjectURL(view.url);
  views.clear();
  showFolderWarnings();
  if (!converter) return;
  if (files.length === 0) {
    rows = [];
    results.replaceChildren();
    saveAll.hidden = saveGroup.hidden = groupBlocked.hidden = true;
    groupSizeText.hidden = groupPartList.hidden = groupFailed.hidden = true;
    setStatus("statusNoRom");
    return;
  }
  rows = sources.map((source, i) => {
    const varName = rows[i]?.source === source ? rows[i].varName : null;
    return batch.convertRow(converter, source, settings(), varName);
  });
  results.replaceChildren(...rows.map(rowItem));
  showBatch();
}

// The renamed row is a new row of the same source, shown in the old one's
// elements.
function rename(index, name) {
  const view = views.get(rows[index]);
  views.delete(rows[index]);
  rows[index] = batch.convertRow(converter, rows[index].source, settings(), name);
  view.shown = null;
  views.set(rows[index], view);
  showBatch();
}

async function useFiles(list, how) {
  const mine = ++run;
  setChosen(how, { count: list.length });
  setStatus("statusReading", { count: list.length });
  // A file moved or deleted since it was chosen cannot be read; the
  // others still convert. Of a file larger than any ROM or archive the page
  // takes, only the start is read: enough to refuse it.
  const read = await Promise.all(Array.from(list, async (file) => {
    try {
      const limit = LIMITS.fileSize + 1;
      const whole = file.size <= limit ? file : file.slice(0, limit);
      return { name: file.name, bytes: new Uint8Array(await whole.arrayBuffer()), size: file.size };
    } catch (error) {
      return { name: file.name, readError: error.message || String(error) };
    }
  }));
  if (mine !== run) return;
  files = read;
  sources = converter ? batch.sources(files, converter.maxRomSize) : [];
  rows = [];
  showResults();
}

romsInput.addEventListener("change", () => useFiles(romsInput.files, "romsChosen"));
form.addEventListener("input", (event) => {
  if (event.target === calcSelect || event.target === folderInput) showResults();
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
  useFiles(event.dataTransfer.files, "romsDropped");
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
  if (converter && files.length > 0) showResults();
  else showFolderWarnings();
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
  sources = batch.sources(files, converter.maxRomSize);
  showResults();
}).catch((error) => {
  converter = null;
  setStatus("statusStartFailed", { error: String(error) });
});
