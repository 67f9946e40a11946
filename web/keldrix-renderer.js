// The page's renderer: paints the cells the program hands over on a
// canvas, places and blinks the cursor, and fits the 80 x 25 screen to the
// window in whole pixels. It knows nothing of keys or sound. While the tab
// is hidden it only keeps the cells; what changed is painted when the tab
// is shown again.
"use strict";

// Tells whatever watches the page (a test harness, a benchmark) that
// something happened; nothing watches an ordinary page.
function keldrixNotify(name, detail) {
  for (const observer of window.keldrixPageObservers ?? []) observer[name]?.(detail);
}

const keldrixRenderer = (() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const CELLS = COLUMNS * ROWS;
  const CELL_ASPECT = 16 / 9;  // a cell is 9 wide and 16 high, as on a PC's colour screen
  // The narrowest cell, in CSS pixels, that stays readable on a phone; a
  // window too narrow for 80 of them lets the screen pan sideways.
  const NARROWEST_CELL = 8;
  const FONT = "KeldrixGlyphs";

  const renderer = {
    columns: COLUMNS,
    rows: ROWS,
    // What the screen shows, cell by cell: attribute byte, glyph, colours.
    attributes: new Uint8Array(CELLS),
    glyphs: new Uint32Array(CELLS).fill(32),
    foregrounds: new Uint32Array(CELLS),
    backgrounds: new Uint32Array(CELLS),
    cursor: {row: 1, column: 1, look: 0},
    cellWidth: 9, cellHeight: 16, glyphScale: 1, glyphBaseline: 12, fontSize: 15,
    blinkingCells: 0,
    unpainted: new Set(),  // cells changed while the tab was hidden
    glyphImages: new Map(),  // each glyph in each colour, drawn at the present cell size
    listeners: [],         // told of every change: (changed cell indices) => ...

    attach() {
      this.screenBox = document.getElementById("screen-box");
      this.screen = document.getElementById("screen");
      this.blinkingCanvas = document.getElementById("blinking");
      this.cursorBox = document.getElementById("cursor");
      this.blinking = this.blinkingCanvas.getContext("2d");
      this.cellsCanvas = document.getElementById("cells");
      this.cells = this.cellsCanvas.getContext("2d", {alpha: false});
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
      });
    },

    // Takes the changed cells: four words each (index and attribute, glyph,
    // foreground, background), as src/platform/browser/page_cells.h lists.
    drawCells(words) {
      const changed = [];
      const hidden = document.hidden;
      for (let k = 0; k < words.length; k += 4) {
        const index = words[k] & 0xffff;
        this.attributes[index] = (words[k] >>> 16) & 0xff;
        this.glyphs[index] = words[k + 1];
        this.foregrounds[index] = words[k + 2];
        this.backgrounds[index] = words[k + 3];
        changed.push(index);
        if (hidden) {
          this.unpainted.add(index);
        } else {
          this.paintCell(index);
        }
      }
      if (!hidden) {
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
      for (const index of this.unpainted) this.paintCell(index);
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

    paintCell(index) {
      const x = (index % COLUMNS) * this.cellWidth;
      const y = Math.floor(index / COLUMNS) * this.cellHeight;
      const cells = this.cells;
      const blinks = (this.attributes[index] & 0x80) !== 0;
      const glyph = String.fromCodePoint(this.glyphs[index]);
      cells.fillStyle = cssColour(this.backgrounds[index]);
      cells.fillRect(x, y, this.cellWidth, this.cellHeight);
      if (blinks || this.blinkingCells > 0) this.blinking.clearRect(x, y, this.cellWidth, this.cellHeight);
      // A blinking cell's glyph lives on the layer that the style sheet
      // switches on and off; in its off phase the cell shows its background.
      if (glyph !== " " && glyph !== "\0") {
        if (blinks) {
          this.paintGlyph(this.blinking, glyph, x, y, index);
        } else {
          this.paintGlyph(cells, glyph, x, y, index);
        }
      }
    },

    // Glyphs are drawn once per colour and size and then copied into their
    // cells: text drawn afresh for every changed cell costs the browser far
    // more than copying the picture of it.
    paintGlyph(context, glyph, x, y, index) {
      const colour = this.foregrounds[index];
      const key = `${glyph}\u0000${colour}`;
      let image = this.glyphImages.get(key);
      if (!image) {
        image = document.createElement("canvas");
        image.width = this.cellWidth;
        image.height = this.cellHeight;
        const pen = image.getContext("2d");
        pen.font = `${this.fontSize}px ${FONT}`;
        pen.textBaseline = "alphabetic";
        pen.fillStyle = cssColour(colour);
        pen.setTransform(1, 0, 0, this.glyphScale, 0, 0);
        pen.fillText(glyph, 0, this.glyphBaseline);
        this.glyphImages.set(key, image);
      }
      context.drawImage(image, x, y);
    },

    countBlinking() {
      let count = 0;
      for (let i = 0; i < CELLS; ++i) count += this.attributes[i] >> 7;
      // The blink animation runs only while some cell blinks.
      this.blinkingCanvas.classList.toggle("off", count === 0);
      this.blinkingCells = count;
    },

    placeCursor() {
      const {row, column, look} = this.cursor;
      const style = this.cursorBox.style;
      if (look === 0) {
        style.display = "none";
        return;
      }
      const ratio = window.devicePixelRatio || 1;
      const scanLine = this.cellHeight / 8;
      const firstLine = look === 2 ? 1 : 6;  // block: lines 1-7, underline: lines 6-7
      const left = ((column - 1) * this.cellWidth) / ratio;
      style.display = "block";
      style.left = `${left}px`;
      style.top = `${((row - 1) * this.cellHeight + firstLine * scanLine) / ratio}px`;
      style.width = `${this.cellWidth / ratio}px`;
      style.height = `${((8 - firstLine) * scanLine) / ratio}px`;
      style.background = cssColour(this.foregrounds[(row - 1) * COLUMNS + column - 1]);
      this.keepInView(left, ((row - 1) * this.cellHeight) / ratio, this.cellWidth / ratio,
                      this.cellHeight / ratio);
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
      let fits = Math.floor(Math.min((box.width * ratio) / COLUMNS,
                                     (box.height * ratio) / ROWS / CELL_ASPECT));
      // A cell's height is rounded to whole pixels, which may take it past
      // the box.
      while (fits > 1 && Math.round(fits * CELL_ASPECT) * ROWS > box.height * ratio) --fits;
      const width = Math.max(1, Math.ceil(NARROWEST_CELL * ratio), fits);
      this.cellWidth = width;
      this.cellHeight = Math.round(width * CELL_ASPECT);
      for (const canvas of [this.cellsCanvas, this.blinkingCanvas]) {
        canvas.width = width * COLUMNS;
        canvas.height = this.cellHeight * ROWS;
      }
      this.screen.style.width = `${(width * COLUMNS) / ratio}px`;
      this.screen.style.height = `${(this.cellHeight * ROWS) / ratio}px`;
      this.screenBox.classList.toggle("pans", width > fits);
      this.measureGlyphs();
      this.unpainted.clear();
      for (let i = 0; i < CELLS; ++i) this.paintCell(i);
      this.countBlinking();
      this.placeCursor();
      for (const listener of this.fitListeners ?? []) listener();
    },

    // Sizes the font so that a glyph is one cell wide, and stretches it so that
    // the full block fills the cell from top to bottom: box-drawing lines then
    // meet their neighbours above and below.
    measureGlyphs() {
      const probe = this.blinking;
      probe.font = `100px ${FONT}`;
      const advance = probe.measureText("\u2588").width || 60;
      this.fontSize = (100 * this.cellWidth) / advance;
      for (const context of [this.cells, this.blinking]) {
        context.font = `${this.fontSize}px ${FONT}`;
        context.textBaseline = "alphabetic";
      }
      const block = probe.measureText("\u2588");
      const ascent = block.actualBoundingBoxAscent || this.fontSize * 0.93;
      const descent = block.actualBoundingBoxDescent || this.fontSize * 0.24;
      this.glyphScale = this.cellHeight / (ascent + descent);
      this.glyphBaseline = ascent;
      this.glyphImages.clear();
    },
  };

  function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, "0")}`;
  }

  return renderer;
})();
