// The page's behaviour: reads the chosen or dropped ROMs, converts each with
// the WebAssembly module as the command line would, and offers each link
// file, and all of them in one ZIP, as downloads, with every text in the
// reader's language (language.js). Nothing is sent anywhere.
"use strict";

(function () {
  const form = document.getElementById("options");
  const romsInput = document.getElementById("roms");
  const calcSelect = document.getElementById("calc");
  const folderInput = document.getElementById("folder");
  const varNameInput = document.getElementById("var-name");
  const status = document.getElementById("status");
  const results = document.getElementById("results");
  const saveAll = document.getElementById("save-all");
  const languageSelect = document.getElementById("language");

  let converter = null;
  let roms = [];      // { name, bytes } of the ROMs last chosen or dropped
  let urls = [];      // object URLs of the current downloads, freed on the next run
  let run = 0;        // a newer conversion makes an unfinished older one moot
  let t = velmoraLanguage.translator(velmoraLanguage.initial(navigator.languages ?? []));
  let statusText = ["statusLoading", {}];  // what the status says, redone in a new language

  const decoder = new TextDecoder();

  function bytes(count) {
    return t.text("byteCount", { count });
  }

  function setStatus(key, params = {}) {
    statusText = [key, params];
    status.textContent = t.text(key, params);
  }

  function downloadUrl(bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    urls.push(url);
    return url;
  }

  // The ZIP keeps every file even when two ROMs give the same name.
  function zipEntryName(name, taken) {
    let candidate = name;
    const dot = name.lastIndexOf(".");
    for (let n = 2; taken.has(candidate); ++n)
      candidate = name.slice(0, dot) + " (" + n + ")" + name.slice(dot);
    taken.add(candidate);
    return candidate;
  }

  function convertedItem(rom, result) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = downloadUrl(result.bytes, "application/octet-stream");
    link.download = result.outputName;
    link.textContent = result.outputName;
    const stored = document.createElement("code");
    stored.textContent = decoder.decode(result.folder) + "\\" + decoder.decode(result.variable);
    item.append(...t.parts("converted", {
      file: link, variable: stored, rom: rom.name,
      romSize: bytes(result.romSize), compressedSize: bytes(result.compressedSize),
    }));
    return item;
  }

  function refusedItem(rom, reason) {
    const item = document.createElement("li");
    item.className = "refused";
    item.textContent = t.text("refused", { rom: rom.name, reason });
    return item;
  }

  function tooLong(result) {
    return t.text("reasonTooLong",
                  { size: bytes(result.romSize), max: bytes(converter.maxRomSize) });
  }

  function showResults() {
    urls.forEach((url) => URL.revokeObjectURL(url));
    urls = [];
    results.replaceChildren();
    saveAll.hidden = true;
    varNameInput.disabled = roms.length > 1;
    if (!converter) return;
    if (roms.length === 0) {
      setStatus("statusNoRom");
      return;
    }
    const single = roms.length === 1 && varNameInput.value !== "";
    const zipped = {};
    const taken = new Set();
    let refused = 0;
    for (const rom of roms) {
      if (rom.readError) {
        ++refused;
        results.append(refusedItem(rom, t.text("reasonUnreadable", { error: rom.readError })));
        continue;
      }
      const result = converter.convert({
        calc: calcSelect.value,
        fileName: rom.name,
        folder: folderInput.value,
        varName: single ? varNameInput.value : null,
        rom: rom.bytes,
      });
      if (result.error) {
        ++refused;
        results.append(refusedItem(rom, tooLong(result)));
        continue;
      }
      results.append(convertedItem(rom, result));
      zipped[zipEntryName(result.outputName, taken)] = result.bytes;
    }
    const converted = roms.length - refused;
    const summary = { converted: t.text("summaryConverted", { count: converted }) };
    if (refused) setStatus("summaryWithRefused", {
      ...summary, refused: t.text("summaryRefused", { count: refused }),
    });
    else setStatus("summary", summary);
    if (converted > 0) {
      saveAll.href = downloadUrl(fflate.zipSync(zipped), "application/zip");
      saveAll.download = "velmora-" + calcSelect.value + ".zip";
      saveAll.hidden = false;
    }
  }

  async function useFiles(files) {
    const mine = ++run;
    setStatus("statusReading", { count: files.length });
    // A file moved or deleted since it was chosen cannot be read; the
    // others still convert.
    const read = await Promise.all(Array.from(files, async (file) => {
      try {
        return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
      } catch (error) {
        return { name: file.name, readError: error.message || String(error) };
      }
    }));
    if (mine !== run) return;
    roms = read;
    showResults();
  }

  romsInput.addEventListener("change", () => useFiles(romsInput.files));
  form.addEventListener("input", (event) => {
    if (event.target !== romsInput) showResults();
  });
  form.addEventListener("submit", (event) => event.preventDefault());

  // Files dropped anywhere on the page are taken like chosen ones.
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dragging");
    if (event.dataTransfer.files.length > 0) useFiles(event.dataTransfer.files);
  });

  // The switch offers every language that has a table, each by its own name.
  function fillLanguageSwitch() {
    for (const [code, { name }] of Object.entries(velmoraLanguages)) {
      const option = new Option(name, code);
      option.lang = code;
      languageSelect.append(option);
    }
    languageSelect.value = t.code;
  }

  // Everything shown is made again in the new language; the downloads are
  // the same bytes in every language.
  function useLanguage(code) {
    t = velmoraLanguage.translator(code);
    velmoraLanguage.translateMarkup(document, t);
    setStatus(...statusText);
    if (converter && roms.length > 0) showResults();
  }

  languageSelect.addEventListener("change", () => {
    velmoraLanguage.remember(languageSelect.value);
    useLanguage(languageSelect.value);
  });

  fillLanguageSwitch();
  useLanguage(t.code);
  createVelmora().then((module) => {
    converter = module;
    showResults();
  }, (error) => {
    setStatus("statusStartFailed", { error: String(error) });
  });
})();
