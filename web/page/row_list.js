// The list of rows, laid out only near the view: of thousands of rows the
// document holds those within a screen or so of what is in sight (and the
// one holding the focus), the others stand for their height in the list's
// padding, measured once they were laid out, guessed before. Rows are made
// by make(i) as they come near and handed to release(i, view) when they go.
// Every row stays reachable: the arrow keys move to the next or previous
// row's same control (Ctrl+Home and Ctrl+End to the first and last), Tab
// goes on to the next row laid out, which comes into view and brings the
// next ones in, and each row tells screen readers its place and the total
// (aria-posinset, aria-setsize). Nothing here knows what a row shows.

const ESTIMATE = 120;   // a row's height in CSS px, until one is measured
const MARGIN = 1;       // screens laid out above and below the view
// At least so many rows are laid out around the view, so that a pack of a
// few hundred is laid out whole (a screen reader's reading mode, the find
// in page go through it all) and a long one costs what such a pack costs.
const LEAST_ROWS = 250;
const MOST_ROWS = 400;  // whatever the screen, no more rows laid out
const MAKE_AT_ONCE = 15;  // rows made in one task beyond those near the view

export function rowList(list, { make, release }) {
  // The padding in a style sheet of the list's own, not a style attribute.
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(`#${list.id} {}`);
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
  const spacing = sheet.cssRules[0];
  let order = [];   // the indexes of the rows shown, ascending
  const heights = [];  // each row's measured height, by index
  let measured = { sum: 0, count: 0 };
  const views = new Map();  // each row laid out: index to what make() gave
  let from = 0;     // the positions in `order` laid out: [from, to)
  let to = 0;
  let focused = null;  // the index of the row holding the focus
  let scheduled = false;
  let core = [0, 0];  // the positions within a screen of the view

  const height = (i) => heights[i] ?? (measured.count ? measured.sum / measured.count : ESTIMATE);

  // The position of row i in `order`, or -1.
  function positionOf(i) {
    let low = 0;
    let high = order.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (order[mid] < i) low = mid + 1;
      else high = mid;
    }
    return order[low] === i ? low : -1;
  }

  function offsetOf(position) {
    let y = 0;
    for (let p = 0; p < position; ++p) y += height(order[p]);
    return y;
  }

  // The positions near the view, and the focused row's.
  function wanted() {
    const top = -list.getBoundingClientRect().top;
    const low = top - innerHeight * MARGIN;
    const high = top + innerHeight * (1 + MARGIN);
    let y = 0;
    let p = 0;
    while (p < order.length && y + height(order[p]) <= low) y += height(order[p++]);
    const first = p;
    while (p < order.length && y < high && p - first < MOST_ROWS) y += height(order[p++]);
    const short = Math.max(0, LEAST_ROWS - (p - first));
    const end = Math.min(order.length, p + Math.floor(short / 2));
    const start = Math.max(0, Math.min(first - Math.ceil(short / 2), end - LEAST_ROWS));
    let range = [start, Math.min(order.length, Math.max(end, start + LEAST_ROWS))];
    core = [first, p];
    const at = focused === null ? -1 : positionOf(focused);
    if (at >= 0 && at < range[0] && range[1] - at <= MOST_ROWS) range = [at, range[1]];
    if (at >= range[1] && at + 1 - range[0] <= MOST_ROWS) range = [range[0], at + 1];
    // A focused row too far off to keep leaves the focus on the list.
    if (at >= 0 && (at < range[0] || at >= range[1])) list.focus({ preventScroll: true });
    return range;
  }

  // Lays out the rows near the view: those gone are removed, the new ones
  // put in their place; a row kept is never moved, so that its focus stays.
  // The new rows are measured at once, and the rows near the view taken
  // again while the guesses were wrong, so that the list is whole as soon
  // as it is shown.
  function layout() {
    scheduled = false;
    for (let pass = 0; pass < 4 && measure(place()); ++pass);
    pad();
  }

  // The rows to lay out this time: those near the view, then at most
  // MAKE_AT_ONCE more made, outward from them; the others the next frame,
  // so that no task makes hundreds of rows.
  function within([low, high]) {
    let [a, b] = [Math.max(low, Math.min(core[0], high)), Math.min(high, Math.max(core[1], low))];
    let budget = MAKE_AT_ONCE;
    const cost = (position) => (views.has(order[position]) ? 0 : 1);
    for (let moved = true; moved && (a > low || b < high);) {
      moved = false;
      if (b < high && cost(b) <= budget) budget -= cost(b++), moved = true;
      if (a > low && cost(a - 1) <= budget) budget -= cost(--a), moved = true;
    }
    // The focused row stays, and the rows between it and the view with it.
    const at = focused === null ? -1 : positionOf(focused);
    if (at >= low && at < a) a = at;
    if (at >= b && at < high) b = at + 1;
    if (a > low || b < high) schedule();
    return [a, b];
  }

  function place() {
    [from, to] = within(wanted());
    const want = order.slice(from, to);
    const keep = new Set(want);
    for (const [i, view] of views) {
      if (keep.has(i)) continue;
      sizes.unobserve(view.item);
      view.item.remove();
      views.delete(i);
      release(i, view);
    }
    const made = [];
    let next = list.firstElementChild;
    for (const i of want) {
      const view = views.get(i);
      if (view) {
        next = view.item.nextElementSibling;
        continue;
      }
      const fresh = make(i);
      fresh.item.dataset.row = i;
      views.set(i, fresh);
      list.insertBefore(fresh.item, next);
      made.push(i);
    }
    want.forEach((i, k) => {
      const item = views.get(i).item;
      const place = String(from + k + 1);
      if (item.getAttribute("aria-posinset") !== place) item.setAttribute("aria-posinset", place);
      if (item.getAttribute("aria-setsize") !== String(order.length)) item.setAttribute("aria-setsize", order.length);
    });
    for (const i of made) sizes.observe(views.get(i).item);
    return made;
  }

  // Whether a row measured differs from what was guessed of it.
  function measure(made) {
    let changed = false;
    for (const i of made) changed = record(i, views.get(i).item.getBoundingClientRect().height) || changed;
    return changed;
  }

  function record(i, h) {
    if (heights[i] === h || h === 0) return false;
    if (heights[i] === undefined) measured = { sum: measured.sum + h, count: measured.count + 1 };
    else measured = { sum: measured.sum - heights[i] + h, count: measured.count };
    heights[i] = h;
    return true;
  }

  // A row's height measured when it is laid out and whenever it changes (a
  // warning more or less), after the browser's own layout: rows smaller
  // than guessed may leave the view short of rows, laid out next frame.
  const sizes = new ResizeObserver((entries) => {
    let changed = false;
    for (const entry of entries) {
      const i = Number(entry.target.dataset.row);
      if (views.has(i)) changed = record(i, entry.borderBoxSize[0].blockSize) || changed;
    }
    if (!changed) return;
    pad();
    schedule();
  });

  function pad() {
    let above = 0;
    for (let p = 0; p < from; ++p) above += height(order[p]);
    let below = 0;
    for (let p = to; p < order.length; ++p) below += height(order[p]);
    spacing.style.paddingTop = above + "px";
    spacing.style.paddingBottom = below + "px";
  }

  function schedule() {
    if (scheduled) return;
    scheduled = true;
    requestAnimationFrame(layout);
  }

  // Brings the row at `position` into the document and near the view: the
  // heights of rows not yet measured are guesses, so the scroll is made
  // again from what each try measured.
  function bringIn(position) {
    for (let tries = 0; tries < 8 && (position < from || position >= to); ++tries) {
      const listTop = list.getBoundingClientRect().top + scrollY;
      scrollTo({ top: listTop + offsetOf(position) - innerHeight / 3, behavior: "instant" });
      layout();
    }
    return views.get(order[position]);
  }

  function focusOn(view, part) {
    if (!view) return false;
    (part && view.item.querySelector(`[data-part="${part}"]`) || view.item).focus();
    return true;
  }

  const KEYS = { ArrowDown: 1, ArrowUp: -1 };
  list.addEventListener("keydown", (event) => {
    const item = event.target.closest?.("li[data-row]");
    if (!item || event.altKey || event.shiftKey || event.metaKey) return;
    const at = positionOf(Number(item.dataset.row));
    let target = null;
    if (KEYS[event.key] && !event.ctrlKey) target = at + KEYS[event.key];
    else if (event.ctrlKey && event.key === "Home") target = 0;
    else if (event.ctrlKey && event.key === "End") target = order.length - 1;
    if (target === null || target < 0 || target >= order.length || at < 0) return;
    event.preventDefault();
    focusOn(bringIn(target), event.target.dataset.part);
  });
  list.addEventListener("focusin", (event) => {
    const item = event.target.closest("li[data-row]");
    focused = item ? Number(item.dataset.row) : null;
  });
  list.addEventListener("focusout", (event) => {
    if (!list.contains(event.relatedTarget)) focused = null;
  });
  addEventListener("scroll", schedule, { passive: true });
  addEventListener("resize", schedule);

  return {
    // The rows shown, by index, ascending: all, or those with warnings.
    show(indexes) {
      order = indexes;
      layout();
    },
    // What make(i) gave for row i, while it is laid out.
    view: (i) => views.get(i),
    views: () => views.entries(),
    // Row i made again in its place (it changed what it is).
    remake(i) {
      const old = views.get(i);
      if (!old) return;
      const had = old.item.contains(document.activeElement);
      const fresh = make(i);
      fresh.item.dataset.row = i;
      for (const name of ["aria-posinset", "aria-setsize"]) fresh.item.setAttribute(name, old.item.getAttribute(name));
      sizes.unobserve(old.item);
      old.item.replaceWith(fresh.item);
      release(i, old);
      views.set(i, fresh);
      sizes.observe(fresh.item);
      if (had) fresh.item.focus();
    },
    // Every row gone (the list emptied): what is known of them too.
    clear() {
      order = [];
      heights.length = 0;
      measured = { sum: 0, count: 0 };
      focused = null;
      layout();
    },
    // The focus on row i's control `part` (or the row), brought in first.
    focus(i, part) {
      const at = positionOf(i);
      return at >= 0 && focusOn(bringIn(at), part);
    },
  };
}
