// The page's painter: puts the cells on the two canvases (the screen, and
// the layer of blinking glyphs the style sheet switches on and off). It
// runs in a worker of its own where the browser lets a canvas be drawn
// from one (the canvases handed over with transferControlToOffscreen):
// a canvas drawn from the page's own thread costs the page a full
// rendering pass (style, layout, paint, commit) for every change, where
// one drawn from a worker reaches the screen without the page's thread.
// Elsewhere the same code runs on the page's thread.
//
// keldrixPainterProgram is written so that its source alone is the
// worker's whole program: it refers to nothing outside itself. It is told,
// by messages:
//   {start: {cells, blinking, font}}  the two canvases and the glyph font's
//                                     bytes (none when the page's own fonts
//                                     serve)
//   {fit: {cellWidth, cellHeight, fontSize, glyphScale, glyphBaseline}}
//                                     new cell sizes; the canvases are
//                                     cleared and resized
//   a Uint32Array                     changed cells, four words each, as
//                                     src/platform/browser/page_cells.h lists
//   {dark: true or false}             the blink's half-cycle: blinking text
//                                     hidden or shown
"use strict";
/* exported keldrixPainterProgram */

function keldrixPainterProgram(scope) {
  const COLUMNS = 80;
  const ROWS = 25;
  const FONT = "KeldrixGlyphs";
  let cells = null; // the screen's 2D context
  let blinking = null; // the blinking glyphs, kept out of sight
  let blinkingShown = null; // the blinking layer's: those glyphs, or nothing
  let dark = false; // the blink's half-cycle in which they are hidden
  let canvases = null;
  let sizes = null;
  const onBlinkingLayer = new Uint8Array(COLUMNS * ROWS); // cells with a glyph on that layer
  const glyphImages = new Map(); // each glyph in each colour, drawn at the present cell size
  let ready = null; // resolves once the font can be drawn with
  const queue = []; // messages that came before it could

  function cssColour(rgb) {
    return `#${rgb.toString(16).padStart(6, "0")}`;
  }

  // Glyphs are drawn once per colour and size and then copied into their
  // cells: text drawn afresh for every changed cell costs far more than
  // copying the picture of it.
  function glyphImage(glyph, colour) {
    const key = `${glyph}\u0000${colour}`;
    let image = glyphImages.get(key);
    if (!image) {
      image = newCanvas(sizes.cellWidth, sizes.cellHeight);
      const pen = image.getContext("2d");
      pen.font = `${sizes.fontSize}px ${FONT}`;
      pen.textBaseline = "alphabetic";
      pen.fillStyle = cssColour(colour);
      pen.setTransform(1, 0, 0, sizes.glyphScale, 0, 0);
      pen.fillText(glyph, 0, sizes.glyphBaseline);
      glyphImages.set(key, image);
    }
    return image;
  }

  function newCanvas(width, height) {
    return typeof OffscreenCanvas === "function"
      ? new OffscreenCanvas(width, height)
      : Object.assign(document.createElement("canvas"), {width, height});
  }

  // The blinking layer shows the blinking glyphs in the light half of the
  // blink and nothing in the dark one.
  function showBlinking() {
    const {width, height} = blinkingShown.canvas;
    blinkingShown.clearRect(0, 0, width, height);
    if (!dark) blinkingShown.drawImage(blinking.canvas, 0, 0);
  }

  function paint(words) {
    let blinkingChanged = false;
    const width = sizes.cellWidth;
    const height = sizes.cellHeight;
    for (let k = 0; k < words.length; k += 4) {
      const index = words[k] & 0xffff;
      const blinks = ((words[k] >>> 16) & 0x80) !== 0;
      const glyph = String.fromCodePoint(words[k + 1]);
      const x = (index % COLUMNS) * width;
      const y = Math.floor(index / COLUMNS) * height;
      cells.fillStyle = cssColour(words[k + 3]);
      cells.fillRect(x, y, width, height);
      if (onBlinkingLayer[index]) {
        blinking.clearRect(x, y, width, height);
        onBlinkingLayer[index] = 0;
        blinkingChanged = true;
      }
      // A blinking cell's glyph lives on the blinking layer; in its off
      // phase the cell shows its background.
      if (glyph !== " " && glyph !== "\0") {
        const image = glyphImage(glyph, words[k + 2]);
        if (blinks) {
          blinking.drawImage(image, x, y);
          onBlinkingLayer[index] = 1;
          blinkingChanged = true;
        } else {
          cells.drawImage(image, x, y);
        }
      }
    }
    if (blinkingChanged) showBlinking();
  }

  function fit(newSizes) {
    sizes = newSizes;
    for (const canvas of canvases.concat(blinking.canvas)) {
      canvas.width = sizes.cellWidth * COLUMNS;
      canvas.height = sizes.cellHeight * ROWS;
    }
    // A resized canvas is cleared, and loses its pen's settings.
    onBlinkingLayer.fill(0);
    glyphImages.clear();
  }

  function take(message) {
    if (message instanceof Uint32Array) {
      if (sizes) paint(message);
    } else if (message.fit) {
      fit(message.fit);
    } else if ("dark" in message) {
      dark = message.dark;
      showBlinking();
    }
  }

  scope.onmessage = ({data}) => {
    if (data.start) {
      canvases = [data.start.cells, data.start.blinking];
      cells = data.start.cells.getContext("2d", {alpha: false});
      blinkingShown = data.start.blinking.getContext("2d");
      blinking = newCanvas(data.start.blinking.width, data.start.blinking.height).getContext("2d");
      if (data.start.font) {
        const face = new FontFace(FONT, data.start.font);
        scope.fonts.add(face);
        ready = face.load();
      } else {
        ready = Promise.resolve();
      }
      // A font that cannot be read is not drawn with; the page has said so
      // already (the page's own copy of it failed too).
      const drain = () => {
        ready = null;
        for (const message of queue.splice(0)) take(message);
      };
      ready.then(drain, drain);
      return;
    }
    if (ready) {
      queue.push(data);
    } else {
      take(data);
    }
  };
}
