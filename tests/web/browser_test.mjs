// The KELDRIX web page in the installed Chromium, driven through its
// DevTools protocol with real keyboard events. At the stable screens the
// canvas's cells (glyphs and attributes) are held against the screen that
// keldrix-replay computes for the same keys; the tones the page is asked
// for are read from its audio hook; idleness is measured on the page's main
// thread.
//
// Needs KELDRIX_WEB_PAGE (the built page folder), KELDRIX_REPLAY (the
// keldrix-replay program) and KELDRIX_ASSETS (the picture folder); CTest
// sets them (tests/web/CMakeLists.txt).
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {openBrowser, openPage, servePage} from "./page_harness.mjs";
import {differences, pageScreen, replay, screenText} from "./page_screen.mjs";

const PAGE = process.env.KELDRIX_WEB_PAGE;
const REPLAY = process.env.KELDRIX_REPLAY;
const ASSETS = process.env.KELDRIX_ASSETS;

const CLOCK_ROW = 21; // row 22: the menus' clock
const SCROLL_ROW = 23; // row 24: the help pages' running text
const TITLE_TEXT = "AC circuit calculator";
const MAIN_MENU = "AC CIRCUIT SOLUTIONS";
const CIRCUIT_MENU = "AC CIRCUITS TO SOLVE";
const COMPLEX_MENU = "[1] Solve for R --► P";
const NAVIGATION = "[R]epeat";
const PRESS_ANY_KEY = "Press any key to continue";
const CHIME = [784, 523];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let browser;
let closeBrowser;
before(async () => {
  assert.ok(PAGE && REPLAY && ASSETS, "KELDRIX_WEB_PAGE, KELDRIX_REPLAY and KELDRIX_ASSETS");
  ({browser, close: closeBrowser} = await openBrowser());
});
after(async () => closeBrowser && closeBrowser());

// The program in a fresh page, and the keys typed so far in replay's syntax.
class Run {
  static async open({missing = []} = {}) {
    const run = new Run();
    run.server = await servePage(PAGE, {missing});
    ({page: run.page, errors: run.errors} = await openPage(browser, run.server.url));
    run.script = "";
    run.missing = missing;
    return run;
  }

  async close() {
    await this.page.close();
    this.server.close();
    // A picture left out on purpose is reported by the browser as not found.
    const unexpected = this.errors.filter((error) => !(this.missing.length && /404/.test(error)));
    assert.deepEqual(unexpected, [], "the page reported errors");
  }

  async key(name, token) {
    await this.page.keyboard.press(name);
    this.script += token ?? name;
  }

  async text(text) {
    await this.page.keyboard.type(text);
    this.script += text;
  }

  async enter(value) {
    await this.text(value);
    await this.key("Enter", "<Enter>");
  }

  async hook(expression) {
    return this.page.evaluate(expression);
  }

  async waitFor(text, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const shown = screenText(await pageScreen(this.page));
      if (shown.includes(text)) return shown;
      if (Date.now() > end) assert.fail(`"${text}" never shown; the screen:\n${shown}`);
      await sleep(50);
    }
  }

  // Waits until the page shows what keldrix-replay shows for the same keys.
  async sameAsReplay(what, skipRows = [CLOCK_ROW]) {
    const expected = replay(REPLAY, ASSETS, this.script, {without: this.missing});
    const end = Date.now() + 10000;
    for (;;) {
      const found = differences(await pageScreen(this.page), expected, skipRows);
      if (found.length === 0) return;
      if (Date.now() > end) {
        assert.fail(
          `${what} differs from keldrix-replay after ${JSON.stringify(this.script)}:\n` +
            found.join("\n"),
        );
      }
      await sleep(50);
    }
  }
}

// The blank cells whose colour on the screen, as the browser shows it, is
// not their background: a picture of the screen is read back cell by cell.
// The canvases are drawn by the painter's worker, out of the page's reach;
// only the browser's own picture tells what they show. The worker draws a
// moment after the page hands it the cells, and the clock may tick between
// the picture and the reading: the pictures are taken until one is right,
// for up to five seconds.
async function misdrawnCells(page) {
  const end = Date.now() + 5000;
  for (;;) {
    const wrong = await misdrawnCellsNow(page);
    if (wrong.length === 0 || Date.now() > end) return wrong;
    await sleep(100);
  }
}

async function misdrawnCellsNow(page) {
  const box = await page.evaluate(() => {
    const shown = document.getElementById("screen").getBoundingClientRect();
    return {x: shown.left, y: shown.top, width: shown.width, height: shown.height};
  });
  const picture = await page.screenshot({clip: box, encoding: "base64"});
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const reader = document.createElement("canvas");
    reader.width = image.width;
    reader.height = image.height;
    const pen = reader.getContext("2d", {willReadFrequently: true});
    pen.drawImage(image, 0, 0);
    const {renderer} = keldrixPage;
    const cellWidth = image.width / renderer.columns;
    const cellHeight = image.height / renderer.rows;
    const wrong = [];
    for (let index = 0; index < renderer.columns * renderer.rows; ++index) {
      const row = Math.floor(index / renderer.columns);
      const column = index % renderer.columns;
      const {row: cursorRow, column: cursorColumn, look} = renderer.cursor;
      if (look !== 0 && row === cursorRow - 1 && column === cursorColumn - 1) continue;
      if (renderer.glyphs[index] !== 32 && renderer.glyphs[index] !== 0) continue;
      const [r, g, b] = pen.getImageData(
        Math.floor((column + 0.5) * cellWidth),
        Math.floor((row + 0.5) * cellHeight),
        1,
        1,
      ).data;
      const shown = (r << 16) | (g << 8) | b;
      if (shown !== renderer.backgrounds[index]) {
        wrong.push(
          `row ${row + 1} column ${column + 1}: ${shown.toString(16)} for ` +
            renderer.backgrounds[index].toString(16),
        );
      }
    }
    return wrong;
  }, picture);
}

async function withRun(body, options) {
  const run = await Run.open(options);
  try {
    await body(run);
  } finally {
    await run.close();
  }
}

async function circuit(run, kind, values) {
  await run.key(String(kind));
  for (const value of values) await run.enter(value);
  await run.waitFor(PRESS_ANY_KEY);
  await run.key("Space", " ");
  await run.waitFor(NAVIGATION);
  await run.sameAsReplay(`the results of circuit ${kind}`, []);
}

describe("the page as the program", {concurrency: 4}, () => {
  test("title, then the main menu as keldrix-replay draws it, with a live clock", () =>
    withRun(async (run) => {
      await run.waitFor(TITLE_TEXT);
      await run.waitFor(MAIN_MENU);
      await run.sameAsReplay("the main menu");
      // The clock's first tick comes a second after the menu is drawn.
      const clock = async () => (await pageScreen(run.page)).rows[CLOCK_ROW].join("");
      let first = await clock();
      for (let i = 0; i < 30 && !/\d?\d:\d\d:\d\d/.test(first); ++i) {
        await sleep(50);
        first = await clock();
      }
      assert.match(first, /\d?\d:\d\d:\d\d/);
      // The next second shows without a key. It is waited for, not slept
      // for: on a busy machine the page's tick may come late, and how late
      // is not what this test is about (the tick clock's own tests are).
      let next = first;
      for (let i = 0; i < 200 && next === first; ++i) {
        await sleep(50);
        next = await clock();
      }
      assert.notEqual(next, first, "the clock did not move on");
    }));

  test("a series and a parallel circuit typed in give replay's results", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.key("1");
      await run.waitFor(CIRCUIT_MENU);
      await run.sameAsReplay("the circuit menu");
      await circuit(run, 4, ["100", "10m", "1u", "10", "1k"]); // series RLC
      await run.key("l");
      await run.waitFor(CIRCUIT_MENU);
      await circuit(run, 7, ["4.7m", "220n", "5", "60"]); // parallel LC
    }));

  test("a fault's error line holds for its second inside a wait, and the run goes on", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.key("1");
      await run.waitFor(CIRCUIT_MENU);
      await run.key("2"); // series RC with no capacitance: a division by zero
      for (const value of ["100", "0", "10", "1k"]) await run.enter(value);
      await run.waitFor("You have created an ERROR!");
      await run.waitFor(PRESS_ANY_KEY);
      await run.key("Space", " ");
      await run.waitFor(NAVIGATION);
      await run.sameAsReplay("series RC after the fault", []);
    }));

  test("the screen takes the largest whole cells that fit, never narrower than 8 px", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      assert.deepEqual(await misdrawnCells(run.page), [], "the main menu as drawn");
      const size = () =>
        run.hook(() => {
          // The canvases belong to the painter's worker: their size is the
          // renderer's cells, and the screen's box on the page.
          const {renderer} = keldrixPage;
          const shown = document.getElementById("screen").getBoundingClientRect();
          const box = document.getElementById("screen-box").getBoundingClientRect();
          return {
            width: renderer.cellWidth * 80,
            height: renderer.cellHeight * 25,
            shownWidth: shown.width,
            shownHeight: shown.height,
            boxWidth: box.width,
            boxHeight: box.height,
          };
        });
      for (const [width, height] of [
        [720, 480],
        [1300, 720],
        [500, 900],
        [1920, 1080],
      ]) {
        await run.page.setViewport({width, height});
        await sleep(100);
        const found = await size();
        const what = `${width} x ${height}: ${JSON.stringify(found)}`;
        const cellWidth = found.width / 80;
        assert.ok(Number.isInteger(cellWidth) && cellWidth >= 8, what);
        assert.equal(found.height, 25 * Math.round((cellWidth * 16) / 9), what);
        assert.deepEqual([found.shownWidth, found.shownHeight], [found.width, found.height], what);
        const fits = found.width <= found.boxWidth && found.height <= found.boxHeight;
        // A window too small for 8 px cells pans; any other fits the screen.
        assert.ok(fits || cellWidth === 8, what);
        const nextFits =
          (cellWidth + 1) * 80 <= found.boxWidth &&
          25 * Math.round(((cellWidth + 1) * 16) / 9) <= found.boxHeight;
        assert.ok(!nextFits, `${what}: a larger cell would fit`);
      }
      // The screen drawn afresh at the new size.
      await run.sameAsReplay("the main menu after resizing");
      assert.deepEqual(await misdrawnCells(run.page), [], "the main menu as drawn after resizing");
    }));

  test("F1 shows the main menu's help and a key goes back", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.key("F1", "<F1>");
      await run.waitFor("HELP  -  MAIN MENU");
      await run.sameAsReplay("the main menu's help", [SCROLL_ROW]);
      await run.key("Space", " ");
      await run.waitFor(MAIN_MENU);
      await run.sameAsReplay("the main menu after its help");
    }));

  test("rectangular to polar, and its repeat", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.key("2");
      await run.waitFor(COMPLEX_MENU);
      await run.key("1");
      await run.enter("3");
      await run.enter("4");
      await run.waitFor(NAVIGATION);
      await run.sameAsReplay("rectangular to polar", []);
      await run.key("r");
      await run.enter("5");
      await run.enter("-12");
      await run.waitFor("13.000");
      await run.sameAsReplay("rectangular to polar repeated", []);
    }));

  test("the main menu's blinking cell and a field's cursor blink at their own steps, unanimated", async () => {
    // A browser of its own: the shared one shows only one of its pages at a
    // time, and a page out of sight blinks nothing.
    const own = await openBrowser();
    const server = await servePage(PAGE);
    const {page} = await openPage(own.browser, server.url, {titleSeen: true});
    try {
      const shows = async (text) => {
        for (const end = Date.now() + 20000; Date.now() < end; await sleep(50)) {
          if (screenText(await pageScreen(page)).includes(text)) return;
        }
        assert.fail(`"${text}" never shown`);
      };
      // Counts the blinking text's turns for `ms` milliseconds, as the
      // renderer hands them to the painter.
      const textTurns = (ms) =>
        page.evaluate(
          (ms) =>
            new Promise((resolve) => {
              let count = 0;
              const watch = {blink: () => ++count};
              keldrixPageObservers.push(watch);
              setTimeout(() => {
                keldrixPageObservers.splice(keldrixPageObservers.indexOf(watch), 1);
                resolve(count);
              }, ms);
            }),
          ms,
        );
      // Counts the turns of `id`'s "dark" class for `ms` milliseconds.
      const turns = (id, ms) =>
        page.evaluate(
          (id, ms) =>
            new Promise((resolve) => {
              const element = document.getElementById(id);
              let count = 0;
              let dark = element.classList.contains("dark");
              const watch = new MutationObserver(() => {
                if (element.classList.contains("dark") !== dark) ++count;
                dark = element.classList.contains("dark");
              });
              watch.observe(element, {attributes: true, attributeFilter: ["class"]});
              setTimeout(() => (watch.disconnect(), resolve(count)), ms);
            }),
          id,
          ms,
        );
      const animations = () => page.evaluate(() => document.getAnimations().length);
      await shows(MAIN_MENU);
      assert.equal(await animations(), 0);
      // Half-cycles of 230 ms: at most 9 turns in two seconds, as a timer
      // never comes early; at least 2 however late it comes.
      const text = await textTurns(2000);
      assert.ok(text >= 2 && text <= 9, `${text} turns of the blinking text in 2 s`);
      // Out of sight, nothing turns.
      const other = await own.browser.newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, {timeout: 5000});
      assert.equal(await textTurns(1500), 0);
      await other.close();
      await page.bringToFront();
      await page.keyboard.press("1");
      await shows(CIRCUIT_MENU);
      await page.keyboard.press("1");
      await shows("Data Entry");
      assert.equal(await animations(), 0);
      const cursor = await turns("cursor", 2000); // half-cycles of 115 ms
      assert.ok(cursor >= 4 && cursor <= 18, `${cursor} turns of the cursor in 2 s`);
    } finally {
      await own.close();
      server.close();
    }
  });

  test("a refused key asks the audio side for replay's chime", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      const before = (await run.hook(() => keldrixTest.tonesRequested)).length;
      await run.key("x");
      await sleep(300);
      const tones = (await run.hook(() => keldrixTest.tonesRequested)).slice(before);
      assert.deepEqual(
        tones.map((tone) => tone.hertz),
        CHIME,
      );
      const expected = replay(REPLAY, ASSETS, run.script).tones.slice(-2);
      for (let i = 0; i < 2; ++i) {
        assert.equal(tones[i].hertz, expected[i].hertz);
        assert.ok(
          Math.abs(tones[i].seconds - expected[i].seconds) < 1e-4, // replay rounds
          `${tones[i].seconds} s against replay's ${expected[i].seconds} s`,
        );
      }
      // The second note starts where the first ends, on the clock of the page.
      const startMs = (tone) => tone.at + tone.delaySeconds * 1000;
      assert.ok(
        Math.abs(startMs(tones[1]) - (startMs(tones[0]) + tones[0].seconds * 1000)) < 1,
        JSON.stringify(tones),
      );
      await run.sameAsReplay("the main menu after the chime");
    }));

  test("the audio clock is suspended once its tones have ended, and the next tone resumes it", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      const state = () => run.hook(() => keldrixPage.audio.context?.state);
      const until = async (wanted, seconds) => {
        for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
          if ((await state()) === wanted) return;
        }
        assert.fail(`the audio clock never became ${wanted}: ${await state()}`);
      };
      await run.key("x");
      await until("running", 5);
      await until("suspended", 15); // two seconds after the chime's end
      const before = (await run.hook(() => keldrixTest.tonesRequested)).length;
      await run.key("x");
      await until("running", 5);
      assert.equal(
        (await run.hook(() => keldrixTest.tonesRequested)).length,
        before + CHIME.length,
      );
    }));

  test("fifteen keys wait during a wipe; the ones more share the lost-key chime", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      const before = (await run.hook(() => keldrixTest.tonesRequested)).length;
      await run.key("1"); // the circuit menu's wipe keeps the program busy
      // All twenty at once (the browser still delivers them in order): one
      // awaited press after another could outlast the wipe on a busy machine.
      await Promise.all(Array.from({length: 20}, () => run.page.keyboard.press("x")));
      assert.equal(await run.hook(() => keldrixTest.refusedKeys), 5);
      // The first lost key is answered at once with the terminal's sound
      // for it, the chime's two notes; the four lost while it sounds share
      // it rather than queueing chimes of their own.
      const answers = (await run.hook(() => keldrixTest.tonesRequested)).slice(before);
      assert.deepEqual(
        answers.slice(0, 2).map((tone) => tone.hertz),
        CHIME,
        JSON.stringify(answers),
      );
      const meanwhile = answers.filter((tone) => tone.at < answers[0].at + 100);
      assert.equal(
        meanwhile.filter((tone) => tone.hertz === CHIME[0]).length,
        1,
        JSON.stringify(meanwhile),
      );
      await run.waitFor(CIRCUIT_MENU);
      await sleep(1500);
      const tones = (await run.hook(() => keldrixTest.tonesRequested)).slice(before);
      // The fifteen kept keys each chime, but no tone is queued more than
      // about a second ahead.
      assert.ok(tones.some((tone) => tone.hertz === CHIME[0]));
      const latest = Math.max(...tones.map((tone) => tone.delaySeconds));
      assert.ok(latest <= 1.0, `a tone queued ${latest} s ahead`);
      // Then the menu answers at once.
      await run.page.keyboard.press("4");
      await run.waitFor("Series RLC Circuit");
    }));

  test("a picture that fails to load draws black, as a missing file does", () =>
    withRun(
      async (run) => {
        await run.waitFor(MAIN_MENU);
        await run.sameAsReplay("the main menu without its picture");
      },
      {missing: ["SOLVE.BIN"]},
    ));

  test("keys the program reads are kept from the browser; Tab and zooming are not", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.hook(() => {
        window.defaultsPrevented = [];
        window.addEventListener("keydown", (event) =>
          window.defaultsPrevented.push([event.key, event.defaultPrevented]),
        );
      });
      for (const key of ["F1", "Backspace", "Tab", "F5", "ArrowDown"]) {
        await run.page.keyboard.press(key);
        if (key === "F1") {
          await run.waitFor("HELP  -  MAIN MENU");
          await run.page.keyboard.press("Escape");
          await run.waitFor(MAIN_MENU);
        }
      }
      await run.page.keyboard.down("Control");
      await run.page.keyboard.press("Equal");
      await run.page.keyboard.up("Control");
      const seen = Object.fromEntries(
        (await run.hook(() => window.defaultsPrevented)).filter(([key]) => key !== "Escape"),
      );
      assert.deepEqual(seen, {
        F1: true,
        Backspace: true,
        Tab: false,
        F5: true,
        ArrowDown: true,
        Control: false,
        "=": false,
      });
    }));

  test("a touch screen's key row and its own keyboard reach the program", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.page.click('#keys button[data-key="F1"]');
      await run.waitFor("HELP  -  MAIN MENU");
      await run.page.click('#keys button[data-key="Escape"]');
      await run.waitFor(MAIN_MENU);
      run.script += "<F1><Esc>";
      // A screen keyboard types into the page's hidden field, without key
      // events of its own.
      await run.page.click("#typing-key");
      await run.page.keyboard.sendCharacter("2");
      run.script += "2";
      await run.waitFor(COMPLEX_MENU);
      await run.page.keyboard.sendCharacter("1");
      await run.page.keyboard.sendCharacter("3");
      await run.page.click('#keys button[data-key="Enter"]');
      run.script += "13<Enter>";
      await run.sameAsReplay("a conversion begun on a touch screen", []);
    }));

  test("Return to System leaves the closing screen, and Enter starts again", () =>
    withRun(async (run) => {
      await run.waitFor(MAIN_MENU);
      await run.key("3");
      await run.page.waitForSelector("#ended:not([hidden])", {timeout: 5000});
      await run.sameAsReplay("the screen after the exit", []);
      const closing = await run.hook(() => document.getElementById("ended").textContent);
      assert.match(closing, /start again/);
      await Promise.all([run.page.waitForNavigation(), run.page.keyboard.press("Enter")]);
      // The tab has seen the title: the new start goes straight to the menu,
      // and the address no longer holds the old run's keys.
      await run.waitFor(MAIN_MENU, 3000);
      assert.equal(await run.hook(() => location.hash), "");
    }));
});

test("an idle main menu wakes once a second and is otherwise idle", () =>
  withRun(async (run) => {
    await run.waitFor(MAIN_MENU);
    await sleep(1500);
    const session = await run.page.createCDPSession();
    await session.send("Performance.enable");
    const busy = async () =>
      (await session.send("Performance.getMetrics")).metrics.find(
        (metric) => metric.name === "TaskDuration",
      ).value;
    const seconds = 5;
    const [waitsBefore, busyBefore] = [await run.hook(() => keldrixTest.waitCount), await busy()];
    await sleep(seconds * 1000);
    const [waitsAfter, busyAfter] = [await run.hook(() => keldrixTest.waitCount), await busy()];
    const wakeUps = waitsAfter - waitsBefore;
    assert.ok(wakeUps >= seconds - 1 && wakeUps <= seconds + 1, `${wakeUps} waits in ${seconds} s`);
    const share = (busyAfter - busyBefore) / seconds;
    assert.ok(share < 0.01, `main thread busy ${(share * 100).toFixed(2)}% of the time`);
  }));
