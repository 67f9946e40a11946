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
      // The accessibility tree holds the results' rows.
      await page.waitForFunction(() => keldrixPage.text.stale.size === 0);
      const tree = JSON.stringify(await page.accessibility.snapshot({interestingOnly: false}));
      assert.match(tree, /Impedance\.+ 138\.845Ω/);
      const spoken = await page.$eval("#spoken", (region) => region.textContent);
      assert.match(spoken, /Impedance\.+ 138\.845Ω/);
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
