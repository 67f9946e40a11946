// The page among other web pages: the one file opened from the file system
// with the network cut, the text layer (the accessibility tree, selecting
// and copying), links that keep the screen, a phone held upright driven by
// taps alone, and a hidden tab. Screens are held against keldrix-replay's
// for the same keys, as in browser_test.mjs.
import assert from "node:assert/strict";
import {statSync} from "node:fs";
import path from "node:path";
import {after, before, describe, test} from "node:test";
import {pathToFileURL} from "node:url";

import {axeViolations} from "./axe_check.mjs";
import {openBrowser, openPage, servePage} from "./page_harness.mjs";
import {differences, pageScreen, replay, screenText} from "./page_screen.mjs";

const PAGE = process.env.KELDRIX_WEB_PAGE;
const ONE_FILE = process.env.KELDRIX_ONE_FILE ?? path.join(PAGE ?? "", "..", "keldrix.html");
const REPLAY = process.env.KELDRIX_REPLAY;
const ASSETS = process.env.KELDRIX_ASSETS;

const MAIN_MENU = "AC CIRCUIT SOLUTIONS";
const CIRCUIT_MENU = "AC CIRCUITS TO SOLVE";
const NAVIGATION = "[R]epeat";
const PRESS_ANY_KEY = "Press any key to continue";
const SERIES_RLC = "4";
const RLC_VALUES = ["100", "10m", "1u", "10", "1k"];
const RLC_RUN = `1${SERIES_RLC}${RLC_VALUES.map((value) => `${value}<Enter>`).join("")} `;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let browser;
let closeBrowser;
let server;
before(async () => {
  assert.ok(PAGE && REPLAY && ASSETS, "KELDRIX_WEB_PAGE, KELDRIX_REPLAY and KELDRIX_ASSETS");
  ({browser, close: closeBrowser} = await openBrowser());
  server = await servePage(PAGE);
});
after(async () => {
  server?.close();
  if (closeBrowser) await closeBrowser();
});

async function waitFor(page, text, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const shown = screenText(await pageScreen(page));
    if (shown.includes(text)) return shown;
    if (Date.now() > end) assert.fail(`"${text}" never shown; the screen:\n${shown}`);
    await sleep(20);
  }
}

// Waits until the page shows replay's screen for `script` (the clock's row
// aside).
async function sameAsReplay(page, script, what, skipRows = [21]) {
  const expected = replay(REPLAY, ASSETS, script);
  const end = Date.now() + 10000;
  for (;;) {
    const found = differences(await pageScreen(page), expected, skipRows);
    if (found.length === 0) return expected;
    if (Date.now() > end) assert.fail(`${what} differs from replay's:\n${found.join("\n")}`);
    await sleep(50);
  }
}

async function withPage(url, options, body) {
  const {page, errors} = await openPage(browser, url, options);
  try {
    await body(page);
    assert.deepEqual(errors, [], "the page reported errors");
  } finally {
    await page.close();
  }
}

const link = (keys) => `${server.url}#${encodeURIComponent(keys)}`;

describe("the page among web pages", {concurrency: 3}, () => {
  test("keldrix.html opens from the file system with the network cut, under 1.5 MB", () => {
    assert.ok(statSync(ONE_FILE).size < 1.5e6, `${statSync(ONE_FILE).size} bytes`);
    return withPage(
      pathToFileURL(ONE_FILE).href,
      {offline: true, titleSeen: true},
      async (page) => {
        await waitFor(page, MAIN_MENU);
        await sameAsReplay(page, "", "the main menu of the one file");
        // "Loading…" went with the first frame.
        assert.equal(await page.$eval("#status", (line) => line.hidden), true);
      },
    );
  });

  test("the folder opened from the file system says why it cannot start", async () => {
    const {page} = await openPage(browser, pathToFileURL(path.join(PAGE, "index.html")).href, {
      titleSeen: true,
    });
    try {
      await page.waitForFunction(
        () => /cannot start/.test(document.getElementById("status").textContent),
        {timeout: 10000},
      );
      const status = await page.$eval("#status", (line) => [line.hidden, line.textContent]);
      assert.equal(status[0], false);
      assert.match(status[1], /keldrix\.html/);
    } finally {
      await page.close();
    }
  });

  test("a link lands on its screen at once, keeps the keys typed after it, and survives a reload", () =>
    withPage(link(RLC_RUN), {}, async (page) => {
      const expected = await sameAsReplay(page, RLC_RUN, "the linked series RLC results", []);
      // Nothing of the title or the data entry was drawn on the way.
      const first = await page.evaluate(() => keldrixTest.earlyDraws.find((d) => d.glyphs > 0));
      assert.ok(first, "nothing drawn");
      assert.ok(screenText(expected).includes("Impedance"));
      const drawsToLanding = await page.evaluate(() => keldrixTest.drawCount);
      assert.ok(drawsToLanding <= 3, `${drawsToLanding} drawings before the results`);
      // Keys typed now join the address, in the script's words.
      await page.keyboard.press("l");
      await waitFor(page, CIRCUIT_MENU);
      assert.equal(
        await page.evaluate(() => decodeURIComponent(location.hash.slice(1))),
        `${RLC_RUN}l`,
      );
      await page.reload();
      await sameAsReplay(page, `${RLC_RUN}l`, "the circuit menu after a reload");
    }));

  test("the text layer: the accessibility tree, Ctrl+A and Ctrl+C, and the Copy button", () =>
    withPage(link(""), {titleSeen: true}, async (page) => {
      const context = browser.defaultBrowserContext();
      await context.overridePermissions(server.url.replace(/\/$/, ""), [
        "clipboard-read",
        "clipboard-write",
        "clipboard-sanitized-write",
      ]);
      await waitFor(page, MAIN_MENU);
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyA");
      await page.keyboard.press("KeyC");
      await page.keyboard.up("Control");
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      for (const choice of ["[1] AC Circuits", "[2] Complex Numbers", "[3] Return to System"]) {
        assert.ok(copied.includes(choice), `${choice} not in the copy:\n${copied}`);
      }
      assert.equal(await page.evaluate(() => keldrixTest.refusedKeys), 0);
      // The keys of a series RLC run (fifteen keys wait through the menu's
      // wipe, so the values follow the menu), then the Copy button.
      await page.keyboard.press("1");
      await waitFor(page, CIRCUIT_MENU);
      await page.keyboard.press(SERIES_RLC);
      for (const value of RLC_VALUES) {
        await page.keyboard.type(value);
        await page.keyboard.press("Enter");
      }
      await waitFor(page, PRESS_ANY_KEY);
      await page.keyboard.press("Space");
      const expected = await sameAsReplay(page, RLC_RUN, "the results", []);
      await page.click("#copy");
      const screen = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(screen, `${screenText(expected)}\n`);
      // The accessibility tree holds the results' rows, their leaders left out.
      await page.waitForFunction(() => keldrixPage.text.stale.size === 0);
      const tree = JSON.stringify(
        await page.accessibility.snapshot({root: await page.$("#text"), interestingOnly: false}),
      );
      assert.match(tree, /"name":"Impedance"/);
      assert.match(tree, /"name":" ?138\.845Ω/);
      assert.doesNotMatch(tree, /\.{3}/);
      const spoken = await page.$eval("#spoken", (region) => region.textContent);
      assert.match(spoken, /^Impedance: 138\.845Ω$/m);
      assert.equal(
        await page.$eval("#spoken", (region) => region.getAttribute("aria-live")),
        "polite",
      );
    }));

  test("a phone held upright: 8 px cells, taps on the drawn choices and the field's key row", () =>
    withPage(
      server.url,
      {viewport: {width: 390, height: 844, isMobile: true, hasTouch: true}, titleSeen: true},
      async (page) => {
        await waitFor(page, MAIN_MENU);
        const width = await page.$eval("#screen", (screen) => screen.getBoundingClientRect().width);
        assert.ok(width >= 640, `the screen is ${width} px wide`);
        // Taps on the canvas where the program drew its choices.
        const tapOn = async (text) => {
          const point = await page.evaluate((wanted) => {
            const {renderer} = keldrixPage;
            for (let row = 0; row < renderer.rows; ++row) {
              const column = renderer.rowText(row).indexOf(wanted);
              if (column < 0) continue;
              const box = document.getElementById("screen-box");
              const screen = document.getElementById("screen").getBoundingClientRect();
              const cell = screen.width / renderer.columns;
              const x = screen.left + (column + 2.5) * cell;
              // The reader pans to what they tap.
              if (x < 0 || x > box.clientWidth) box.scrollLeft += x - box.clientWidth / 2;
              const shown = document.getElementById("screen").getBoundingClientRect();
              return {
                x: shown.left + (column + 2.5) * cell,
                y: shown.top + (row + 0.5) * (shown.height / renderer.rows),
              };
            }
            return null;
          }, text);
          assert.ok(point, `${text} is not on the screen`);
          await page.touchscreen.tap(point.x, point.y);
        };
        await tapOn("[1] AC Circuits");
        await waitFor(page, CIRCUIT_MENU);
        await tapOn("[4] - Series RLC");
        for (const value of RLC_VALUES) {
          await page.waitForSelector("#field-keys:not([hidden])");
          for (const key of [...value, "Enter"]) {
            await page.tap(`#field-keys button[data-key="${key}"]`);
          }
        }
        await waitFor(page, PRESS_ANY_KEY);
        await tapOn("any key");
        await waitFor(page, NAVIGATION);
        await sameAsReplay(page, RLC_RUN, "the series RLC run tapped in", []);
      },
    ));

  test("the buttons leave the focus in the typing field", () =>
    withPage(link("14"), {titleSeen: true}, async (page) => {
      await page.waitForSelector("#field-keys:not([hidden])");
      await page.click("#typing-key");
      for (const key of ["1", "0", "Backspace", "0", "0", "Enter"]) {
        await page.click(`#field-keys button[data-key="${key}"]`);
        assert.equal(await page.evaluate(() => document.activeElement.id), "typing", key);
      }
      await sameAsReplay(page, "14100<Enter>", "the resistance typed on the key row", []);
    }));

  test("a hidden tab draws nothing, and catches up when shown", () =>
    withPage(link(""), {titleSeen: true}, async (page) => {
      await waitFor(page, MAIN_MENU);
      const other = await browser.newPage();
      try {
        await other.bringToFront();
        await page.waitForFunction(() => document.hidden, {timeout: 5000});
        const before = await page.evaluate(() => keldrixTest.hiddenDraws);
        const painted = await page.evaluate(() => keldrixPage.renderer.unpainted.size);
        await sleep(2500); // two ticks of the clock at least
        const after = await page.evaluate(() => [
          keldrixTest.hiddenDraws,
          keldrixPage.renderer.unpainted.size,
        ]);
        assert.ok(after[0] > before, "the program drew no clock while hidden");
        assert.ok(after[1] > painted, "the hidden tab painted the clock");
      } finally {
        await other.close();
      }
      await page.bringToFront();
      await page.waitForFunction(
        () => !document.hidden && keldrixPage.renderer.unpainted.size === 0,
        {timeout: 5000},
      );
    }));
});

// The issue's own circuit: its results fill columns 41-77, past a phone's
// 48 columns.
const WIDE_RUN = "14100<Enter>10m<Enter>.47u<Enter>120<Enter>1.25k<Enter>";

// The cells of `text` on the screen, as boxes in the window's pixels.
async function placeOf(page, text) {
  return page.evaluate((wanted) => {
    const {renderer} = keldrixPage;
    const screen = document.getElementById("screen").getBoundingClientRect();
    const width = screen.width / renderer.columns;
    const height = screen.height / renderer.rows;
    for (let row = 0; row < renderer.rows; ++row) {
      const column = renderer.rowText(row).indexOf(wanted);
      if (column < 0) continue;
      return {
        left: screen.left + column * width,
        right: screen.left + (column + wanted.length) * width,
        top: screen.top + row * height,
        bottom: screen.top + (row + 1) * height,
      };
    }
    return null;
  }, text);
}

async function assertInView(page, texts, what) {
  const view = await page.$eval("#screen-box", (box) => box.getBoundingClientRect().toJSON());
  for (const text of texts) {
    const place = await placeOf(page, text);
    assert.ok(place, `${text} is not on the screen`);
    const inside =
      place.left >= view.left - 0.5 &&
      place.right <= view.right + 0.5 &&
      place.top >= view.top - 0.5 &&
      place.bottom <= view.bottom + 0.5;
    assert.ok(
      inside,
      `${what}: "${text}" at ${JSON.stringify(place)}, the view ${JSON.stringify(view)}`,
    );
  }
}

// What a screen reader may never hear: frames, shading and the pictures'
// strokes.
const DRAWN = /[\u2500-\u259f\u25a0-\u25ff/\\~]|\.{3}|\( *\)/;

describe("the page for a phone, a keyboard and a screen reader", {concurrency: 3}, () => {
  for (const [width, height] of [
    [390, 844],
    [844, 390],
  ]) {
    test(`at ${width}x${height} the view follows what was drawn last; keys are 44 px`, () =>
      withPage(
        link(WIDE_RUN),
        {viewport: {width, height, isMobile: true, hasTouch: true}, titleSeen: true},
        async (page) => {
          await sameAsReplay(page, WIDE_RUN, "the data entry", []);
          await page.keyboard.press("Space");
          await waitFor(page, NAVIGATION);
          await page.waitForFunction(
            () => keldrixTest.waitCount > 0 && !keldrixPage.renderer.followPending,
          );
          await assertInView(
            page,
            [
              "[ Output Values ]",
              "Total Current............553.50mA",
              "Resonant Frequency........ 2.3kHz",
            ],
            "the results",
          );
          await page.keyboard.press("l");
          await waitFor(page, CIRCUIT_MENU);
          await page.waitForFunction(() => !keldrixPage.renderer.followPending);
          await assertInView(
            page,
            ["[4] - Series RLC Circuit", "[8] - Parallel RLC Circuit", "Select Response"],
            "the circuit menu",
          );
          const small = await page.$$eval(
            "#controls button:not([hidden]), #workbench-link",
            (all) =>
              all
                .filter((control) => control.offsetParent !== null)
                .map((control) => [control.textContent, control.getBoundingClientRect().toJSON()])
                .filter(([, box]) => box.width < 44 || box.height < 44),
          );
          assert.deepEqual(small, [], "controls smaller than 44 px");
        },
      ));
  }

  test("Tab and Shift+Tab reach the controls; Enter works them and is not typed", () =>
    withPage(link(""), {titleSeen: true}, async (page) => {
      const context = browser.defaultBrowserContext();
      await context.overridePermissions(server.url.replace(/\/$/, ""), [
        "clipboard-read",
        "clipboard-write",
        "clipboard-sanitized-write",
      ]);
      await waitFor(page, MAIN_MENU);
      const focused = () =>
        page.evaluate(() => {
          const at = document.activeElement;
          return at.id || at.dataset.key || at.tagName;
        });
      const stops = [];
      for (let k = 0; k < 9; ++k) {
        await page.keyboard.press("Tab");
        stops.push(await focused());
      }
      assert.deepEqual(stops, [
        "text",
        "Escape",
        "F1",
        "ArrowLeft",
        "ArrowUp",
        "ArrowDown",
        "ArrowRight",
        "Enter",
        "typing-key",
      ]);
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      assert.equal(await focused(), "link");
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      assert.equal(await focused(), "copy");
      await page.keyboard.press("Enter");
      await page.waitForFunction(async () => (await navigator.clipboard.readText()).length > 0);
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.ok(copied.includes("[1] AC Circuits"), copied);
      await page.keyboard.press("Space");
      // Neither Tab, nor Enter, nor Space reached the program or the link.
      assert.equal(await page.evaluate(() => location.hash), "");
      assert.equal(await page.evaluate(() => keldrixPage.boot.keys), "");
      await sameAsReplay(page, "", "the main menu, untouched");
    }));

  test("the screen reader hears words, not pictures; the copy stays the screen", () =>
    withPage(link(WIDE_RUN + " "), {titleSeen: true}, async (page) => {
      const expected = await sameAsReplay(page, WIDE_RUN + " ", "the results", []);
      await page.waitForFunction(() =>
        /Resonant/.test(document.getElementById("spoken").textContent),
      );
      const spoken = (await page.$eval("#spoken", (region) => region.textContent)).split("\n");
      const results = spoken.indexOf("[ Output Values ]");
      assert.ok(results >= 0, spoken.join("\n"));
      assert.deepEqual(spoken.slice(results + 1, results + 5), [
        "Inductive Reactance: 78.539Ω",
        "Capacitive Reactance: 270.902Ω",
        "Impedance: 216.802Ω",
        "Total Current: 553.50mA",
      ]);
      for (const line of spoken) assert.doesNotMatch(line, DRAWN, line);
      // The text layer's words for the accessibility tree, the main menu's
      // picture left out; the copy is still the whole screen.
      await page.keyboard.press("m");
      await waitFor(page, MAIN_MENU);
      await page.waitForFunction(() => keldrixPage.text.stale.size === 0);
      const tree = JSON.stringify(
        await page.accessibility.snapshot({root: await page.$("#text"), interestingOnly: false}),
      );
      assert.match(tree, /AC CIRCUIT SOLUTIONS/);
      assert.match(tree, /\[1\] AC Circuits/);
      const names = [...tree.matchAll(/"name":"([^"]*)"/g)].map((found) => found[1]);
      for (const name of names) assert.doesNotMatch(name, /[\u2500-\u259f]|\/\/|\\\\/, name);
      assert.equal(
        await page
          .evaluate(() => keldrixPage.renderer.text())
          .then((text) => text.split("\n").length),
        26,
      );
      assert.ok(screenText(expected).includes("Total Current"));
    }));

  // Links cut short, with escapes that spell no UTF-8, and one of a
  // megabyte: a notice, and the keys that could be read typed again.
  for (const [name, hash, keys] of [
    ["a lone %", "%", ""],
    ["a cut escape after keys", "14%E0%A4%A", "14"],
    ["bytes that are no UTF-8", "1%FF%FE4", "14"],
    ["an unknown token", "14<Bogus>100", "14"],
    ["a megabyte of keys", `14${"<Right>".repeat(150000)}`, null],
  ]) {
    test(`a link with ${name} gives a notice and the program starts`, () =>
      withPage(`${server.url}#${hash}`, {titleSeen: true}, async (page) => {
        await page.waitForSelector("#notice:not([hidden])", {timeout: 20000});
        const notice = await page.$eval("#notice", (line) => line.textContent);
        assert.match(notice, /^KELDRIX started, but .+\.$/);
        assert.doesNotMatch(notice, /\n/);
        if (keys !== null) {
          await sameAsReplay(page, keys, `the screen of "${keys}"`);
        } else {
          await page.waitForSelector("#field-keys:not([hidden])", {timeout: 20000});
          const kept = await page.evaluate(() => keldrixPage.boot.keys.length);
          assert.ok(kept > 0 && kept <= 20000, `${kept} characters of keys kept`);
        }
        await page.keyboard.press("Escape");
        assert.equal(await page.$eval("#notice", (line) => line.hidden), true);
      }));
  }
});

describe("the page under axe-core", () => {
  for (const [name, viewport] of [
    ["a desktop", {width: 1280, height: 800}],
    ["a phone", {width: 390, height: 844, isMobile: true, hasTouch: true}],
  ]) {
    test(`no violation on the main menu, a field and the results, on ${name}`, () =>
      withPage(link(""), {viewport, titleSeen: true}, async (page) => {
        await waitFor(page, MAIN_MENU);
        assert.deepEqual(await axeViolations(page), [], "the main menu");
        await page.keyboard.press("1");
        await waitFor(page, CIRCUIT_MENU);
        await page.keyboard.press(SERIES_RLC);
        await page.waitForSelector("#field-keys:not([hidden])");
        assert.deepEqual(await axeViolations(page), [], "a field");
        for (const value of RLC_VALUES) {
          await page.keyboard.type(value);
          await page.keyboard.press("Enter");
        }
        await waitFor(page, PRESS_ANY_KEY);
        await page.keyboard.press("Space");
        await waitFor(page, NAVIGATION);
        assert.deepEqual(await axeViolations(page), [], "the results");
      }));
  }
});
