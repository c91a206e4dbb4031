// The page's state and the runs that change it, with no page: the rows
// (each as batch.js makes it, with its tick and its name), the clash index,
// the ROMs met so far (for "same ROM as"), the files set aside, and the work
// under way. Work runs one job at a time, a slice at a time, each job with
// an AbortController whose signal every step checks: reading the chosen
// files, unpacking their ZIP archives, converting their ROMs; converting the
// rows again for a new model or folder; making every name usable. Work asked
// for while a job runs waits behind it, and a new model or folder marks the
// rows converted before it, which are converted again before the run ends:
// no chosen file is lost and no row keeps another model's file. Stop ends
// every phase, and says which. The view reads this state and is told what
// changed; it keeps none of its own.
import * as batch from "./batch.js";
import { isZip } from "./zip_reader.js";

// What a run is doing (run.phase), and how the last one ended (ended.how).
export const READING = "reading";
export const UNPACKING = "unpacking";
export const CONVERTING = "converting";
export const NAMING = "naming";
export const FINISHED = "finished";
export const STOPPED = "stopped";
export const FAILED = "failed";

// A row whose conversion for the model now chosen was stopped: it is no
// file of any model until a later run converts it.
export function notConvertedAgain(row) {
  return row.result?.notConvertedAgain === true;
}

function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

// The page's state for `converter` (the WebAssembly module) and the first
// settings ({ calc, folder }). changed(change) is called after every change
// with what it touched: { redone (rows whose conversion or name changed),
// touched (rows whose marks changed), added (rows were appended), aside (the
// files set aside changed), cleared, run (the run's phase or progress),
// ended (a run ended), sizesKept (only names changed, each to one of the
// same file size) }. `pause` and `slice` are batch.inSlices's.
// A slice of work takes about 30 ms, so that with what the view then shows
// of it no task holds the page for 100 ms.
export function pageState(converter, settings, { changed = () => {}, pause = nextTask, slice = 30 } = {}) {
  let generation = 0;   // the settings' version: a row converted for an older one is stale
  let generations = []; // each row's
  let queue = [];       // the jobs waiting: { kind, files | sources }
  let controller = null;  // the job running's
  let running = false;
  let held = false;     // after a Stop, the stale rows wait for the next job

  const state = {
    converter,
    settings: { ...settings },
    rows: [],
    setAside: [],
    index: batch.clashIndex(settings),
    seen: batch.romIndex(),
    run: null,    // while a run goes on: { phase, done, total }
    ended: null,  // how the last run ended: { how, phase, done, total, notAdded, named, error }
    named: 0,     // the names the run's "Make all names usable" gave
  };
  let waiting = [];  // what waits for the runs to end

  const tell = (change) => changed({ redone: [], touched: [], ...change });

  function stale() {
    const found = [];
    generations.forEach((g, i) => { if (g !== generation) found.push(i); });
    return found;
  }

  function setRow(i, row, touched) {
    state.rows[i] = row;
    for (const j of state.index.set(i, row)) touched.add(j);
  }

  // Runs work(k) for k below count in slices, each step skipped once the
  // job is stopped; report(n) after each slice still running.
  function sliced(count, work, signal, report) {
    return batch.inSlices(count, (k) => { if (!signal.aborted) work(k); }, {
      pause, slice, stopped: () => signal.aborted,
      progress: (n) => { if (!signal.aborted) report(n); },
    });
  }

  function begin(phase, total) {
    state.run = { phase, done: 0, total };
    tell({ run: true });
  }

  function progress(done, change = {}) {
    state.run.done = done;
    tell({ run: true, ...change });
  }

  // The jobs, each given its signal. They read the state as it is at each
  // step, so that a rename, a tick or new settings between steps hold.
  const jobs = {
    async files({ files }, signal) {
      begin(READING, files.length);
      const read = [];
      for (const file of files) {
        read.push(await batch.readFile(file, converter.readLimit));
        if (signal.aborted) return;
        progress(read.length);
      }
      const sources = await unpack(read, signal);
      if (signal.aborted) return;
      state.setAside.push(...sources.filter((source) => source.setAside));
      tell({ aside: true });
      await jobs.sources({ sources: sources.filter((source) => !source.setAside) }, signal);
    },

    async sources({ sources }, signal) {
      // A task of its own: not after the last slice of unpacking.
      await pause();
      if (signal.aborted) return;
      begin(CONVERTING, sources.length);
      let touched = new Set();
      await sliced(sources.length, (k) => {
        const [row] = batch.addRows(converter, [sources[k]], state.settings, state.seen);
        generations.push(generation);
        state.rows.push(null);
        setRow(state.rows.length - 1, row, touched);
      }, signal, (n) => {
        progress(n, { added: true, touched });
        touched = new Set();
      });
    },

    // The rows converted for older settings, converted again.
    async stale(_job, signal) {
      for (let rows = stale(); rows.length > 0 && !signal.aborted; rows = stale()) {
        begin(CONVERTING, rows.length);
        let redone = [];
        let touched = new Set();
        await sliced(rows.length, (k) => {
          const i = rows[k];
          if (generations[i] === generation) return;
          const row = state.rows[i];
          generations[i] = generation;
          setRow(i, batch.renamed(converter, row, state.settings, row.varName), touched);
          redone.push(i);
        }, signal, (n) => {
          progress(n, { redone, touched });
          redone = [];
          touched = new Set();
        });
      }
    },

    // "Make all names usable": the new names given at once, the rows
    // converted under them a slice at a time. A row renamed meanwhile by
    // the reader keeps the reader's name.
    async names(_job, signal) {
      const changes = batch.usableNameChanges(state.rows, state.settings, state.index);
      const before = changes.map(([i]) => state.rows[i]);
      begin(NAMING, changes.length);
      let redone = [];
      let touched = new Set();
      let named = 0;
      await sliced(changes.length, (k) => {
        const [i, name] = changes[k];
        if (state.rows[i] !== before[k]) return;
        generations[i] = generation;
        setRow(i, batch.renamed(converter, state.rows[i], state.settings, name), touched);
        redone.push(i);
        ++named;
      }, signal, (n) => {
        progress(n, { redone, touched });
        redone = [];
        touched = new Set();
      });
      if (!signal.aborted) state.named = named;
    },
  };

  // The files read, as sources: the ZIP archives unpacked a slice at a time
  // (each on its own, so that one that holds nothing is refused by name),
  // the other files together.
  async function unpack(read, signal) {
    const zipped = (file) => !file.readError && isZip(file.name, file.bytes);
    const groups = [];
    for (const file of read) {
      if (!zipped(file) && groups.at(-1)?.zip === false) groups.at(-1).files.push(file);
      else groups.push({ zip: zipped(file), files: [file] });
    }
    if (groups.some((group) => group.zip)) begin(UNPACKING, 0);
    const all = [];
    for (const group of groups) {
      const found = await batch.sourcesInSlices(group.files, converter.maxRomSize, {
        pause, slice, stopped: () => signal.aborted, converter,
        progress: (sofar) => { if (!signal.aborted && group.zip) progress(all.length + sofar.length); },
      });
      if (signal.aborted) return [];
      if (group.zip && found.length === 0)
        found.push({ name: group.files[0].name, archiveRefusal: { key: "reasonZipEmpty", params: {} } });
      all.push(...found);
    }
    return all;
  }

  async function drive() {
    if (running) return;
    running = true;
    state.named = 0;
    for (;;) {
      const job = queue.shift() ?? (!held && stale().length > 0 ? { kind: "stale" } : null);
      if (!job) break;
      const mine = controller = new AbortController();
      try {
        await jobs[job.kind](job, mine.signal);
      } catch (error) {
        if (!mine.signal.aborted) failed(error);
      }
    }
    running = false;
    controller = null;
    if (state.run) {
      state.run = null;
      state.ended = { how: FINISHED, named: state.named };
    }
    try {
      tell({ ended: true });
    } finally {
      waiting.splice(0).forEach((resolve) => resolve());
    }
  }

  // A failure ends the run with its words; the work waiting is dropped.
  function failed(error) {
    controller.abort();
    const notAdded = dropQueue();
    state.run = null;
    state.ended = { how: FAILED, error: String(error?.message ?? error), notAdded };
  }

  // The jobs waiting, dropped: how many chosen files they held.
  function dropQueue() {
    const notAdded = queue.reduce((sum, job) => sum + (job.files ?? job.sources ?? []).length, 0);
    queue = [];
    return notAdded;
  }

  function start(job) {
    held = false;
    if (job) queue.push(job);
    drive();
  }

  return Object.assign(state, {
    // Chosen or dropped files (File or Blob with a name each): their rows
    // after those already there.
    addFiles(files) {
      start({ kind: "files", files: Array.from(files) });
    },

    // A file set aside, converted anyway.
    takeIn(source) {
      state.setAside = state.setAside.filter((s) => s !== source);
      tell({ aside: true });
      const { setAside: _kind, ...rom } = source;
      start({ kind: "sources", sources: [rom] });
    },

    // Another model or folder: every row converted again, keeping its name
    // and tick.
    setSettings(next) {
      if (next.calc === state.settings.calc && next.folder === state.settings.folder) return;
      state.settings = { ...next };
      ++generation;
      state.index = batch.clashIndex(state.settings);
      state.rows.forEach((row, i) => state.index.set(i, row));
      tell({ touched: [...state.rows.keys()] });
      if (state.rows.length > 0) start(null);
    },

    rename(i, name) {
      const before = state.rows[i];
      const touched = new Set();
      generations[i] = generation;
      setRow(i, batch.renamed(converter, before, state.settings, name), touched);
      const after = state.rows[i];
      const sizesKept = batch.counted(before) === batch.counted(after) &&
                        before.result?.bytes?.length === after.result?.bytes?.length;
      if (!running) state.ended = null;
      tell({ redone: [i], touched, sizesKept });
    },

    tick(i, ticked) {
      const touched = new Set();
      setRow(i, { ...state.rows[i], ticked }, touched);
      if (!running) state.ended = null;
      tell({ touched });
    },

    makeNamesUsable() {
      start({ kind: "names" });
    },

    // Ends the run in every phase; what was waiting is dropped, and rows not
    // converted again for new settings say so until a later run does it.
    stop() {
      if (!running || !state.run) return;
      controller.abort();
      const notAdded = dropQueue();
      const touched = new Set();
      for (const i of stale()) {
        const row = state.rows[i];
        if (batch.converted(row))
          setRow(i, { ...row, warnings: [], result: { error: "not converted again", notConvertedAgain: true } },
                 touched);
      }
      held = true;
      const { phase, done, total } = state.run;
      state.run = null;
      state.ended = { how: STOPPED, phase, done, total, notAdded };
      tell({ touched, redone: [...touched], ended: true });
    },

    // Every row and file set aside gone, the run ended, nothing waiting.
    clear() {
      controller?.abort();
      queue = [];
      held = false;
      generations = [];
      Object.assign(state, {
        rows: [], setAside: [], index: batch.clashIndex(state.settings), seen: batch.romIndex(),
        run: null, ended: null,
      });
      tell({ cleared: true, aside: true });
    },

    // Resolves when no run goes on.
    idle() {
      return running ? new Promise((resolve) => waiting.push(resolve)) : Promise.resolve();
    },

    get busy() {
      return state.run !== null;
    },

    summary() {
      return batch.summary(state.rows, state.index, state.setAside.length);
    },
  });
}
