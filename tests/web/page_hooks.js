// What the tests and the benchmark watch on the page, installed before the
// page's own scripts by the harness (page_harness.mjs); an ordinary page
// has none of it. The page's parts report through keldrixNotify.
"use strict";
window.keldrixTest = {
  tonesRequested: [],
  drawCount: 0,
  hiddenDraws: 0,
  firstDrawTime: 0,
  lastDrawTime: 0,
  earlyDraws: [], // the first few drawings: when, and how many glyphs they showed
  waitCount: 0,
  lastKeyTime: 0,
  refusedKeys: 0,
};
window.keldrixPageObservers = [
  {
    drawn({hidden}) {
      const test = window.keldrixTest;
      test.lastDrawTime = performance.now();
      if (hidden) test.hiddenDraws++;
      if (test.drawCount++ === 0) test.firstDrawTime = test.lastDrawTime;
      if (test.earlyDraws.length < 20) {
        const glyphs = window.keldrixPage.renderer.glyphs;
        test.earlyDraws.push({
          at: test.lastDrawTime,
          glyphs: glyphs.reduce((n, glyph) => n + (glyph !== 32), 0),
        });
      }
    },
    tone(tone) {
      const tones = window.keldrixTest.tonesRequested;
      tones.push(tone);
      if (tones.length > 1000) tones.shift();
    },
    wait() {
      window.keldrixTest.waitCount++;
    },
    key({answer, at}) {
      window.keldrixTest.lastKeyTime = at;
      if (answer === 2) window.keldrixTest.refusedKeys++;
    },
  },
];
