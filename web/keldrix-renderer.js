// The page's renderer: keeps the cells the program hands over and has the
// painter (keldrix-painter.js) put them on the canvases, places and blinks
// the cursor, and fits the 80 x 25 screen to the window in whole pixels.
// It knows nothing of keys or sound. While the tab is hidden it only keeps
// the cells; what changed is painted when the tab is shown again.
"use strict";
/* global keldrixPainterProgram */
/* exported keldrixNotify, keldrixRenderer */

// Tells whatever watches the page (a test harness, a benchmark) that
// something happened; nothing watches an ordinary page.
function keldrixNotify(name, detail) {
  for (const observer of window.keldrixPageObservers ?? []) observer[name]?.(detail);
}

const keldrixRenderer = (() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const CELL_ASPECT = 16 / 9; // a cell is 9 wide and 16 high, as on a PC's colour screen
  // The narrowest cell, in CSS pixels, that stays readable on a phone; a
  // window too narrow for 80 of them lets the screen pan sideways.
  const NARROWEST_CELL = 8;
  const FONT = "KeldrixGlyphs";
  const CURSOR_HALF_CYCLE_MS = 115; // blinking text takes twice as long

  const renderer = {
    columns: COLUMNS,
    rows: ROWS,
    // What the screen shows, cell by cell: attribute byte, glyph, colours.
    attributes: new Uint8Array(CELLS),
    // 1 where the program wrote a word's letter, 0 where it drew a picture.
    textCells: new Uint8Array(CELLS),
    glyphs: new Uint32Array(CELLS).fill(32),
    foregrounds: new Uint32Array(CELLS),
    backgrounds: new Uint32Array(CELLS),
    cursor: {row: 1, column: 1, look: 0},
    cellWidth: 9,
    cellHeight: 16,
    glyphScale: 1,
    glyphBaseline: 12,
    fontSize: 15,
    blinkingCells: 0,
    blinkPhase: 0, // 0 to 3, in steps of half the cursor's blink
    blinkTimer: 0,
    textDark: false, // blinking text in its hidden half-cycle
    unpainted: new Set(), // cells changed while the tab was hidden
    paintedBy: null, // "worker" or "page": where the painter runs
    listeners: [], // told of every change: (changed cell indices) => ...
    // The cells changed since the last key, for a screen that pans to
    // follow: 2 for a word's letter, 1 for a drawn cell.
    changedSinceKey: new Uint8Array(CELLS),
    followPending: true,

    attach() {
      this.screenBox = document.getElementById("screen-box");
      this.screen = document.getElementById("screen");
      this.blinkingCanvas = document.getElementById("blinking");
      this.cursorBox = document.getElementById("cursor");
      this.cellsCanvas = document.getElementById("cells");
      // The glyphs' sizes are measured on a canvas of the page's own.
      this.probe = document.createElement("canvas").getContext("2d");
      // The box follows the window and the rows of keys beneath it, which
      // wrap differently at each width: it is refitted whenever it changes.
      let fitted = "";
      new ResizeObserver(() => {
        const box = this.screenBox.getBoundingClientRect();
        const size = `${box.width}x${box.height}x${window.devicePixelRatio}`;
        if (size === fitted || !this.started) return;
        fitted = size;
        this.fitToWindow();
      }).observe(this.screenBox);
      document.addEventListener("visibilitychange", () => {
        if (!document.hidden) this.catchUp();
        this.keepBlinking();
      });
    },

    // Starts the painter: in a worker that draws the canvases itself where
    // the browser allows it (given the glyph font's bytes, since a worker
    // has no share of the page's fonts), on the page's thread otherwise.
    startPainter(fontBytes) {
      const blinking = this.blinkingCanvas;
      const cells = this.cellsCanvas;
      if (
        fontBytes &&
        typeof cells.transferControlToOffscreen === "function" &&
        typeof Worker === "function"
      ) {
        try {
          const source = `"use strict";\n(${keldrixPainterProgram})(self);\n`;
          const address = URL.createObjectURL(new Blob([source], {type: "text/javascript"}));
          const worker = new Worker(address);
          URL.revokeObjectURL(address);
          const start = {
            cells: cells.transferControlToOffscreen(),
            blinking: blinking.transferControlToOffscreen(),
            font: fontBytes,
          };
          worker.postMessage({start}, [start.cells, start.blinking, fontBytes]);
          this.toPainter = (message) => worker.postMessage(message);
          this.paintedBy = "worker";
          return;
        } catch {
          // no worker may be started here: the page paints itself
        }
      }
      const scope = {};
      keldrixPainterProgram(scope);
      scope.onmessage({data: {start: {cells, blinking, font: null}}});
      this.toPainter = (message) => scope.onmessage({data: message});
      this.paintedBy = "page";
    },

    // Takes the changed cells: four words each (index and attribute, glyph,
    // foreground, background), as src/platform/browser/page_cells.h lists.
    drawCells(words) {
      const changed = [];
      const hidden = document.hidden;
      for (let k = 0; k < words.length; k += 4) {
        const index = words[k] & 0xffff;
        this.attributes[index] = (words[k] >>> 16) & 0xff;
        this.textCells[index] = (words[k] >>> 24) & 1;
        const blank = words[k + 1] === 32 || words[k + 1] === 0;
        this.changedSinceKey[index] = blank ? 0 : 1 + this.textCells[index];
        this.glyphs[index] = words[k + 1];
        this.foregrounds[index] = words[k + 2];
        this.backgrounds[index] = words[k + 3];
        changed.push(index);
        if (hidden) this.unpainted.add(index);
      }
      if (!hidden) {
        // The words are a view of the program's memory: the painter gets a
        // copy of its own.
        this.toPainter(words.slice());
        this.countBlinking();
        this.placeCursor();
      }
      for (const listener of this.listeners) listener(changed);
      keldrixNotify("drawn", {cells: changed.length, hidden});
    },

    setCursor(row, column, look) {
      this.cursor = {row, column, look};
      if (!document.hidden) this.placeCursor();
    },

    catchUp() {
      this.paintCells(this.unpainted);
      this.unpainted.clear();
      this.countBlinking();
      this.placeCursor();
    },

    // The screen as text: 25 lines of 80 glyphs, code 0 shown as a blank.
    text() {
      const lines = [];
      for (let row = 0; row < ROWS; ++row) lines.push(this.rowText(row));
      return lines.join("\n") + "\n";
    },

    rowText(row) {
      let line = "";
      for (let column = 0; column < COLUMNS; ++column) {
        const glyph = this.glyphs[row * COLUMNS + column];
        line += glyph === 0 ? " " : String.fromCodePoint(glyph);
      }
      return line;
    },

    // The cell under a point of the window (1-based row and column), or null.
    cellAt(clientX, clientY) {
      const box = this.screen.getBoundingClientRect();
      const column = Math.floor(((clientX - box.left) / box.width) * COLUMNS) + 1;
      const row = Math.floor(((clientY - box.top) / box.height) * ROWS) + 1;
      if (row < 1 || row > ROWS || column < 1 || column > COLUMNS) return null;
      return {row, column};
    },

    // Has the painter paint the cells `indices` (any iterable) as kept.
    paintCells(indices) {
      const words = new Uint32Array(4 * (indices.size ?? indices.length));
      let k = 0;
      for (const index of indices) {
        words[k] = index | (this.attributes[index] << 16);
        words[k + 1] = this.glyphs[index];
        words[k + 2] = this.foregrounds[index];
        words[k + 3] = this.backgrounds[index];
        k += 4;
      }
      this.toPainter(words);
    },

    countBlinking() {
      let count = 0;
      for (let i = 0; i < CELLS; ++i) count += this.attributes[i] >> 7;
      // The blinking layer is shown only while some cell blinks.
      this.blinkingCanvas.classList.toggle("off", count === 0);
      this.blinkingCells = count;
      this.keepBlinking();
    },

    // Blinking text is shown for one half of a 0.46 s cycle and the cursor
    // for one half of a 0.23 s cycle, as on the PC. A style sheet animation
    // would have the browser compose a frame sixty times a second for as
    // long as it ran; this clock wakes only at the blink's own steps, and
    // only while something on a shown page blinks.
    keepBlinking() {
      const wanted = !document.hidden && (this.blinkingCells > 0 || this.cursor.look !== 0);
      if (!wanted) {
        clearTimeout(this.blinkTimer);
        this.blinkTimer = 0;
      } else if (!this.blinkTimer) {
        const cursorShown = this.cursor.look !== 0;
        this.blinkTimer = setTimeout(
          () => {
            this.blinkTimer = 0;
            // Without a cursor only the text's half-cycles are stepped.
            this.blinkPhase = (this.blinkPhase + (cursorShown ? 1 : 2)) % 4;
            this.cursorBox.classList.toggle("dark", (this.blinkPhase & 1) === 1);
            // The blinking layer is the painter's and darkened there, which
            // costs the page's thread no restyling and no rendering pass.
            const textDark = this.blinkPhase >= 2;
            if (textDark !== this.textDark) {
              this.textDark = textDark;
              this.toPainter?.({dark: textDark});
              keldrixNotify("blink", {dark: textDark});
            }
            this.keepBlinking();
          },
          cursorShown ? CURSOR_HALF_CYCLE_MS : 2 * CURSOR_HALF_CYCLE_MS,
        );
      }
    },

    placeCursor() {
      const {row, column, look} = this.cursor;
      const style = this.cursorBox.style;
      this.keepBlinking();
      if (look === 0) {
        style.display = "none";
        return;
      }
      const ratio = window.devicePixelRatio || 1;
      const scanLine = this.cellHeight / 8;
      const firstLine = look === 2 ? 1 : 6; // block: lines 1-7, underline: lines 6-7
      const left = ((column - 1) * this.cellWidth) / ratio;
      style.display = "block";
      style.left = `${left}px`;
      style.top = `${((row - 1) * this.cellHeight + firstLine * scanLine) / ratio}px`;
      style.width = `${this.cellWidth / ratio}px`;
      style.height = `${((8 - firstLine) * scanLine) / ratio}px`;
      style.background = cssColour(this.foregrounds[(row - 1) * COLUMNS + column - 1]);
      this.keepInView(
        left,
        ((row - 1) * this.cellHeight) / ratio,
        this.cellWidth / ratio,
        this.cellHeight / ratio,
      );
    },

    // A key reached the program: what it draws next is followed.
    keyTaken() {
      this.changedSinceKey.fill(0);
      this.followPending = true;
    },

    // The program waits for a key: on a screen that pans, the view moves to
    // what it drew since the last key (a phone held upright shows about 48
    // of the 80 columns). The span of columns, and of rows, that holds the
    // most of the new words is brought into view (drawn cells count where
    // no words changed); a shown cursor then stays in sight. The view moves
    // once a key, so the reader's own panning is left alone.
    followChanges() {
      if (!this.followPending || !this.started) return;
      this.followPending = false;
      const box = this.screenBox;
      if (box.scrollWidth <= box.clientWidth && box.scrollHeight <= box.clientHeight) return;
      const changed = this.changedSinceKey;
      let weight = 2;
      if (!changed.includes(2)) weight = 1;
      if (!changed.includes(weight)) return;
      const byColumn = new Array(COLUMNS).fill(0);
      const byRow = new Array(ROWS).fill(0);
      for (let index = 0; index < CELLS; ++index) {
        if (changed[index] !== weight) continue;
        ++byColumn[index % COLUMNS];
        ++byRow[Math.floor(index / COLUMNS)];
      }
      const ratio = window.devicePixelRatio || 1;
      const cellWidth = this.cellWidth / ratio;
      const cellHeight = this.cellHeight / ratio;
      if (box.scrollWidth > box.clientWidth) {
        box.scrollLeft = busiestSpan(byColumn, Math.floor(box.clientWidth / cellWidth)) * cellWidth;
      }
      if (box.scrollHeight > box.clientHeight) {
        box.scrollTop = busiestSpan(byRow, Math.floor(box.clientHeight / cellHeight)) * cellHeight;
      }
      if (this.cursor.look !== 0) this.placeCursor();
    },

    // On a screen that pans, the cursor stays in sight with a few cells
    // around it.
    keepInView(left, top, width, height) {
      const box = this.screenBox;
      const follow = (start, size, scroll, view, margin) => {
        if (start - margin < scroll) return Math.max(0, start - margin);
        if (start + size + margin > scroll + view) return start + size + margin - view;
        return scroll;
      };
      if (box.scrollWidth > box.clientWidth) {
        box.scrollLeft = follow(left, width, box.scrollLeft, box.clientWidth, 4 * width);
      }
      if (box.scrollHeight > box.clientHeight) {
        box.scrollTop = follow(top, height, box.scrollTop, box.clientHeight, 2 * height);
      }
    },

    // The largest whole-pixel cell that lets 80 x 25 of them fit the window,
    // but never narrower than a phone can show legibly.
    fitToWindow() {
      this.started = true;
      const ratio = window.devicePixelRatio || 1;
      const box = this.screenBox.getBoundingClientRect();
      let fits = Math.floor(
        Math.min((box.width * ratio) / COLUMNS, (box.height * ratio) / ROWS / CELL_ASPECT),
      );
      // A cell's height is rounded to whole pixels, which may take it past
      // the box.
      while (fits > 1 && Math.round(fits * CELL_ASPECT) * ROWS > box.height * ratio) --fits;
      const width = Math.max(1, Math.ceil(NARROWEST_CELL * ratio), fits);
      this.cellWidth = width;
      this.cellHeight = Math.round(width * CELL_ASPECT);
      this.screen.style.width = `${(width * COLUMNS) / ratio}px`;
      this.screen.style.height = `${(this.cellHeight * ROWS) / ratio}px`;
      this.screenBox.classList.toggle("pans", width > fits);
      this.measureGlyphs();
      this.toPainter({
        fit: {
          cellWidth: width,
          cellHeight: this.cellHeight,
          fontSize: this.fontSize,
          glyphScale: this.glyphScale,
          glyphBaseline: this.glyphBaseline,
        },
      });
      this.unpainted.clear();
      this.paintCells(Array.from({length: CELLS}, (_, i) => i));
      this.countBlinking();
      this.placeCursor();
      for (const listener of this.fitListeners ?? []) listener();
    },

    // Sizes the font so that a glyph is one cell wide, and stretches it so that
    // the full block fills the cell from top to bottom: box-drawing lines then
    // meet their neighbours above and below.
    measureGlyphs() {
      const probe = this.probe;
      probe.font = `100px ${FONT}`;
      const advance = probe.measureText("\u2588").width || 60;
      this.fontSize = (100 * this.cellWidth) / advance;
      probe.font = `${this.fontSize}px ${FONT}`;
      probe.textBaseline = "alphabetic";
      const block = probe.measureText("\u2588");
      const ascent = block.actualBoundingBoxAscent || this.fontSize * 0.93;
      const descent = block.actualBoundingBoxDescent || this.fontSize * 0.24;
      this.glyphScale = this.cellHeight / (ascent + descent);
      this.glyphBaseline = ascent;
    },
  };

  // The first of the `width` consecutive places whose counts add up to the
  // most, centred on its counts where the span is wider than they are.
  function busiestSpan(counts, width) {
    if (width >= counts.length) return 0;
    let sum = 0;
    for (let k = 0; k < width; ++k) sum += counts[k];
    let best = sum;
    let first = 0;
    for (let k = width; k < counts.length; ++k) {
      sum += counts[k] - counts[k - width];
      if (sum > best) {
        best = sum;
        first = k - width + 1;
      }
    }
    // The busy places inside the span, and the span centred on them.
    let low = first;
    let high = first + width - 1;
    while (low < high && counts[low] === 0) ++low;
    while (high > low && counts[high] === 0) --high;
    const centred = Math.round((low + high + 1 - width) / 2);
    return Math.max(0, Math.min(counts.length - width, centred));
  }

  function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, "0")}`;
  }

  return renderer;
})();
