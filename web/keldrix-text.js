// The screen as text, kept from the same cells as the canvas: a layer of
// 25 transparent lines over the canvas, in the same glyphs and cell sizes,
// so that a drag, a triple click or Ctrl+A selects what the screen shows
// and the browser's copy takes it; and a live region that tells a screen
// reader what a key brought up (a menu's choices, a field's prompt, the
// rows of a results window). Rows that change by themselves (the clock,
// the help pages' running hint) are not read out, and the lines follow
// them at most once a second: the text is brought up to date whenever the
// program waits for a key after one, or a selection begins.
"use strict";
/* exported keldrixText */

const keldrixText = (() => {
  // Frames, shading and blocks say nothing to a listener, and neither does
  // what the program drew from a picture (a schematic, the title's art).
  const DRAWING = /[\u2500-\u259f\u25a0-\u25ff\u2190-\u21ff\u00b7\u2219]/;
  // A dot leader between a name and its value is read as a pause.
  const LEADER = /\s*\.{3,}\s*/g;

  // A row's words for a listener: the cells written as text, each drawn
  // cell or drawing character a blank.
  function wordsOf(glyphs, textCells, start, columns) {
    let line = "";
    for (let column = 0; column < columns; ++column) {
      const glyph = glyphs[start + column];
      const character = glyph === 0 ? " " : String.fromCodePoint(glyph);
      line += textCells[start + column] && !DRAWING.test(character) ? character : " ";
    }
    return line;
  }

  // A phrase as it is read: leaders as a colon's pause, blanks as one.
  function spokenPhrase(words) {
    return words
      .replace(LEADER, ": ")
      .replace(/\s+/g, " ")
      .replace(/^:\s*/, "")
      .replace(/:\s*$/, "")
      .trim();
  }

  // What `rows` say, window by window: each row's words cut into phrases
  // where three or more blanks part them, phrases on neighbouring rows
  // whose columns overlap taken as one window (a menu, a results window,
  // the labels of a schematic), and the windows read from the top, each
  // whole before the next, so that two windows side by side are not read
  // across.
  function spokenLines(glyphs, textCells, rows, columns) {
    const phrases = [];
    for (const row of rows) {
      // A leader and the blanks after it join the name to its value.
      const line = wordsOf(glyphs, textCells, row * columns, columns).replace(
        /(\.{3,})( +)(?=\S)/g,
        (_, dots, blanks) => dots + ".".repeat(blanks.length),
      );
      for (const found of line.matchAll(/\S+(?: {1,2}\S+)*/g)) {
        const words = spokenPhrase(found[0]);
        if (words !== "") {
          phrases.push({row, from: found.index, to: found.index + found[0].length, words});
        }
      }
    }
    // Windows by union: a phrase joins every window it touches.
    const window = phrases.map((_, k) => k);
    const root = (k) => (window[k] === k ? k : (window[k] = root(window[k])));
    for (let a = 0; a < phrases.length; ++a) {
      for (let b = a + 1; b < phrases.length; ++b) {
        const [p, q] = [phrases[a], phrases[b]];
        if (Math.abs(p.row - q.row) <= 1 && p.from < q.to && q.from < p.to) {
          window[root(a)] = root(b);
        }
      }
    }
    const windows = new Map();
    phrases.forEach((phrase, k) => {
      const key = root(k);
      if (!windows.has(key)) windows.set(key, []);
      windows.get(key).push(phrase);
    });
    const first = (members) => [
      Math.min(...members.map((p) => p.row)),
      Math.min(...members.map((p) => p.from)),
    ];
    return [...windows.values()]
      .map((members) => ({at: first(members), members}))
      .sort((a, b) => a.at[0] - b.at[0] || a.at[1] - b.at[1])
      .flatMap(({members}) =>
        members.sort((p, q) => p.row - q.row || p.from - q.from).map((p) => p.words),
      );
  }

  // A row of the text layer as runs: [text, spoken] pairs, the drawn runs
  // and the leaders not spoken (aria-hidden) but still selected and copied.
  function runsOf(glyphs, textCells, start, columns) {
    const runs = [];
    let line = "";
    const kinds = [];
    for (let column = 0; column < columns; ++column) {
      const glyph = glyphs[start + column];
      const character = glyph === 0 ? " " : String.fromCodePoint(glyph);
      line += character;
      kinds.push(character === " " ? null : textCells[start + column] && !DRAWING.test(character));
    }
    // Leaders are not read; blanks go with what surrounds them.
    for (const found of line.matchAll(/\.{3,}/g)) {
      for (let k = found.index; k < found.index + found[0].length; ++k) kinds[k] = false;
    }
    let spoken = true;
    let from = 0;
    for (let column = 0; column < columns; ++column) {
      if (kinds[column] === null || kinds[column] === spoken) continue;
      if (column > from) runs.push([line.slice(from, column), spoken]);
      from = column;
      spoken = kinds[column];
    }
    runs.push([line.slice(from), spoken]);
    return runs;
  }

  const text = {
    lines: [],
    stale: new Set(), // rows whose line waits for the selection to end
    unspoken: new Set(), // rows changed since the last key, not read out yet
    keyPending: true, // the first screen that waits for a key is read out
    refreshedAt: -Infinity,

    attach(renderer) {
      this.renderer = renderer;
      this.layer = document.getElementById("text");
      this.live = document.getElementById("spoken");
      for (let row = 0; row < renderer.rows; ++row) {
        const line = document.createElement("div");
        line.textContent = " ".repeat(renderer.columns);
        this.layer.append(line);
        this.lines.push(line);
      }
      renderer.listeners.push((cells) => this.cellsChanged(cells));
      (renderer.fitListeners ??= []).push(() => this.fit());
      document.addEventListener("selectionchange", () => {
        if (!this.selecting()) this.refresh();
      });
      this.layer.addEventListener("selectstart", () => this.refresh());
    },

    // The layer's glyphs take the canvas's cells: one advance per cell, one
    // line per row.
    fit() {
      const ratio = window.devicePixelRatio || 1;
      const style = this.layer.style;
      style.fontSize = `${this.renderer.fontSize / ratio}px`;
      style.lineHeight = `${this.renderer.cellHeight / ratio}px`;
    },

    cellsChanged(cells) {
      const columns = this.renderer.columns;
      for (const index of cells) {
        const row = Math.floor(index / columns);
        this.stale.add(row);
        this.unspoken.add(row);
      }
    },

    // A line under the reader's selection is left as it is until the
    // selection ends, so that the clock's tick does not undo a drag.
    selecting() {
      const selection = document.getSelection();
      return selection && !selection.isCollapsed && selection.containsNode(this.layer, true);
    },

    refresh() {
      if (this.selecting()) return;
      this.refreshedAt = performance.now();
      // Each line keeps its one text node: changing its words costs the
      // browser less than a new node would.
      const {glyphs, textCells, columns} = this.renderer;
      for (const row of this.stale) {
        const runs = runsOf(glyphs, textCells, row * columns, columns);
        const line = this.lines[row];
        const nodes = line.childNodes;
        const same =
          nodes.length === runs.length &&
          runs.every(([, spoken], k) => (nodes[k].nodeType === Node.TEXT_NODE) === spoken);
        if (same) {
          runs.forEach(([words], k) => {
            const node = nodes[k].nodeType === Node.TEXT_NODE ? nodes[k] : nodes[k].firstChild;
            if (node.data !== words) node.data = words;
          });
          continue;
        }
        line.replaceChildren(
          ...runs.map(([words, spoken]) => {
            if (spoken) return document.createTextNode(words);
            const drawn = document.createElement("span");
            drawn.setAttribute("aria-hidden", "true");
            drawn.textContent = words;
            return drawn;
          }),
        );
      }
      this.stale.clear();
    },

    // A key reached the program: what it changes is read out once the
    // program waits for the next one.
    keyTaken() {
      // A key moves the screen on: a selection of the old one ends.
      if (this.selecting()) document.getSelection().removeAllRanges();
      this.keyPending = true;
      this.unspoken.clear();
    },

    waitingForKey() {
      if (!this.keyPending) {
        if (this.stale.size > 0 && performance.now() - this.refreshedAt >= 1000) this.refresh();
        return;
      }
      this.keyPending = false;
      this.refresh();
      const {glyphs, textCells, columns} = this.renderer;
      const rows = [...this.unspoken].sort((a, b) => a - b);
      const spoken = spokenLines(glyphs, textCells, rows, columns);
      this.unspoken.clear();
      if (spoken.length > 0) this.live.textContent = spoken.join("\n");
    },

    // Ctrl+A over the page selects the screen's text alone.
    selectScreen() {
      this.refresh();
      const range = document.createRange();
      range.selectNodeContents(this.layer);
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
    },

    // Puts `words` on the clipboard; the asynchronous clipboard where the
    // page may use it, the older copy command elsewhere (a page opened from
    // a file).
    async copy(words) {
      try {
        await navigator.clipboard.writeText(words);
        return true;
      } catch {
        const focused = document.activeElement;
        const holder = document.createElement("textarea");
        holder.value = words;
        holder.setAttribute("readonly", "");
        holder.style.position = "fixed";
        holder.style.opacity = "0";
        document.body.append(holder);
        holder.select();
        const done = document.execCommand("copy");
        holder.remove();
        focused?.focus?.({preventScroll: true});
        return done;
      }
    },
  };

  return text;
})();
