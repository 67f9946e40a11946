// The KELDRIX page: what the program compiled to WebAssembly cannot do for
// itself. It paints the cells the program hands over on a canvas, passes
// key presses in, keeps the timers of the program's waits, plays the tones
// on the Web Audio clock, and fetches the pictures and the glyph font
// before the program starts. What a key means, what a cell looks like and
// when anything happens is the program's business (src/platform/browser).
"use strict";

const PICTURES = ["SOLVE.BIN", "KELDRIX.BIN", "COMPLEX.BIN", "COMPLEX2.BIN", "KELDRI.BIN",
                  "KELDRIX.PSL", "ACHELP.PSL"];
const COLUMNS = 80;
const ROWS = 25;
const CELLS = COLUMNS * ROWS;
const CELL_ASPECT = 16 / 9;       // a cell is 9 wide and 16 high, as on a PC's colour screen
const FONT = "KeldrixGlyphs";
const TONE_VOLUME = 0.08;         // square waves are loud
const TONES_KEPT = 1000;          // the test hook's record of requested tones
const KEY_TEXT_BYTES = 64;
const EARLY_DRAWS_KEPT = 20;

const page = {
  // What the canvas shows, cell by cell: attribute byte, glyph, colours.
  attributes: new Uint8Array(CELLS),
  glyphs: new Uint32Array(CELLS).fill(32),
  foregrounds: new Uint32Array(CELLS),
  backgrounds: new Uint32Array(CELLS),
  blinkingCells: 0,
  cursor: {row: 1, column: 1, look: 0},
  cellWidth: 9, cellHeight: 16, glyphScale: 1, glyphBaseline: 12, fontSize: 15,
  pendingWait: null,
  audio: null,
  muted: false,
  ready: false,
  endedShown: false,
  // Test and benchmark hooks: every tone asked for, and when the last key
  // came in and the last drawing went out.
  tonesRequested: [],
  lastKeyTime: 0,
  lastDrawTime: 0,
  firstDrawTime: 0,
  drawCount: 0,
  waitCount: 0,
  refusedKeys: 0,
  earlyDraws: [],  // the first few drawings: when, and how many glyphs they showed

  // --- Painting ---------------------------------------------------------
  drawCells(words) {
    for (let k = 0; k < words.length; k += 4) {
      const index = words[k] & 0xffff;
      this.attributes[index] = (words[k] >>> 16) & 0xff;
      this.glyphs[index] = words[k + 1];
      this.foregrounds[index] = words[k + 2];
      this.backgrounds[index] = words[k + 3];
      this.paintCell(index);
    }
    this.countBlinking();
    this.placeCursor();
    this.lastDrawTime = performance.now();
    if (this.drawCount++ === 0) this.firstDrawTime = this.lastDrawTime;
    if (this.earlyDraws.length < EARLY_DRAWS_KEPT) {
      this.earlyDraws.push({at: this.lastDrawTime,
                            glyphs: this.glyphs.reduce((n, glyph) => n + (glyph !== 32), 0)});
    }
  },

  setCursor(row, column, look) {
    this.cursor = {row, column, look};
    this.placeCursor();
  },

  paintCell(index) {
    const x = (index % COLUMNS) * this.cellWidth;
    const y = Math.floor(index / COLUMNS) * this.cellHeight;
    const blinks = (this.attributes[index] & 0x80) !== 0;
    const glyph = String.fromCodePoint(this.glyphs[index]);
    this.cells.fillStyle = cssColour(this.backgrounds[index]);
    this.cells.fillRect(x, y, this.cellWidth, this.cellHeight);
    this.blinking.clearRect(x, y, this.cellWidth, this.cellHeight);
    // A blinking cell's glyph lives on the layer that the style sheet
    // switches on and off; in its off phase the cell shows its background.
    if (glyph !== " ") this.paintGlyph(blinks ? this.blinking : this.cells, glyph, x, y, index);
  },

  paintGlyph(context, glyph, x, y, index) {
    context.save();
    context.beginPath();
    context.rect(x, y, this.cellWidth, this.cellHeight);
    context.clip();
    context.fillStyle = cssColour(this.foregrounds[index]);
    context.setTransform(1, 0, 0, this.glyphScale, x, y);
    context.fillText(glyph, 0, this.glyphBaseline);
    context.restore();
  },

  countBlinking() {
    let count = 0;
    for (let i = 0; i < CELLS; ++i) count += this.attributes[i] >> 7;
    if ((count > 0) !== (this.blinkingCells > 0)) {
      this.blinkingCanvas.classList.toggle("off", count === 0);
    }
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
    style.display = "block";
    style.left = `${((column - 1) * this.cellWidth) / ratio}px`;
    style.top = `${((row - 1) * this.cellHeight + firstLine * scanLine) / ratio}px`;
    style.width = `${this.cellWidth / ratio}px`;
    style.height = `${((8 - firstLine) * scanLine) / ratio}px`;
    style.background = cssColour(this.foregrounds[(row - 1) * COLUMNS + column - 1]);
  },

  // The largest whole-pixel cell that lets 80 x 25 of them fit the window.
  fitToWindow() {
    const ratio = window.devicePixelRatio || 1;
    const box = this.screenBox.getBoundingClientRect();
    const width = Math.max(1, Math.floor(Math.min((box.width * ratio) / COLUMNS,
                                                  (box.height * ratio) / ROWS / CELL_ASPECT)));
    this.cellWidth = width;
    this.cellHeight = Math.round(width * CELL_ASPECT);
    for (const canvas of [this.cellsCanvas, this.blinkingCanvas]) {
      canvas.width = width * COLUMNS;
      canvas.height = this.cellHeight * ROWS;
    }
    this.screen.style.width = `${(width * COLUMNS) / ratio}px`;
    this.screen.style.height = `${(this.cellHeight * ROWS) / ratio}px`;
    this.measureGlyphs();
    for (let i = 0; i < CELLS; ++i) this.paintCell(i);
    this.placeCursor();
  },

  // Sizes the font so that a glyph is one cell wide, and stretches it so that
  // the full block fills the cell from top to bottom: box-drawing lines then
  // meet their neighbours above and below.
  measureGlyphs() {
    const probe = this.cells;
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
  },

  // --- Waiting ----------------------------------------------------------
  // The program is parked until `milliseconds` have passed or, when
  // `wakeOnKey`, until a key arrives; `wakeUp` resumes it.
  wait(milliseconds, wakeOnKey, wakeUp) {
    const timer = setTimeout(() => this.endWait(), milliseconds);
    this.pendingWait = {wakeOnKey, wakeUp, timer};
    this.waitCount++;
  },

  endWait() {
    const pending = this.pendingWait;
    if (!pending) return;
    this.pendingWait = null;
    clearTimeout(pending.timer);
    pending.wakeUp(0);
  },

  // --- Keys -------------------------------------------------------------
  pressKey(key, code, ctrl, alt, shift) {
    this.startAudio();
    if (this.endedShown) {
      if (key === "Enter") location.reload();
      return true;
    }
    if (!this.ready) return false;
    Module.stringToUTF8(key, this.keyText, KEY_TEXT_BYTES);
    Module.stringToUTF8(code, this.codeText, KEY_TEXT_BYTES);
    const answer = Module._keldrix_key_press(this.keyText, this.codeText,
                                             (ctrl ? 1 : 0) | (alt ? 2 : 0) | (shift ? 4 : 0));
    if (answer === 0) return false;
    this.lastKeyTime = performance.now();
    if (answer === 2) this.refusedKeys++;
    if (answer === 1 && this.pendingWait && this.pendingWait.wakeOnKey) {
      queueMicrotask(() => this.endWait());
    }
    return true;
  },

  onKeyDown(event) {
    if (event.metaKey) return;  // the system's own shortcuts
    if (this.pressKey(event.key, event.code, event.ctrlKey, event.altKey, event.shiftKey)) {
      event.preventDefault();
    }
  },

  onTyping(event, field) {
    if (event.inputType === "deleteContentBackward") {
      this.pressKey("Backspace", "Backspace", false, false, false);
    } else if (event.inputType === "insertLineBreak") {
      this.pressKey("Enter", "Enter", false, false, false);
    } else {
      for (const character of event.data ?? "") this.pressKey(character, "", false, false, false);
    }
    field.value = "";
  },

  // --- Sound ------------------------------------------------------------
  // Browsers let a page make sound only after the user has done something.
  startAudio() {
    if (!this.audio && window.AudioContext) this.audio = new AudioContext();
    if (this.audio && this.audio.state === "suspended") this.audio.resume();
  },

  playTone(hertz, delaySeconds, seconds) {
    this.tonesRequested.push({hertz, delaySeconds, seconds, at: performance.now()});
    if (this.tonesRequested.length > TONES_KEPT) this.tonesRequested.shift();
    const audio = this.audio;
    if (this.muted || !audio || audio.state !== "running" || hertz < 37) return;
    const start = audio.currentTime + delaySeconds;
    const oscillator = new OscillatorNode(audio, {type: "square", frequency: hertz});
    const volume = new GainNode(audio, {gain: TONE_VOLUME});
    oscillator.connect(volume).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  },

  toggleSound(button) {
    this.muted = !this.muted;
    button.textContent = this.muted ? "Sound off" : "Sound on";
    button.setAttribute("aria-pressed", String(this.muted));
  },

  // --- The end ----------------------------------------------------------
  ended() {
    this.endedShown = true;
    this.pendingWait = null;
    document.getElementById("ended").hidden = false;
  },

  // --- Start ------------------------------------------------------------
  attach() {
    this.screenBox = document.getElementById("screen-box");
    this.screen = document.getElementById("screen");
    this.cellsCanvas = document.getElementById("cells");
    this.blinkingCanvas = document.getElementById("blinking");
    this.cursorBox = document.getElementById("cursor");
    this.cells = this.cellsCanvas.getContext("2d", {alpha: false});
    this.blinking = this.blinkingCanvas.getContext("2d");
    window.addEventListener("keydown", (event) => this.onKeyDown(event));
    window.addEventListener("resize", () => this.fitToWindow());
    window.addEventListener("pointerdown", () => this.startAudio());
    for (const button of document.querySelectorAll("#keys button[data-key]")) {
      button.addEventListener("click", () => this.pressKey(button.dataset.key, "", false, false,
                                                           false));
    }
    // A touch screen's own keyboard types into a hidden field; what it
    // types is passed on character by character.
    const typing = document.getElementById("typing");
    document.getElementById("typing-key").addEventListener("click", () => typing.focus());
    typing.addEventListener("input", (event) => this.onTyping(event, typing));
    const sound = document.getElementById("sound");
    sound.addEventListener("click", () => this.toggleSound(sound));
    document.getElementById("ended").addEventListener("click", () => location.reload());
  },
};

function cssColour(rgb) {
  return `#${rgb.toString(16).padStart(6, "0")}`;
}

// The pictures and the font are fetched while the WebAssembly module loads.
// A picture that cannot be fetched is simply not there, as a missing file
// is for the program on a terminal: it is created empty and draws black.
const picturesFetched = Promise.all(PICTURES.map((name) =>
  fetch(name)
    .then((response) => (response.ok ? response.arrayBuffer() : null))
    .catch(() => null)
    .then((bytes) => [name, bytes])));
const fontLoaded = document.fonts.load(`16px ${FONT}`).catch(() => null);

var Module = {
  page,
  preRun: [() => {
    Module.addRunDependency("pictures and font");
    Promise.all([picturesFetched, fontLoaded]).then(([pictures]) => {
      for (const [name, bytes] of pictures) {
        if (bytes) Module.FS.writeFile(name, new Uint8Array(bytes));
      }
      Module.removeRunDependency("pictures and font");
    });
  }],
  onRuntimeInitialized() {
    page.keyText = Module._malloc(KEY_TEXT_BYTES);
    page.codeText = Module._malloc(KEY_TEXT_BYTES);
    page.fitToWindow();
    page.ready = true;
  },
  printErr: (text) => console.error(text),
};

page.attach();
window.keldrixPage = page;
