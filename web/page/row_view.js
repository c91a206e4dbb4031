// One row of the list as the reader sees it, made from the page's state when
// it comes near the view (row_list.js) and dropped when it leaves: its tick,
// the picture of its ROM's first screen (drawn while it is in view, from a
// bounded cache of first screens), its download (whose file is made when
// the link is followed), its variable name to edit, its warnings (the first
// in sight, the others folded) and what its picture's run met; or, for a
// ROM not converted, why, in words. Also the warnings' and refusals' texts
// the page shows elsewhere. Every text is in the reader's language.
import * as batch from "./batch.js";
import { PICTURE_HEIGHT, PICTURE_WIDTH, drawFirstScreen, firstScreenAlt, firstScreenFacts } from "./first_screen.js";
import { knownGameTexts } from "./known_game.js";
import { fieldText } from "./warnings.js";
import { notConvertedAgain } from "./page_state.js";

const SCREENS_KEPT = 256;  // first screens kept for rows that come back into view

function element(tag, props = {}) {
  return Object.assign(document.createElement(tag), props);
}

// folder\variable as the calculator stores them, a byte-order mark shown too.
export function stored(result) {
  return fieldText(result.folder) + "\\" + fieldText(result.variable);
}

// The rows' texts and elements for `state`, in the language `translator()`
// gives; events go to onTick(i, ticked) and onRename(i, name).
export function rowViews(state, translator, { onTick, onRename }) {
  const t = () => translator();
  const bytes = (count) => t().text("byteCount", { count });

  // Where a row's ROM came from, as its row says it.
  function origin(source) {
    if (source.archive === undefined) return source.name;
    return t().text("fromArchive", { path: source.path, archive: source.archive });
  }

  // Made once per language: thousands of rows' warnings use it.
  let listFormat = null;
  function list(texts) {
    if (listFormat?.resolvedOptions().locale !== t().code)
      listFormat = new Intl.ListFormat(t().code, { type: "conjunction" });
    return listFormat.format(texts);
  }

  function warningText(warning, i) {
    const { text } = t();
    if (warning.key === "warnNotRom") return text("warnNotRom", { kind: text(warning.kind) });
    if (warning.key === "warnSameRom") return text("warnSameRom", { rom: origin(warning.source) });
    if (warning.key === "warnClash") {
      const others = warning.others.map((j) => origin(state.rows[j].source));
      const more = warning.count - others.length;
      if (more > 0) others.push(text("otherRows", { count: more }));
      return text("warnClash", { variable: stored(state.rows[i].result), others: list(others), count: warning.count });
    }
    if (warning.key === "warnNameCharacters") {
      // A space is named: quoted, it would show as nothing.
      const quoted = warning.characters.map((shown) =>
        (shown === " " ? text("characterSpace") : text("quoted", { text: shown })));
      return text(warning.key, { ...warning.params, characters: list(quoted) });
    }
    return text(warning.key, warning.params ?? {});
  }

  function refusalText(row) {
    const { text } = t();
    const source = row.source;
    if (source.archiveRefusal) {
      const { key, params } = source.archiveRefusal;
      const shown = { ...params };
      if (key === "reasonZipTooLarge" || key === "reasonZipFileTooLarge") {
        shown.size = text("mebibyteCount", { count: Math.ceil(params.size / 2 ** 20) });
        shown.max = text("mebibyteCount", { count: params.max / 2 ** 20 });
      }
      return text("archiveRefused", { archive: source.name, reason: text(key, shown) });
    }
    let reason;
    if (source.readError) reason = text("reasonUnreadable", { error: source.readError });
    else if (source.refusal) reason = text(source.refusal.key, source.refusal.params);
    else if (notConvertedAgain(row)) reason = text("reasonNotConvertedAgain");
    else if (row.result?.failed) reason = text("reasonFailed", { error: row.result.error });
    else reason = text("reasonTooLong", { size: bytes(row.result.romSize), max: bytes(state.converter.maxRomSize) });
    return text("refused", { rom: origin(source), reason });
  }

  // Each ROM's first screen, run when its row first comes into view, kept
  // for the last few hundred: a rename or a new model keeps the source.
  const screens = new Map();
  function screenOf(row) {
    const source = row.source;
    let screen = screens.get(source);
    if (screen) screens.delete(source);
    // A ROM the database knows runs with its platform's quirks.
    else screen = state.converter.firstScreen(source.bytes, knownOf(row)?.quirks);
    screens.set(source, screen);
    if (screens.size > SCREENS_KEPT) screens.delete(screens.keys().next().value);
    return screen;
  }

  // The database's facts of a row's ROM, by its SHA-1, or null.
  function knownOf(row) {
    return row.sha1 && state.converter.knownGame ? state.converter.knownGame(row.sha1) : null;
  }

  // The pictures are drawn as their rows come into view.
  const views = new Map();  // canvas to its row's view
  const inView = new IntersectionObserver((entries) => {
    for (const { target, isIntersecting } of entries) {
      const view = views.get(target);
      if (isIntersecting && view) drawPicture(view);
    }
  }, { rootMargin: "25% 0px" });

  function drawPicture(view) {
    if (view.drawn) return;
    const row = state.rows[view.i];
    view.drawn = drawFirstScreen(view.picture, screenOf(row));
    view.picture.hidden = !view.drawn;
    if (view.drawn) view.picture.setAttribute("role", "img");
    inView.unobserve(view.picture);
    views.delete(view.picture);
    showPictureTexts(view);
  }

  // The row's elements: its tick, its line of results (with its download),
  // its name field (kept while the reader types in it) and its warnings.
  function make(i) {
    const row = state.rows[i];
    const item = element("li", { className: "row", tabIndex: -1 });
    const view = { i, item, url: null };
    if (!batch.converted(row)) {
      item.classList.add("refused");
      item.textContent = refusalText(row);
      return view;
    }
    view.tick = element("input", { type: "checkbox", id: "tick-" + i, checked: row.ticked });
    view.tick.dataset.part = "tick";
    view.tickLabel = element("label", { htmlFor: view.tick.id, className: "visually-hidden" });
    view.tick.addEventListener("change", () => onTick(i, view.tick.checked));
    // Of its size from the start: the row does not grow when it is drawn.
    view.picture = element("canvas", { className: "first-screen", width: PICTURE_WIDTH, height: PICTURE_HEIGHT });
    view.drawn = false;
    view.line = element("p", { id: "row-" + i, className: "line" });
    const field = element("div", { className: "row-name" });
    view.nameLabel = element("label", { htmlFor: "name-" + i });
    view.input = element("input", { id: "name-" + i, type: "text", autocomplete: "off",
                                    autocapitalize: "off", spellcheck: false });
    view.input.dataset.part = "name";
    view.input.value = row.varName ?? row.result.variableName;
    view.input.addEventListener("input", () => onRename(i, view.input.value));
    field.append(view.nameLabel, view.input);
    view.warnings = element("div", { className: "warnings", id: "warnings-" + i });
    view.facts = element("p", { className: "first-screen-facts", hidden: true });
    view.known = element("p", { className: "known-game", hidden: true });
    // The texts beside the picture, which a narrow screen puts under it.
    const body = element("div", { className: "row-body" });
    body.append(view.line, view.known, field, view.warnings, view.facts);
    item.append(view.tick, view.tickLabel, view.picture, body);
    views.set(view.picture, view);
    inView.observe(view.picture);
    show(view);
    return view;
  }

  // The row gone from the document: its picture and its file's URL too.
  function release(_i, view) {
    if (view.url) URL.revokeObjectURL(view.url);
    if (view.picture) {
      inView.unobserve(view.picture);
      views.delete(view.picture);
    }
  }

  // Fills in what a row shows of its conversion; its name field is left
  // alone while it holds the reader's typing.
  function show(view) {
    const row = state.rows[view.i];
    if (!view.line || !batch.converted(row)) {
      view.item.replaceChildren(refusalText(row));
      view.item.className = "row refused";
      return;
    }
    const { text, parts } = t();
    // The file's URL is made when its link is followed.
    if (view.url) URL.revokeObjectURL(view.url);
    view.url = null;
    const link = element("a", { href: "#", download: row.downloadName, textContent: row.downloadName });
    link.dataset.part = "link";
    link.addEventListener("click", () => {
      if (!view.url) view.url = link.href = URL.createObjectURL(
          new Blob([state.rows[view.i].result.bytes], { type: "application/octet-stream" }));
    });
    const variable = element("code", { textContent: stored(row.result) });
    view.line.replaceChildren(...parts("converted", {
      file: link, variable, rom: origin(row.source),
      romSize: bytes(row.result.romSize), compressedSize: bytes(row.result.compressedSize),
    }));
    // What the CHIP-8 database knows of the ROM: its title, who made it and
    // when, its platform and its keys.
    const known = knownGameTexts(knownOf(row), t());
    const knownText = known ? [known.title, known.credit, known.platform, known.keys].filter(Boolean).join(" · ") : "";
    if (view.known.textContent !== knownText) view.known.textContent = knownText;
    view.known.hidden = knownText === "";
    view.tickLabel.textContent = text("tickLabel", { rom: origin(row.source) });
    view.nameLabel.textContent = text("varNameLabel");
    if (document.activeElement !== view.input) view.input.value = row.varName ?? row.result.variableName;
    showPictureTexts(view);
    showMarks(view);
  }

  // The picture's text alternative and what its run met; nothing before it
  // is drawn. A rename leaves both as they were.
  function showPictureTexts(view) {
    if (!view.drawn) return;
    const { text } = t();
    const source = state.rows[view.i].source;
    const alt = firstScreenAlt(source.name);
    const label = text(alt.key, alt.params);
    if (view.picture.getAttribute("aria-label") !== label) view.picture.setAttribute("aria-label", label);
    const facts = firstScreenFacts(screenOf(state.rows[view.i]), knownOf(state.rows[view.i]))
        .map(({ key, params }) => text(key, params)).join(" ");
    if (view.facts.textContent !== facts) view.facts.textContent = facts;
    view.facts.hidden = facts === "";
  }

  // The row's tick and warnings, which other rows' names change too: the
  // first warning in sight, the others folded. The name field's description
  // is its line and the warnings there are, nothing empty or hidden.
  function showMarks(view) {
    if (!view.line) return;
    const i = view.i;
    const row = state.rows[i];
    view.tick.checked = row.ticked;
    const texts = batch.rowWarnings(state.rows, state.index, i).map((warning) => warningText(warning, i));
    view.first?.remove();
    view.first = texts.length ? element("p", { className: "warning-text", id: "warning-" + i, textContent: texts[0] })
                              : null;
    if (view.first) view.warnings.prepend(view.first);
    const folded = texts.slice(1);
    if (folded.length && !view.more) {
      view.more = element("details");
      view.more.append(element("summary"), element("ul"));
      view.more.firstChild.dataset.part = "more";
      // What the name field's description says of them while they are folded.
      view.moreText = element("span", { id: "more-" + i, className: "visually-hidden" });
      view.warnings.append(view.more, view.moreText);
    }
    if (view.more) {
      view.more.hidden = folded.length === 0;
      view.more.firstChild.textContent = t().text("moreWarnings", { count: folded.length });
      view.more.lastChild.replaceChildren(...folded.map((shown) =>
        element("li", { className: "warning-text", textContent: shown })));
      view.moreText.textContent = folded.join(" ");
      view.moreText.hidden = folded.length === 0;
    }
    view.warnings.hidden = texts.length === 0;
    const described = [view.line.id, ...(view.first ? [view.first.id] : []), ...(folded.length ? [view.moreText.id] : [])];
    view.input.setAttribute("aria-describedby", described.join(" "));
  }

  return { make, release, show, showMarks, warningText, refusalText, origin };
}
