// The page's two downloads of every counted row, made when the reader asks
// for them: the ZIP of their link files and the group file, with what is
// said of the group (why there is none now, its size, and, when a
// calculator cannot hold it at once, the parts that each fit, chosen by
// group_parts.js, whose files are made when their links are followed; the
// whole group is not offered past what link software reads). A group that
// cannot be made is said in words instead of being followed.
import * as batch from "./batch.js";
import * as groupParts from "./group_parts.js";

const $ = (id) => document.getElementById(id);

function url(data, type) {
  return URL.createObjectURL(new Blob([data], { type }));
}

function element(tag, props = {}) {
  return Object.assign(document.createElement(tag), props);
}

// The downloads of `state` (page_state.js), in the language `translator()`
// gives. show(blocked, sizesKept) after every change: `blocked` as
// batch.groupBlocked() gives it ("busy" while a run goes on), `sizesKept`
// when only names changed, each to one of the same file size.
export function downloadsView(state, translator) {
  const saveAll = $("save-all");
  const saveGroup = $("save-group");
  const groupBlocked = $("group-blocked");
  const groupSizeText = $("group-size");
  const groupPartList = $("group-parts");
  const groupFailed = $("group-failed");
  const converter = state.converter;
  let urls = { zip: null, group: null };  // made when asked for, freed when stale
  let partUrls = [];  // the group parts' files, likewise
  let t = translator();

  function kilobytes(size) {
    return t.text("kilobyteCount", { count: Math.ceil(size / 1000) });
  }

  // The ZIP and the group file are made again when next asked for.
  function stale() {
    for (const key of ["zip", "group"]) {
      if (urls[key]) URL.revokeObjectURL(urls[key]);
      urls[key] = null;
    }
    partUrls.forEach((made) => URL.revokeObjectURL(made));
    partUrls = [];
    for (const link of groupPartList.querySelectorAll("a")) link.href = "#";
  }

  function show(blocked, sizesKept) {
    t = translator();
    stale();
    groupBlocked.textContent = blocked === "clash" ? t.text("groupBlocked") : "";
    groupBlocked.hidden = blocked !== "clash";
    if (blocked) disableGroup();
    else {
      saveGroup.removeAttribute("aria-disabled");
      saveGroup.href = "#";
    }
    showGroupSize(blocked, sizesKept);
    // The group link is described by what there is to say of it.
    const describedBy = [groupBlocked, groupSizeText].filter((e) => !e.hidden && e.textContent !== "");
    if (describedBy.length) saveGroup.setAttribute("aria-describedby", describedBy.map((e) => e.id).join(" "));
    else saveGroup.removeAttribute("aria-describedby");
    saveAll.href = "#";
    saveAll.download = "velmora-" + state.settings.calc + ".zip";
  }

  function disableGroup() {
    saveGroup.removeAttribute("href");
    saveGroup.setAttribute("aria-disabled", "true");
  }

  // The group file's size, counted from the counted rows' files; when a
  // calculator cannot hold it at once, the parts that each fit, as links whose
  // files are made when followed (and the whole group is not offered past
  // what link software reads). Counted again only when the counted rows or
  // their sizes changed: with 10,000 rows that is most of a keystroke's work.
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
    const counted = state.rows.filter(batch.counted);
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
    // The module names the group ("velmora.89g") even of no ROM.
    const name = converter.group({ ...state.settings, roms: [] }).outputName;
    let first = 0;
    groupPartList.replaceChildren(...parts.map((part, i) => {
      const from = first;
      first += part.rows.length;
      const link = element("a", { href: "#", download: groupParts.partName(name, i + 1) });
      link.textContent = link.download;
      link.addEventListener("click", (event) => {
        if (link.getAttribute("href") !== "#") return;
        // Its rows as they are now, renamed since the list was made maybe.
        const now = { ...part, rows: state.rows.filter(batch.counted).slice(from, from + part.rows.length) };
        const made = groupParts.partFile(converter, now, i + 1, state.settings);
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
    if (urls.zip) return;
    const made = batch.zipFile(state.rows, state.settings);
    urls.zip = saveAll.href = url(made.bytes, "application/zip");
    saveAll.download = made.name;
  });
  saveGroup.addEventListener("click", (event) => {
    if (urls.group) return;
    const made = saveGroup.hasAttribute("aria-disabled") ? null : batch.groupFile(converter, state.rows, state.settings);
    if (!followMade(event, made)) return;
    urls.group = saveGroup.href = url(made.bytes, "application/octet-stream");
    saveGroup.download = made.outputName;
  });

  return { show };
}
