// The workbench's studies in the installed Chromium: the tolerance
// histogram drawn for its box at a phone's and a desktop's size with the
// command line's bins, one study run for each request (counted by the
// engine where studies run), and the studies' refusals in the page's own
// sentences, each gone once its field is mended.
//
// Needs KELDRIX_WEB_PAGE (the built page folder) and KELDRIX_PROGRAM (the
// native keldrix); CTest sets them (tests/web/CMakeLists.txt).
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {after, before, describe, test} from "node:test";

import {openBrowser, servePage} from "./page_harness.mjs";

/* global workbenchCalls */

const PAGE = process.env.KELDRIX_WEB_PAGE;
const PROGRAM = process.env.KELDRIX_PROGRAM;
const CIRCUIT = "?kind=series-rlc&R=100&L=10m&C=1u&V=1&F=1k";

let browser;
let closeBrowser;
let server;
before(async () => {
  assert.ok(PAGE && PROGRAM, "KELDRIX_WEB_PAGE and KELDRIX_PROGRAM");
  ({browser, close: closeBrowser} = await openBrowser());
  server = await servePage(PAGE);
});
after(async () => {
  server?.close();
  if (closeBrowser) await closeBrowser();
});

async function Open(query, viewport = {width: 1280, height: 800}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(`${server.url}workbench.html${query}`);
  await page.evaluate(async () => {
    await window.workbench;
  });
  return {
    page,
    close: async () => {
      await page.close();
      assert.deepEqual(errors, [], "the page reported errors");
    },
  };
}

async function TypeInto(page, id, text) {
  await page.click(`#${id}`, {clickCount: 3});
  await page.keyboard.press("Backspace");
  if (text) await page.keyboard.type(text);
}

const Why = (page, id) => page.$eval(`#why-${id}`, (node) => node.textContent);
const StudyWork = (page) => page.evaluate(() => workbenchCalls.StudyWork());

// The native command line's tolerance report for the page's study.
function NativeReport(runs) {
  const words = ["tolerance", "series-rlc", "R=100", "L=10m", "C=1u", "V=1", "F=1k"];
  words.push("--tol", "R=5", "--tol", "C=10", "--runs", String(runs), "--seed", "1", "--json");
  return JSON.parse(execFileSync(PROGRAM, words, {encoding: "utf8"}));
}

// The bins the rule gives: the Freedman–Diaconis width 2·IQR/∛n, the
// quartiles' spread taken from the 5% and 95% points as a normal law's,
// and at most one bin for every four pixels of the plot.
function RuleBins(figures, plotWidth) {
  const iqr = ((figures.p95 - figures.p5) * 1.349) / 3.29;
  const width = (2 * iqr) / Math.cbrt(figures.withValue);
  const freedmanDiaconis = Math.ceil((figures.max - figures.min) / width);
  return {freedmanDiaconis, most: Math.floor(plotWidth / 4)};
}

describe("the workbench's tolerance study", () => {
  test("the histogram is drawn for its box on a phone and a desktop, with the rule's bins", async () => {
    const runs = 100000;
    const impedance = NativeReport(runs).quantities.impedance;
    const counts = {};
    for (const viewport of [
      {width: 390, height: 844, isMobile: true, hasTouch: true},
      {width: 1280, height: 800},
    ]) {
      const {page, close} = await Open(CIRCUIT, viewport);
      await page.click("#tab-tolerance");
      await page.waitForSelector("#tolerance-histogram");
      await TypeInto(page, "tolerance-runs", String(runs));
      await page.click("#tolerance-run");
      await page.waitForFunction(
        (runs) =>
          document.querySelector("#tolerance-results p")?.textContent.startsWith(`${runs} `),
        {},
        runs,
      );
      const seen = await page.evaluate(() => {
        const box = document.getElementById("tolerance-results").getBoundingClientRect();
        const svg = document.getElementById("tolerance-histogram");
        const drawn = svg.getBoundingClientRect();
        const region = document.querySelector("#tolerance-results .wide");
        const table = region.getBoundingClientRect();
        return {
          box: [box.left, box.right],
          drawn: [drawn.left, drawn.right],
          scale: drawn.width / svg.viewBox.baseVal.width,
          plotWidth: Number(svg.dataset.plotWidth),
          bins: svg.querySelectorAll("rect.bin").length,
          fonts: [...svg.querySelectorAll("text")].map((text) => getComputedStyle(text).fontSize),
          page: getComputedStyle(document.body).fontSize,
          table: [table.left, table.right],
          tableScrolls: region.scrollWidth > region.clientWidth,
          pageWidth: document.documentElement.scrollWidth,
        };
      });
      const at = `${viewport.width}×${viewport.height}`;
      assert.ok(seen.drawn[0] >= seen.box[0] - 0.5 && seen.drawn[1] <= seen.box[1] + 0.5, at);
      assert.ok(Math.abs(seen.scale - 1) < 0.01, `${at}: drawn at ${seen.scale} of its size`);
      assert.ok(seen.fonts.length > 5, at);
      for (const font of seen.fonts) assert.equal(font, seen.page, `${at}: a label's size`);
      const {freedmanDiaconis, most} = RuleBins(impedance, seen.plotWidth);
      assert.equal(seen.bins, Math.min(freedmanDiaconis, most), at);
      counts[viewport.width] = {bins: seen.bins, freedmanDiaconis, most};
      // The table keeps to its box: a phone scrolls it sideways inside it.
      assert.ok(seen.table[0] >= seen.box[0] - 0.5 && seen.table[1] <= seen.box[1] + 0.5, at);
      assert.ok(seen.pageWidth <= viewport.width, `${at}: the page is ${seen.pageWidth} px wide`);
      if (viewport.width < 500) assert.ok(seen.tableScrolls, at);
      await close();
    }
    // The phone's narrow plot caps the bins; the desktop's shows them all.
    assert.ok(counts[390].most < counts[390].freedmanDiaconis, JSON.stringify(counts));
    assert.equal(counts[1280].bins, counts[1280].freedmanDiaconis, JSON.stringify(counts));
  });

  test("each request runs the study once: its table and histogram from one run", async () => {
    const {page, close} = await Open(CIRCUIT);
    const first = await StudyWork(page);
    await page.click("#tab-tolerance");
    await page.waitForSelector("#tolerance-histogram");
    const opened = await StudyWork(page);
    assert.equal(opened.studies - first.studies, 1, "opening the tab");
    for (const quantity of ["F0", "I", "Z"]) {
      await page.select("#tolerance-plot", quantity);
      await page.click("#tolerance-run");
      await page.waitForFunction(
        (symbol) =>
          document.getElementById("tolerance-histogram")?.getAttribute("aria-label").length > 0 &&
          document.querySelector("#tolerance-plot").value === symbol,
        {},
        quantity,
      );
    }
    const ran = await StudyWork(page);
    assert.equal(ran.studies - opened.studies, 3, "three runs");
    assert.equal(ran.histogramPasses, first.histogramPasses, "no pass of the histogram's own");
    // A refused field runs no study at all.
    await TypeInto(page, "tolerance-runs", "0");
    await page.click("#tolerance-run");
    assert.equal((await StudyWork(page)).studies, ran.studies);
    assert.equal(await page.$eval("#tolerance-results", (node) => node.childElementCount), 0);
    await close();
  });
});

describe("the studies for a screen reader", () => {
  test("a study says one sentence once its own fields pause, none as the circuit is typed", async () => {
    const {page, close} = await Open(CIRCUIT);
    await page.waitForFunction(
      () => document.getElementById("design-results").childElementCount > 0,
    );
    await page.evaluate(() => {
      window.spoken = [];
      const region = document.getElementById("studies-spoken");
      new MutationObserver(() => window.spoken.push(region.textContent)).observe(region, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    const spoken = () => page.evaluate(() => window.spoken);
    // The design follows the circuit, silently.
    await TypeInto(page, "field-C", "470n");
    await page.waitForFunction(() =>
      document.getElementById("design-results").textContent.includes("designed"),
    );
    await new Promise((resolve) => setTimeout(resolve, 1200));
    assert.deepEqual(await spoken(), []);
    // Its own target: once, after the pause, with the parts found. The
    // value arrives as one edit (a paste), so that a slow machine's gaps
    // between typed keys cannot make two pauses of it.
    await page.$eval("#target-F0", (field) => {
      field.value = "2.5k";
      field.dispatchEvent(new Event("input", {bubbles: true}));
    });
    await page.waitForFunction(() => window.spoken.length > 0);
    await new Promise((resolve) => setTimeout(resolve, 1200));
    const [designed, ...more] = await spoken();
    assert.deepEqual(more, []);
    assert.match(designed, /^Designed: inductance L [0-9.]+ [mµ]H, capacitance C [0-9.]+ [nµ]F\.$/);
    // A run: its outcome in one sentence, at once.
    await page.click("#tab-tolerance");
    await page.waitForFunction(() => window.spoken.length > 1);
    assert.match(
      (await spoken())[1],
      /^Tolerance study of 10000 runs done: impedance Z from [0-9.]+ Ω to [0-9.]+ Ω\./,
    );
    assert.equal(
      await page.$$eval("#studies [aria-live], #studies [role=alert]", (all) => all.length),
      1,
      "one live region for the studies",
    );
    await close();
  });
});

describe("the studies' refusals", () => {
  test("a tolerance study's fields are refused in the page's words, each gone once mended", async () => {
    const {page, close} = await Open(CIRCUIT);
    await page.click("#tab-tolerance");
    await page.waitForSelector("#tolerance-histogram");
    const cases = [
      ["tol-R", "abc", "The tolerance of R must be a number of percent, such as 5."],
      ["tol-R", "150", "The tolerance of R must be below 100%."],
      ["tol-C", "-2", "The tolerance of C cannot be below zero."],
      ["tolerance-runs", "0", "The number of runs must be a whole number from 1 to 1000000000."],
      ["tolerance-runs", "2.5", "The number of runs must be a whole number from 1 to 1000000000."],
      ["tolerance-seed", "-1", "The seed must be a whole number, 0 or more."],
    ];
    for (const [id, text, said] of cases) {
      const before = await page.$eval(`#${id}`, (node) => node.value);
      await TypeInto(page, id, text);
      assert.equal(await Why(page, id), said, `${id} = "${text}"`);
      assert.equal(await page.$eval(`#${id}`, (node) => node.getAttribute("aria-invalid")), "true");
      await TypeInto(page, id, before);
      assert.equal(await Why(page, id), "", `${id} mended`);
    }
    // The normal law's own bound.
    await page.click("input[name=law][value=normal]");
    await TypeInto(page, "tol-R", "40");
    assert.equal(
      await Why(page, "tol-R"),
      "The tolerance of R must be at most 33% for the normal law.",
    );
    await page.click("input[name=law][value=uniform]");
    assert.equal(await Why(page, "tol-R"), "", "40% under the uniform law");
    await close();
  });

  test("the design keeps the circuit's real parts as known parts, as the command line does", async () => {
    const {page, close} = await Open(`${CIRCUIT}&DCR=5&RS=50`);
    const rows = () =>
      page.$$eval("#design-results table:first-of-type tr", (trs) =>
        trs.slice(1).map((tr) => [...tr.cells].map((cell) => cell.textContent)),
      );
    await page.waitForFunction(
      () => document.getElementById("design-results").childElementCount > 0,
    );
    const real = await rows();
    // The page's words (F0=1k Q=5 R=100 by default) with the real parts.
    const cli = JSON.parse(
      execFileSync(PROGRAM, [
        "design",
        "series-rlc",
        "F0=1k",
        "Q=5",
        "R=100",
        "DCR=5",
        "RS=50",
        "--json",
      ]).toString(),
    );
    assert.equal(real.length, Object.keys(cli.parts).length, JSON.stringify(real));
    for (const symbol of ["DCR", "RS"]) {
      assert.ok(
        real.some((row) => row[0].endsWith(` ${symbol}`) && row[2] === "given"),
        `${symbol} given: ${JSON.stringify(real)}`,
      );
    }
    // Without them the designed coil is another: they entered the design.
    const coil = (table) => table.find((row) => row[0].endsWith(" L"))[1];
    await TypeInto(page, "field-DCR", "");
    await TypeInto(page, "field-RS", "");
    // The design follows the circuit in the browser's next idle moment:
    // wait for its table without the real parts (their names are the
    // rows' headings).
    await page.waitForFunction(
      () =>
        document.querySelector("#design-results th[scope=row]") &&
        ![...document.querySelectorAll("#design-results th[scope=row]")].some((th) =>
          th.textContent.endsWith(" RS"),
        ),
    );
    assert.notEqual(coil(await rows()), coil(real));
    await close();
  });

  test("a design's targets are refused in the page's words, and what they fix together", async () => {
    const {page, close} = await Open(CIRCUIT);
    const design = () => page.$eval("#design-refusal", (node) => node.textContent);
    const results = () => page.$eval("#design-results", (node) => node.childElementCount);
    await page.waitForFunction(
      () => document.getElementById("design-results").childElementCount > 0,
    );
    for (const [id, text, said] of [
      ["target-Q", "abc", /^The quality factor Q cannot be read: .+\.$/],
      ["target-Q", "0", /^The quality factor Q must be more than zero\.$/],
      ["target-F0", "-1k", /^The resonant frequency F0 must be more than zero\.$/],
      ["target-PHASE", "120", /^The phase angle PHASE must lie between -90° and \+90°\.$/],
    ]) {
      const before = await page.$eval(`#${id}`, (node) => node.value);
      await TypeInto(page, id, text);
      assert.match(await Why(page, id), said, `${id} = "${text}"`);
      assert.equal(await results(), 0);
      await TypeInto(page, id, before);
      assert.equal(await Why(page, id), "", `${id} mended`);
      assert.equal(await design(), "");
      assert.ok((await results()) > 0);
    }
    // One target too many, then one too few: the page says what to leave
    // out or to add, naming the targets as its fields do.
    await TypeInto(page, "target-BW", "100");
    assert.match(await design(), /^These ask for more .*: leave out .*the bandwidth BW/);
    await TypeInto(page, "target-BW", "");
    await TypeInto(page, "target-Q", "");
    assert.match(
      await design(),
      /^These do not fix the parts yet: also give .*the quality factor Q/,
    );
    for (const said of [await design()]) assert.doesNotMatch(said, /keldrix|--help|design:/);
    await TypeInto(page, "target-Q", "5");
    assert.equal(await design(), "");
    await close();
  });
});
