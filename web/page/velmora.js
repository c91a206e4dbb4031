// The page's view, the entry of the page's script (the build bundles it with
// every module it imports into velmora.html): it shows the page's state
// (page_state.js) and hands the reader's events to it. Above the rows, the
// status (a polite live region that changes at most about once a second
// while a run goes on), the counts and the actions: Stop, make all names
// usable, the ZIP and the group file (made when asked for; in parts that
// each fit in a calculator when it would not, chosen by group_parts.js),
// only the rows with warnings, clear; the rows themselves in a list laid out
// only near the view (row_list.js, row_view.js); the files set aside. Every
// text is in the reader's language (language.js). Nothing is sent anywhere.
import * as batch from "./batch.js";
import { downloadsView } from "./downloads_view.js";
import * as language from "./language.js";
import * as pageState from "./page_state.js";
import { rowList } from "./row_list.js";
import { rowViews } from "./row_view.js";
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
const setAsideBox = $("set-aside");
const setAsideTitle = $("set-aside-title");
const setAsideList = $("set-aside-list");
const languageSelect = $("language");

let t = language.translator(language.initial(navigator.languages ?? []));
let converter = null;
let state = null;     // the page's state, once the converter has started
let rows = null;      // the rows' views (row_view.js)
let list = null;      // the list laid out near the view (row_list.js)
let chosen = ["romsNoneChosen", {}];  // what the chooser says
let startFailure = null;  // why the converter did not start
let downloads = null;  // the ZIP and the group file (downloads_view.js)

// What a run does, in words, and how one ended.
const RUN_TEXTS = {
  [pageState.READING]: ({ total }) => ["statusReading", { count: total }],
  [pageState.UNPACKING]: ({ done }) => ["statusUnpacking", { count: done }],
  [pageState.CONVERTING]: ({ done, total }) => ["statusConverting", { done, total }],
  [pageState.NAMING]: ({ done, total }) => ["statusNaming", { done, total }],
};
const STOPPED_TEXTS = {
  [pageState.READING]: ({ total }) => ["statusStoppedReading", { count: total }],
  [pageState.UNPACKING]: () => ["statusStoppedUnpacking", {}],
  [pageState.CONVERTING]: ({ done, total }) => ["statusStopped", { done, total }],
  [pageState.NAMING]: ({ done, total }) => ["statusStoppedNaming", { done, total }],
};

function element(tag, props = {}) {
  return Object.assign(document.createElement(tag), props);
}

function settings() {
  return { calc: calcSelect.value, folder: folderInput.value };
}

function setChosen(key, params = {}) {
  chosen = [key, params];
  romsChosen.textContent = t.text(key, params);
}

// The live region: while a run goes on it changes at most once a second
// (the latest text shown when the second is up); the end of a run at once.
let announced = 0;
let pending = null;
function announce(text, busy) {
  // What the run does, at once, for the style and for tests: not said.
  status.dataset.phase = state?.run?.phase ?? "";
  clearTimeout(pending);
  pending = null;
  if (status.textContent === text) return;
  const wait = announced + 1000 - performance.now();
  if (busy && wait > 0) {
    pending = setTimeout(() => announce(text, busy), wait);
    return;
  }
  status.textContent = text;
  announced = performance.now();
}

// What the status says: the run's phase, or how the last run ended and the
// summary of the rows.
function statusText() {
  if (!state) return startFailure ? t.text("statusStartFailed", { error: startFailure }) : t.text("statusLoading");
  if (state.run) return t.text(...RUN_TEXTS[state.run.phase](state.run));
  const said = [];
  const ended = state.ended;
  if (ended?.how === pageState.STOPPED) said.push(t.text(...STOPPED_TEXTS[ended.phase](ended)));
  if (ended?.how === pageState.FAILED) said.push(t.text("statusFailed", { error: ended.error }));
  if (ended?.notAdded) said.push(t.text("statusNotAdded", { count: ended.notAdded }));
  if (ended?.named) said.push(t.text("statusNamesMadeUsable", { count: ended.named }));
  if (state.rows.length === 0 && state.setAside.length === 0) {
    if (said.length === 0) said.push(t.text("statusNoRom"));
    return said.join(" ");
  }
  const c = state.summary();
  const parts = [t.text("summaryConverted", { count: c.roms })];
  if (c.unticked) parts.push(t.text("summaryUnticked", { count: c.unticked }));
  if (c.refused) parts.push(t.text("summaryRefused", { count: c.refused }));
  if (c.leftOut) parts.push(t.text("summaryLeftOut", { count: c.leftOut }));
  said.push(t.text("summary", { parts: parts.join(t.text("summaryJoin")) }));
  return said.join(" ");
}

// The summary, the counts and the actions, from the state as it is;
// `sizesKept` when only names changed, each to one of the same file size.
function showSummary(sizesKept = false) {
  const focused = document.activeElement;
  const busy = Boolean(state?.run);
  announce(statusText(), busy);
  if (!state) return;
  const any = state.rows.length > 0 || state.setAside.length > 0;
  // Clear also ends a run; only the rows with warnings once they are there.
  clearButton.hidden = !any && !busy;
  onlyWarnings.parentElement.hidden = !any || busy;
  stopButton.hidden = !busy;
  const c = busy || !any ? null : state.summary();
  const fix = [];
  if (c?.namesToFix) fix.push(t.text("countNamesToFix", { count: c.namesToFix }));
  if (c?.clashes) fix.push(t.text("countClashes", { count: c.clashes }));
  const countText = fix.length ? t.text("summary", { parts: fix.join(t.text("summaryJoin")) }) : "";
  if (counts.textContent !== countText) counts.textContent = countText;
  counts.hidden = fix.length === 0;
  fixNames.disabled = !c?.namesToFix;
  const blocked = busy ? "busy" : batch.groupBlocked(state.rows, state.index);
  saveAll.hidden = saveGroup.hidden = fixNames.hidden = blocked === "none" || blocked === "busy";
  downloads.show(blocked, sizesKept);
  setAsideBox.hidden = state.setAside.length === 0;
  setAsideTitle.textContent = t.text("setAsideTitle", { count: state.setAside.length });
  // A control that went away with the change leaves the focus on what
  // says what happened, not on the page's body.
  if (focused !== document.body && focused !== status &&
      (focused.disabled || focused.closest("[hidden]") || !focused.isConnected)) status.focus();
}

function showFolderWarnings() {
  // The folder is the converter's until it has started.
  const field = new TextEncoder().encode(folderInput.value).subarray(0, 8);
  const warnings = !converter ? [] : folderInput.value === "" ? [{ key: "warnFolderEmpty" }]
                                                              : nameWarnings(field, "folder");
  folderWarnings.textContent = rows ? warnings.map((w) => rows.warningText(w)).join(" ") : "";
  folderWarnings.hidden = folderWarnings.textContent === "";
  // The field is described by its warnings while there are any.
  const describedBy = ["folder-hint", ...(folderWarnings.hidden ? [] : ["folder-warnings"])];
  folderInput.setAttribute("aria-describedby", describedBy.join(" "));
}

function showSetAside() {
  setAsideList.replaceChildren(...state.setAside.map((source, k) => {
    const item = element("li");
    const what = element("span", {
      id: "aside-" + k,
      textContent: t.text("setAsideItem", { file: rows.origin(source), kind: t.text(source.setAside) }),
    });
    const take = element("button", { type: "button", textContent: t.text("takeIn") });
    take.setAttribute("aria-describedby", what.id);
    take.addEventListener("click", () => {
      state.takeIn(source);
      status.focus();
    });
    item.append(what, " ", take);
    return item;
  }));
}

// The rows shown: all, or those with warnings (and the one the reader is
// in, which does not vanish under the reader's fingers).
let allRows = [];
function showOrder() {
  while (allRows.length < state.rows.length) allRows.push(allRows.length);
  allRows.length = state.rows.length;
  if (!onlyWarnings.checked) return list.show(allRows);
  const focusedRow = Number(document.activeElement?.closest?.("li[data-row]")?.dataset.row ?? -1);
  list.show(allRows.filter((i) => i === focusedRow || warns(i)));
}

function warns(i) {
  const row = state.rows[i];
  return !batch.converted(row) || row.sameAs !== null || row.warnings.length > 0 || state.index.clashing(i);
}

// What the state says changed, shown: the rows laid out that changed, the
// list's length, the set-aside list, the status and the actions.
function changed(change) {
  if (change.cleared) {
    list.clear();
    allRows = [];
  }
  for (const i of change.redone) redo(i);
  for (const i of change.touched) {
    const view = list.view(i);
    if (view) rows.showMarks(view);
  }
  if (change.added || change.cleared || onlyWarnings.checked) showOrder();
  if (change.aside) showSetAside();
  // Progress alone changes only the status, once the actions show the run.
  const progressOnly = change.run && !change.added && change.redone.length === 0;
  if (progressOnly && stopButton.hidden === !state.run) announce(statusText(), true);
  else showSummary(change.sizesKept);
}

// A row laid out, shown again; made again when it went from converted to
// not converted or back.
function redo(i) {
  const view = list.view(i);
  if (!view) return;
  if (Boolean(view.line) === batch.converted(state.rows[i])) rows.show(view);
  else list.remake(i);
}

// Every text of the rows laid out and of the set-aside list again, in a
// new language; nothing converts again.
function showAll() {
  for (const [, view] of list.views()) rows.show(view);
  showSetAside();
  showSummary();
}

fixNames.addEventListener("click", () => {
  state.makeNamesUsable();
  status.focus();
});
clearButton.addEventListener("click", () => {
  state.clear();
  romsInput.value = "";
  setChosen("romsNoneChosen");
  status.focus();
});
stopButton.addEventListener("click", () => {
  state.stop();
  status.focus();
});
onlyWarnings.addEventListener("change", showOrder);

function take(fileList, how) {
  const picked = Array.from(fileList);
  setChosen(how, { count: picked.length });
  state?.addFiles(picked);
}

romsInput.addEventListener("change", () => take(romsInput.files, "romsChosen"));
form.addEventListener("input", (event) => {
  if (event.target !== calcSelect && event.target !== folderInput) return;
  showFolderWarnings();
  state?.setSettings(settings());
});
form.addEventListener("submit", (event) => event.preventDefault());

// Files dropped anywhere on the page are taken like chosen ones; the
// chooser then says so instead of naming none. The page is outlined while
// files are dragged over it.
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", (event) => {
  if (event.relatedTarget === null) document.body.classList.remove("dragging");
});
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
  showFolderWarnings();
  if (state) showAll();
  else announce(statusText(), false);
}

languageSelect.addEventListener("change", () => {
  language.remember(languageSelect.value);
  useLanguage(languageSelect.value);
});

// The status is where the focus goes after an action: it says what happened.
status.tabIndex = -1;
fillLanguageSwitch();
useLanguage(t.code);
// The WebAssembly module's factory is emscripten's script, put inline before
// this one. A failure to start, even a synchronous one, is said on the page.
new Promise((resolve) => resolve(globalThis.createVelmora())).then((module) => {
  fillCalculators(module);
  converter = module;
  state = pageState.pageState(module, settings(), { changed: (change) => changed(change) });
  rows = rowViews(state, () => t, {
    onTick: (i, ticked) => state.tick(i, ticked),
    onRename: (i, name) => state.rename(i, name),
  });
  list = rowList(results, { make: rows.make, release: rows.release });
  downloads = downloadsView(state, () => t);
  showFolderWarnings();
  showSetAside();
  showSummary();
  if (romsInput.files.length > 0) take(romsInput.files, "romsChosen");
}).catch((error) => {
  converter = state = null;
  startFailure = String(error);
  announce(statusText(), false);
});
