// The workbench page in the installed Chromium: values typed into its form
// give the numbers `keldrix solve --json` prints for the same circuit (the
// native program, run beside it), refusals mark their field, the address
// keeps the circuit, the chart follows the values, and the page can be
// used with a keyboard, a screen reader and a phone.
//
// Needs KELDRIX_WEB_PAGE (the built page folder) and KELDRIX_PROGRAM (the
// native keldrix); CTest sets them (tests/web/CMakeLists.txt).
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {statSync} from "node:fs";
import path from "node:path";
import {pathToFileURL} from "node:url";
import {after, before, describe, test} from "node:test";

import {axeViolations} from "./axe_check.mjs";
import {openBrowser, servePage} from "./page_harness.mjs";

const PAGE = process.env.KELDRIX_WEB_PAGE;
const PROGRAM = process.env.KELDRIX_PROGRAM;
// The page packed into one file, beside the program's keldrix.html.
const ONE_FILE = path.join(PAGE ?? "", "..", "workbench.html");
const LETTERS = ["R", "L", "C", "V", "F"];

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

function LettersOf(kind) {
  return [...kind.split("-")[1].toUpperCase(), "V", "F"];
}

// The native command line's answer for the same words.
function Native(kind, values, format = "--json") {
  const words = ["solve", kind, ...LettersOf(kind).map((l) => `${l}=${values[l]}`), format];
  try {
    return execFileSync(PROGRAM, words, {encoding: "utf8"});
  } catch (failure) {
    if (failure.status === 1) return failure.stdout; // some quantity faulted: still a report
    throw failure;
  }
}

// Every {value, fault} member of a report keyed by a quantity of `keys`,
// wherever the report keeps it (the page reads the report the same way).
function Quantities(report, keys) {
  const found = {};
  const visit = (object) => {
    for (const [name, member] of Object.entries(object)) {
      if (keys.includes(name) && member && typeof member === "object" && "value" in member) {
        found[name] = member.value;
      } else if (member && typeof member === "object" && name !== "inputs") {
        visit(member);
      }
    }
  };
  visit(report);
  return found;
}

// Opens the page, optionally at a query string, ready once the engine is.
async function Open(query = "", viewport = {width: 1200, height: 900}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("request", (request) => {
    const address = request.url();
    if (
      !address.startsWith(server.url) &&
      !address.startsWith("data:") &&
      !address.startsWith("blob:")
    ) {
      errors.push(`fetched from elsewhere: ${address}`);
    }
  });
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
    errors,
    close: async () => {
      await page.close();
      assert.deepEqual(errors, [], "the page reported errors or fetched from elsewhere");
    },
  };
}

async function ChooseKind(page, kind) {
  const [connection, parts] = kind.split("-");
  await page.click(`input[name=connection][value=${connection}]`);
  await page.click(`input[name=parts][value=${parts}]`);
}

// Types a value into a field as a person would: select what is there, type.
// A letter names a field of the circuit; anything longer, a field's id.
async function TypeInto(page, letter, text) {
  await page.click(letter.length === 1 ? `#field-${letter}` : `#${letter}`, {clickCount: 3});
  await page.keyboard.press("Backspace");
  await page.keyboard.type(text);
}

// The values the result rows hold, read back as numbers here: the page's
// texts, since a −0 would come back from the browser as 0.
async function ShownValues(page) {
  const texts = await page.$$eval("#result-rows tr", (rows) =>
    rows.map((row) => [row.dataset.key, row.dataset.value]),
  );
  return Object.fromEntries(texts.map(([key, text]) => [key, text === "" ? null : Number(text)]));
}

async function QuantityKeys(page) {
  return page.evaluate(async () => (await window.workbench).table.map((info) => info.key));
}

// A seeded generator, so that the circuits are the same on every run.
function Seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Values as an engineer types them: prefixes, units, the letter for the point.
function SeededCircuit(random, kind) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const mantissa = () =>
    pick(["1", "1.2", "1.5", "2.2", "3.3", "4.7", "6.8", "10", "22", "47", "100", "470"]);
  const written = {
    R: () => pick([`${mantissa()}`, `${mantissa()}k`, "4k7", "2R2", `${mantissa()} ohm`]),
    L: () => pick([`${mantissa()}m`, `${mantissa()}uH`, "4u7", `${mantissa()} mH`]),
    C: () => pick([`${mantissa()}n`, `${mantissa()}uF`, `${mantissa()}p`, "2.2e-6"]),
    V: () => pick([`${mantissa()}`, `${mantissa()}mV`, "230 V"]),
    F: () => pick([`${mantissa()}k`, "50 Hz", "1.5 kHz", `${mantissa()}`, "1meg"]),
  };
  return Object.fromEntries(LettersOf(kind).map((letter) => [letter, written[letter]()]));
}

const KINDS = [
  "series-rl",
  "series-rc",
  "series-lc",
  "series-rlc",
  "parallel-rl",
  "parallel-rc",
  "parallel-lc",
  "parallel-rlc",
];

describe("the workbench's numbers", () => {
  test("a series RLC typed into the form shows solve --json's numbers to the last digit", async () => {
    const {page, close} = await Open();
    await ChooseKind(page, "series-rlc");
    const values = {R: "1k5", L: "10mH", C: "1 uF", V: "10", F: "1.5 kHz"};
    for (const letter of LETTERS) await TypeInto(page, letter, values[letter]);
    const keys = await QuantityKeys(page);
    const expected = Quantities(JSON.parse(Native("series-rlc", values)), keys);
    assert.ok(Object.keys(expected).length >= 12, "the native report has the quantities");
    assert.deepEqual(await ShownValues(page), expected);
    // Each row reads as the command line's text report writes it: 4 digits,
    // the SI prefix and unit, the power factor's sense, the damping regime.
    const report = {};
    for (const line of Native("series-rlc", values, "--digits=4").split("\n")) {
      const columns = line.match(/^ {2}\S.*?\s{2,}([A-Z0-9]+)\s+(.+)$/);
      if (columns) report[columns[1]] = columns[2];
    }
    const rows = await page.$$eval("#result-rows tr", (nodes) =>
      nodes.map((row) => [
        row.querySelector(".symbol").textContent,
        row.querySelector("td").textContent,
      ]),
    );
    assert.equal(rows.length, Object.keys(expected).length);
    for (const [symbol, text] of rows) {
      assert.ok(
        report[symbol] && text.startsWith(report[symbol]),
        `${symbol}: "${text}" against "${report[symbol]}"`,
      );
    }
    assert.match(report.PF, / (leading|lagging)$/);
    await close();
  });

  test("seeded circuits of every kind give the command line's numbers", async () => {
    const random = Seeded(14);
    const {page, close} = await Open();
    const keys = await QuantityKeys(page);
    for (const kind of KINDS) {
      for (let k = 0; k < 3; ++k) {
        const values = SeededCircuit(random, kind);
        const query = new URLSearchParams({kind, ...values});
        await page.goto(`${server.url}workbench.html?${query}`);
        await page.evaluate(async () => {
          await window.workbench;
        });
        const expected = Quantities(JSON.parse(Native(kind, values)), keys);
        assert.deepEqual(await ShownValues(page), expected, `${kind} ${JSON.stringify(values)}`);
      }
    }
    await close();
  });

  test("the real parts, folded away until asked for, give solve --json's numbers", async () => {
    const fresh = await Open();
    assert.equal(await fresh.page.$eval("#real-parts", (details) => details.open), false);
    await fresh.close();
    // A tank with its coil's resistance, fed through 50 Ω, from a link.
    const words = ["parallel-lc", "L=10m", "C=1u", "V=1", "F=1.6k", "DCR=5", "RS=50"];
    const query = `?kind=${words[0]}&${words.slice(1).join("&")}`;
    const {page, close} = await Open(query);
    assert.equal(await page.$eval("#real-parts", (details) => details.open), true);
    assert.equal(await page.$eval("#field-ESR", (field) => field.closest(".field").hidden), false);
    const keys = await QuantityKeys(page);
    const native = JSON.parse(
      execFileSync(PROGRAM, ["solve", ...words, "--json"], {encoding: "utf8"}),
    );
    const expected = Quantities(native, keys);
    for (const key of ["terminalVoltage", "coilPower", "sourcePower", "peakFrequency"]) {
      assert.ok(key in expected, `${key} in the native report`);
    }
    assert.deepEqual(await ShownValues(page), expected);
    // A refused resistance is marked in its own field.
    await TypeInto(page, "field-DCR", "-5");
    assert.match(await page.$eval("#why-DCR", (why) => why.textContent), /coil's resistance/);
    await close();
  });

  test("the worked solution shows solve --steps --json's steps, and follows the digits", async () => {
    // Working values of a parallel circuit with real parts, a series one's drops.
    for (const words of [
      ["parallel-rlc", "R=470", "L=22m", "C=330n", "V=12", "F=2.5k", "DCR=3.3", "RS=50"],
      ["series-rc", "R=1k5", "C=47n", "V=10", "F=3.3k"],
    ]) {
      const {page, close} = await Open(`?kind=${words[0]}&${words.slice(1).join("&")}`);
      for (const digits of ["4", "8"]) {
        if (digits !== "4") {
          await page.select("#digits", digits);
        }
        const native = JSON.parse(
          execFileSync(PROGRAM, ["solve", ...words, "--json", "--steps", "--digits", digits], {
            encoding: "utf8",
          }),
        );
        await page.waitForFunction(
          (count, last) => {
            const items = document.querySelectorAll("#worked-steps > li");
            return items.length === count && items[count - 1].textContent.includes(last);
          },
          {},
          native.steps.length,
          native.steps.at(-1).shown,
        );
        const shown = await page.$$eval("#worked-steps > li", (items) =>
          items.map((item) => [...item.children].map((line) => line.textContent)),
        );
        const expected = native.steps.map((step) => [
          step.name,
          `${step.symbol} = ${step.formula}`,
          ...(step.substituted !== null && step.substituted !== step.shown
            ? [`= ${step.substituted}`]
            : []),
          `= ${step.shown}${step.remark ? ` ${step.remark}` : ""}`,
        ]);
        assert.deepEqual(shown, expected, `${words[0]} at ${digits} digits`);
      }
      // No results, no steps: a refused value empties the list.
      await TypeInto(page, "R", "abc");
      await page.waitForFunction(() => document.getElementById("worked-steps").hidden);
      assert.match(await page.$eval("#worked-note", (note) => note.textContent), /No steps/);
      await close();
    }
  });

  test("Copy CSV copies the command line's CSV", async () => {
    const context = browser.defaultBrowserContext();
    await context.overridePermissions(server.url, [
      "clipboard-read",
      "clipboard-write",
      "clipboard-sanitized-write",
    ]);
    const values = {R: "220", L: "4u7", C: "22n", V: "5", F: "100k"};
    const {page, close} = await Open(`?${new URLSearchParams({kind: "parallel-rlc", ...values})}`);
    await page.click("#copy-csv");
    await page.waitForFunction(() => document.getElementById("copied").textContent !== "");
    assert.equal(await page.$eval("#copied", (node) => node.textContent), "CSV copied");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, Native("parallel-rlc", values, "--csv"));
    await close();
  });
});

describe("the workbench's form", () => {
  test("a refused value is marked at once with its reason, and its results go", async () => {
    const {page, close} = await Open();
    await TypeInto(page, "C", "1x5");
    const why = await page.$eval("#why-C", (node) => node.textContent);
    assert.notEqual(why, "", "the field says why");
    assert.equal(await page.$eval("#field-C", (node) => node.getAttribute("aria-invalid")), "true");
    assert.deepEqual(await ShownValues(page), {}, "no results from a refused value");
    // A unit that does not fit the field is refused too, and a fix restores everything.
    await TypeInto(page, "L", "10mF");
    assert.notEqual(await page.$eval("#why-L", (node) => node.textContent), "");
    await TypeInto(page, "C", "1u");
    await TypeInto(page, "L", "10m");
    assert.equal(await page.$eval("#why-C", (node) => node.textContent), "");
    assert.equal(await page.$eval("#field-C", (node) => node.getAttribute("aria-invalid")), null);
    assert.ok(Object.keys(await ShownValues(page)).includes("impedance"));
    await close();
  });

  test("the address keeps the circuit: a reload shows the same one", async () => {
    const {page, close} = await Open();
    await ChooseKind(page, "parallel-rc");
    await TypeInto(page, "R", "4k7");
    await TypeInto(page, "C", "100n");
    const address = new URL(page.url());
    assert.equal(address.searchParams.get("kind"), "parallel-rc");
    assert.equal(address.searchParams.get("R"), "4k7");
    assert.equal(address.searchParams.get("C"), "100n");
    assert.equal(address.searchParams.has("L"), false, "a part the kind lacks stays out");
    const before = await ShownValues(page);
    await page.reload();
    await page.evaluate(async () => {
      await window.workbench;
    });
    assert.equal(await page.$eval("input[name=parts]:checked", (node) => node.value), "rc");
    assert.equal(await page.$eval("#field-R", (node) => node.value), "4k7");
    assert.deepEqual(await ShownValues(page), before);
    // The schematic is labelled with what was typed, and shows only the kind's parts.
    const labels = await page.$$eval("#schematic text", (texts) => texts.map((t) => t.textContent));
    assert.ok(labels.includes("R = 4k7") && labels.includes("C = 100n"), labels.join());
    assert.ok(!labels.some((label) => label.startsWith("L =")), labels.join());
    await close();
  });

  test("the chart follows the values and reads out a tapped frequency", async () => {
    const {page, close} = await Open("?kind=series-rlc&R=10&L=10m&C=1u&V=1&F=1k", {
      width: 390,
      height: 844,
    });
    const curve = () =>
      page.$eval("#chart polyline[data-curve=Z]", (line) => line.getAttribute("points"));
    const first = await curve();
    assert.ok(first.split(" ").length > 100, "the curve has a point or two a column");
    const markers = await page.$$eval("#chart text.marker-name", (texts) =>
      texts.map((t) => t.textContent),
    );
    assert.deepEqual(markers, ["f1", "f0", "f2", "F"]);
    await TypeInto(page, "C", "100n");
    assert.notEqual(await curve(), first, "a new capacitance redraws the curve");
    // A tap in the middle of the plot reads the values at that frequency.
    const chart = await page.$("#chart");
    await chart.scrollIntoView();
    const box = await chart.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    const reading = await page.$eval("#chart-reading", (node) => node.textContent);
    assert.match(reading, /^At [\d.]+ k?Hz: \|Z\| [\d.]+ k?Ω, I [\d.]+ m?A$/);
    // The chart is standalone SVG, as "Download SVG" saves it.
    const svg = await page.$eval("#chart", (node) => new XMLSerializer().serializeToString(node));
    assert.match(svg, /^<svg[^>]* xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    await close();
  });

  // The page draws the chart room's model: every tick label it shows is one
  // of the model's, at the model's place on its axis, at a phone's width and
  // a desktop's.
  test("the chart's ticks are the chart room's, labels and places alike", async () => {
    for (const viewport of [
      {width: 390, height: 844},
      {width: 1200, height: 900},
    ]) {
      const {page, close} = await Open("?kind=series-rlc&R=10&L=10m&C=1u&V=1&F=1k", viewport);
      for (const chart of ["impedance", "VC"]) {
        if (chart !== "impedance") await page.select("#chart-kind", chart);
        const {drawing, shown} = await page.evaluate(async () => {
          const bench = await window.workbench;
          const texts = [...document.querySelectorAll("#chart text")];
          return {
            drawing: bench.chart.drawing,
            shown: texts.map((t) => ({
              part: t.getAttribute("class"),
              text: t.textContent,
              x: Number(t.getAttribute("x")),
              y: Number(t.getAttribute("y")),
            })),
          };
        });
        const {model, plot} = drawing;
        const share = (axis, value) =>
          axis.scale === "log"
            ? Math.log10(value / axis.low) / Math.log10(axis.high / axis.low)
            : (value - axis.low) / (axis.high - axis.low);
        const swept = shown.filter((t) => t.part === "swept-tick");
        assert.ok(swept.length >= 3, `${chart}: ${swept.length} swept ticks`);
        for (const t of swept) {
          const tick = model.swept.ticks.find((k) => k.label === t.text);
          assert.ok(tick, `${chart}: "${t.text}" is no tick of the model`);
          const x = plot.left + share(model.swept, tick.value) * (plot.right - plot.left);
          assert.ok(Math.abs(t.x - x) < 0.01, `${chart}: ${t.text} at ${t.x}, not ${x}`);
        }
        // The value axes' labels, each beside its own tick of its panel.
        const values = shown.filter((t) => t.part === "tick");
        assert.ok(values.length >= 4, `${chart}: ${values.length} value ticks`);
        for (const t of values) {
          const found = model.panels.some((panel, p) =>
            [panel.left, panel.right].some((axis) =>
              axis?.ticks.some((tick) => {
                const {top, bottom} = plot.panels[p];
                const y = top + (1 - share(axis, tick.value)) * (bottom - top) + 4;
                return tick.label === t.text && Math.abs(t.y - y) < 0.01;
              }),
            ),
          );
          assert.ok(found, `${chart}: "${t.text}" at y ${t.y} is no tick of the model there`);
        }
      }
      await close();
    }
  });

  // Charts whose value axis once cut a sharp peak off: on the page the
  // curve's highest point is its true peak, inside its panel.
  test("the chart shows a sharp peak at its true height", async () => {
    const cases = [
      // |I| of a series circuit of Q 3162 peaks at V/R, 31.6 A.
      {
        values: {R: "31.62m", L: "10m", C: "1u", V: "1", F: "1k"},
        kind: "series-rlc",
        curve: "I",
        peak: 1 / 31.62e-3,
      },
      // |Z| of a parallel circuit of Q 1e5 peaks at R, 10 MΩ.
      {
        values: {R: "10meg", L: "10m", C: "1u", V: "1", F: "1k"},
        kind: "parallel-rlc",
        curve: "Z",
        peak: 10e6,
      },
      // IC/I of a parallel circuit of Q 316 peaks near 50 dB.
      {
        values: {R: "31.62k", L: "10m", C: "1u", V: "1", F: "1k"},
        kind: "parallel-rlc",
        curve: "gain:IC",
        chart: "IC",
      },
    ];
    for (const c of cases) {
      const query = new URLSearchParams({
        kind: c.kind,
        ...c.values,
        ...(c.chart ? {chart: c.chart} : {}),
      });
      const {page, close} = await Open(`?${query}`);
      const {drawing, points} = await page.evaluate(async (name) => {
        const bench = await window.workbench;
        const lines = [...document.querySelectorAll(`#chart polyline[data-curve="${name}"]`)];
        return {
          drawing: bench.chart.drawing,
          points: lines.flatMap((line) =>
            line
              .getAttribute("points")
              .split(" ")
              .map((pair) => pair.split(",").map(Number)),
          ),
        };
      }, c.curve);
      const q = JSON.parse(Native(c.kind, c.values)).resonance.qualityFactor.value;
      const peak = c.peak ?? 20 * Math.log10(q);
      assert.ok(points.length > 100, `${c.kind} ${c.curve}: ${points.length} points`);
      // The curves in the model's order: |Z| and I, or the gain and the phase.
      const curve = drawing.model.curves[c.curve === "I" ? 1 : 0];
      const panel = drawing.model.panels[curve.panel];
      const axis = curve.rightAxis ? panel.right : panel.left;
      const {top, bottom} = drawing.plot.panels[curve.panel];
      const highest = Math.min(...points.map(([, y]) => y));
      assert.ok(highest >= top - 0.01 && Math.max(...points.map(([, y]) => y)) <= bottom + 0.01);
      const share = (bottom - highest) / (bottom - top);
      const value =
        axis.scale === "log"
          ? axis.low * (axis.high / axis.low) ** share
          : axis.low + share * (axis.high - axis.low);
      const near =
        axis.scale === "log"
          ? Math.abs(Math.log10(value / peak)) < 0.002
          : Math.abs(value - peak) < 0.1;
      assert.ok(near, `${c.kind} ${c.curve}: the curve tops out at ${value}, the peak is ${peak}`);
      await close();
    }
  });

  test("the chart over time marks keldrix step's figures on its curve, of the quantity chosen", async () => {
    const {page, close} = await Open("?kind=series-rlc&R=10&L=10m&C=1u&V=1&F=1k");
    const circuit = ["series-rlc", "R=10", "L=10m", "C=1u", "V=1"];
    const step = (...more) =>
      JSON.parse(execFileSync(PROGRAM, ["step", ...circuit, ...more], {encoding: "utf8"}));
    const figures = () => page.$eval("#time-figures", (node) => node.textContent);
    // Each mark's time and value, as the page drew it.
    const marks = () =>
      page.$$eval("#time-chart [class^=mark-]", (nodes) =>
        Object.fromEntries(
          nodes.map((node) => [
            node.getAttribute("class"),
            {t: node.dataset.t, value: node.dataset.value, low: node.dataset.low},
          ]),
        ),
      );
    const shown = await figures();
    assert.match(shown, /overshoot 85\.45 %/);
    assert.match(shown, /damping ratio ζ 0\.05000 \(underdamped\)/);
    assert.match(shown, /settling time \(2%\) 7\.601 ms/);
    // The marks stand at the command's figures, to the bit.
    const native = step("--json", "--points", "2").figures;
    let drawn = await marks();
    assert.equal(Number(drawn["mark-peak"].t), native.peakTime);
    assert.equal(Number(drawn["mark-peak"].value), native.peakValue);
    assert.equal(Number(drawn["mark-rise-start"].t), native.riseStart);
    assert.equal(Number(drawn["mark-rise-end"].t), native.riseEnd);
    assert.equal(Number(drawn["mark-settled"].t), native.settlingTime);
    const change = native.finalValue - native.initialValue;
    assert.equal(Number(drawn["mark-band"].low), native.initialValue + (1 - native.band) * change);
    assert.equal(Number(drawn["mark-rise-end"].value), native.initialValue + 0.9 * change);
    // The chart is the chart room's layout of the same chart at the page's
    // width: its tick labels at the model's places, the final value's guide
    // and the tp and ts markers where the figures put them.
    const {drawing, texts, lines} = await page.evaluate(async () => {
      const bench = await window.workbench;
      const read = (selector, names) =>
        [...document.querySelectorAll(selector)].map((node) =>
          Object.fromEntries(names.map((name) => [name, node.getAttribute(name)])),
        );
      return {
        drawing: bench.timeChart.chart.drawing,
        texts: read("#time-chart text", ["class", "x", "y"]).map((t, k) => ({
          ...t,
          text: document.querySelectorAll("#time-chart text")[k].textContent,
        })),
        lines: read("#time-chart line", ["class", "x1", "y1"]),
      };
    });
    const width = Number(await page.$eval("#time-chart", (svg) => svg.dataset.width));
    const again = await page.evaluate(
      (words, w) => JSON.parse(workbenchCalls.RunForChart(words, w).out).drawing, // eslint-disable-line no-undef
      ["step", ...circuit, "--output", "VC", "--figures-of", "VC", "--plot"],
      width,
    );
    assert.deepEqual(drawing, again);
    const {model, plot} = drawing;
    const {top, bottom} = plot.panels[0];
    const axis = model.panels[0].left;
    const xOf = (t) =>
      plot.left +
      ((t - model.swept.low) / (model.swept.high - model.swept.low)) * (plot.right - plot.left);
    const yOf = (v) => bottom - ((v - axis.low) / (axis.high - axis.low)) * (bottom - top);
    const swept = texts.filter((t) => t.class === "swept-tick");
    assert.ok(swept.length >= 3, `${swept.length} time ticks`);
    for (const t of swept) {
      const tick = model.swept.ticks.find((k) => k.label === t.text);
      assert.ok(tick, `"${t.text}" is no tick of the model`);
      assert.ok(Math.abs(Number(t.x) - xOf(tick.value)) < 0.01, `${t.text} at ${t.x}`);
    }
    const values = texts.filter((t) => t.class === "tick");
    assert.ok(values.length >= 3, `${values.length} value ticks`);
    for (const t of values) {
      const tick = axis.ticks.find((k) => k.label === t.text);
      assert.ok(tick, `"${t.text}" is no tick of the model`);
      assert.ok(Math.abs(Number(t.y) - 4 - yOf(tick.value)) < 0.01, `${t.text} at ${t.y}`);
    }
    const guide = lines.find((line) => line.class === "guide");
    assert.ok(Math.abs(Number(guide.y1) - yOf(native.finalValue)) < 0.01);
    const markers = lines.filter((line) => line.class === "marker").map((line) => Number(line.x1));
    for (const t of [native.peakTime, native.settlingTime]) {
      assert.ok(
        markers.some((x) => Math.abs(x - xOf(t)) < 0.01),
        `a marker at ${t} s`,
      );
    }

    // Another quantity: the current starts and ends at 0, so it has no
    // rise nor settling band, and the figures say so.
    await page.select("#time-quantity", "I");
    drawn = await marks();
    assert.equal(drawn["mark-rise-start"], undefined);
    assert.equal(drawn["mark-band"], undefined);
    assert.doesNotMatch(await figures(), /rise time|settling/);
    assert.match(await page.$eval("#time-chart", (svg) => svg.textContent), /I current from/);
    // The keyboard moves a cursor along the curve; its reading is `step --at`'s.
    await page.evaluate(() => document.getElementById("time-chart").focus());
    await page.keyboard.press("Home");
    const reading = () =>
      page.$eval("#time-reading", (node) => ({
        text: node.textContent,
        t: node.dataset.t,
        value: node.dataset.value,
      }));
    assert.match((await reading()).text, /^At 0 s: I 0 A$/);
    for (let k = 0; k < 3; ++k) await page.keyboard.press("ArrowRight");
    const read = await reading();
    assert.ok(Number(read.t) > 0, read.text);
    const at = step("--at", read.t, "--json", "--output", "I").points[0];
    assert.equal(Number(read.value), at.current);
    assert.match(read.text, /^At [\d.]+ µs: I -?[\d.]+ [µm]?A$/);
    // A pointer over the chart reads where it is.
    const box = await (await page.$("#time-chart")).boundingBox();
    await page.mouse.move(box.x + box.width * 0.6, box.y + box.height / 2);
    assert.notEqual((await reading()).t, read.t);

    // A sine has no overshoot of a final value; a capacitor straight across
    // an ideal source is refused in the command's words.
    await page.select("#time-drive", "sine");
    assert.doesNotMatch(await figures(), /overshoot/);
    assert.equal((await marks())["mark-peak"], undefined);
    await page.select("#time-quantity", "I");
    assert.match(await figures(), /peak inrush current/);
    await page.select("#time-drive", "step");
    await ChooseKind(page, "parallel-rlc");
    assert.match(await figures(), /impulse of current/);
    await close();
  });

  test("a Bode plot of VC peaks near 20·log10(Q) at f0 and reads the command line's gain", async () => {
    const values = {R: "10", L: "10m", C: "1u", V: "1", F: "1k"};
    const {page, close} = await Open(
      `?${new URLSearchParams({kind: "series-rlc", ...values, chart: "VC"})}`,
    );
    assert.equal(await page.$eval("#chart-kind", (node) => node.value), "VC");
    const paths = await page.$$eval("#chart polyline.curve", (nodes) =>
      nodes.map((n) => n.dataset.curve),
    );
    assert.deepEqual(paths, ["gain:VC", "phase:VC"]);
    // The reading at f0 (End then Home keys move along the axis; arrows step).
    const report = JSON.parse(Native("series-rlc", values));
    const f0 = report.resonance.resonantFrequency.value;
    const q = report.resonance.qualityFactor.value;
    const gain = await page.evaluate(async (f) => {
      const bench = await window.workbench;
      bench.chart.Select(f);
      return document.getElementById("chart-reading").textContent;
    }, f0);
    const decibels = Number(gain.match(/VC\/V (-?[\d.]+) dB/)[1]);
    assert.ok(Math.abs(decibels - 20 * Math.log10(q)) < 0.01, `${gain} against Q ${q}`);
    // Keyboard: focus the chart and step along it.
    await page.evaluate(() => document.getElementById("chart").focus());
    await page.keyboard.press("Home");
    const low = await page.$eval("#chart-reading", (node) => node.textContent);
    assert.match(low, /VC\/V -?0\.0\d* dB/);
    await page.keyboard.press("ArrowRight");
    assert.notEqual(await page.$eval("#chart-reading", (node) => node.textContent), low);
    await close();
  });
});

// The command line's text report as rows: the symbol, then the columns
// (two spaces or more apart). A table too wide for the line comes in
// blocks of columns, one after the other: a row's later blocks are joined
// to its first.
function TextRows(text) {
  const rows = {};
  for (const line of text.split("\n")) {
    const columns = line.trim().split(/\s{2,}/);
    if (columns.length < 2) continue;
    const key = columns.find((c) => /^[A-Z][A-Z0-9]*$/.test(c)) ?? columns[0];
    rows[key] = rows[key] ? [...rows[key], ...columns.slice(1)] : columns;
  }
  return rows;
}

function Run(words) {
  try {
    return execFileSync(PROGRAM, words, {encoding: "utf8"});
  } catch (failure) {
    if (failure.status === 1) return failure.stdout;
    throw failure;
  }
}

describe("the workbench's design and tolerance", () => {
  test("a parallel RLC designed from F0 and Q gives the command line's parts, and they solve back", async () => {
    const {page, close} = await Open("?kind=parallel-rlc&R=1k&L=1m&C=1n&V=1&F=10k");
    await TypeInto(page, "target-F0", "10k");
    await TypeInto(page, "target-Q", "5");
    const words = ["design", "parallel-rlc", "F0=10k", "Q=5", "R=1k", "--series", "E12"];
    const text = TextRows(Run(words));
    const shown = await page.$$eval("#design-results table", (tables) =>
      tables.map((table) =>
        [...table.querySelectorAll("tbody tr")].map((row) =>
          [...row.children].map((c) => c.textContent),
        ),
      ),
    );
    // Exact parts, the E12 parts, and the targets those reach, as the command line writes them.
    const exact = Object.fromEntries(
      shown[0].map(([name, value]) => [name.split(" ").pop(), value]),
    );
    const report = Run(words);
    const [exactPart, standardPart] = report.split("E12 values");
    for (const letter of ["L", "C"]) {
      assert.ok(
        exactPart.includes(`  ${exact[letter]}\n`),
        `${letter} ${exact[letter]} in\n${exactPart}`,
      );
    }
    const standard = Object.fromEntries(
      shown[1].map(([name, value]) => [name.split(" ").pop(), value]),
    );
    assert.ok(standardPart.includes(standard.L) && standardPart.includes(standard.C), standardPart);
    assert.match(shown[2][0][2], /^wanted 10\.00 kHz: -3\.25%$/);
    assert.ok(text.F0 && text.F0.join(" ").includes("-3.25%"));
    // The exact parts put back into the circuit give F0 and Q again.
    await page.click("#design-use");
    const json = JSON.parse(Run(["design", "parallel-rlc", "F0=10k", "Q=5", "R=1k", "--json"]));
    assert.equal(
      await page.$eval("#field-L", (field) => field.value),
      String(json.parts.inductance),
    );
    const values = await ShownValues(page);
    assert.ok(
      Math.abs(values.resonantFrequency / 10000 - 1) < 1e-9,
      String(values.resonantFrequency),
    );
    assert.ok(Math.abs(values.qualityFactor / 5 - 1) < 1e-9, String(values.qualityFactor));
    // A set that says too little is refused with what it needs besides.
    await TypeInto(page, "target-Q", "");
    await page.click("#known-R");
    assert.match(
      await page.$eval("#design-refusal", (node) => node.textContent),
      /^These do not fix the parts yet: also give two more of .*the quality factor Q/,
    );
    await close();
  });

  test("a tolerance run gives the command line's percentiles, worst case and histogram", async () => {
    const {page, close} = await Open("?kind=series-rlc&R=100&L=10m&C=1u&V=1&F=1k");
    await page.click("#tab-tolerance");
    await page.waitForSelector("#tolerance-histogram");
    const rows = await page.$$eval("#tolerance-results tbody tr", (nodes) =>
      nodes.map((row) => [...row.children].map((cell) => cell.textContent)),
    );
    // The page runs on one thread, the command line on all the machine's cores.
    const text = TextRows(
      Run([
        "tolerance",
        "series-rlc",
        "R=100",
        "L=10m",
        "C=1u",
        "V=1",
        "F=1k",
        "--tol",
        "R=5",
        "--tol",
        "C=10",
        "--runs",
        "10000",
        "--seed",
        "1",
      ]),
    );
    assert.ok(rows.length >= 20, `${rows.length} rows`);
    for (const [name, ...cells] of rows) {
      const symbol = name.split(" ").pop();
      const expected = text[symbol];
      assert.ok(expected, `${symbol} in the command line's table`);
      // Wide values may leave one space between the report's columns.
      assert.equal(
        [...cells.slice(0, 8), cells[8], "to", cells[9]].join(" "),
        expected.slice(1).join(" ").replace(/\s+/g, " "),
        symbol,
      );
    }
    const name = await page.$eval("#tolerance-histogram", (svg) => svg.getAttribute("aria-label"));
    assert.match(name, /impedance over 10000 runs/);
    await close();
  });
});

describe("the workbench as a web citizen", () => {
  test("every field is named in the accessibility tree and the impedance is read", async () => {
    const {page, close} = await Open();
    const tree = await page.accessibility.snapshot({interestingOnly: false});
    const nodes = [];
    const walk = (node) => {
      nodes.push(node);
      for (const child of node.children ?? []) walk(child);
    };
    walk(tree);
    const fields = nodes.filter((node) => node.role === "textbox");
    for (const field of fields)
      assert.ok(field.name, `a field without a name: ${JSON.stringify(field)}`);
    // The circuit's five come first; the design's targets follow.
    assert.deepEqual(
      fields.slice(0, 5).map((field) => field.name),
      ["Resistance R", "Inductance L", "Capacitance C", "Source voltage V (RMS)", "Frequency F"],
    );
    for (const control of nodes.filter((node) =>
      ["radio", "combobox", "button"].includes(node.role),
    )) {
      assert.ok(control.name, `a control without a name: ${JSON.stringify(control)}`);
    }
    const row = nodes.find((node) => node.role === "rowheader" && /^Impedance\b/.test(node.name));
    assert.ok(row, "the impedance's row");
    const impedance = await page.$eval("tr[data-key=impedance] td", (cell) => cell.textContent);
    assert.ok(
      nodes.some((node) => node.role === "cell" && node.name === impedance),
      "the impedance's value is read",
    );
    assert.equal(
      await page.$eval("#results-spoken", (node) => node.getAttribute("aria-live")),
      "polite",
    );
    await close();
  });

  test("every text keeps a contrast of at least 4.5:1 against what it stands on", async () => {
    const {page, close} = await Open();
    // Focus a field and choose the parallel kind so that the chosen and focused looks count too.
    await page.focus("#field-R");
    const poor = await page.evaluate(() => {
      const rgb = (text) => (text.match(/[\d.]+/g) ?? []).map(Number);
      const luminance = ([r, g, b]) => {
        const channel = (c) => {
          const s = c / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        };
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
      };
      // The first opaque background behind an element.
      const behind = (element) => {
        for (let node = element; node; node = node.parentElement) {
          const [r, g, b, a = 1] = rgb(getComputedStyle(node).backgroundColor);
          if (a > 0.99) return [r, g, b];
        }
        return [255, 255, 255];
      };
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.textContent.trim()) continue;
        const element = node.parentElement;
        const style = getComputedStyle(element);
        if (style.visibility === "hidden" || element.closest("[hidden]")) continue;
        const colour = rgb(element instanceof SVGElement ? style.fill : style.color);
        const [l1, l2] = [luminance(colour), luminance(behind(element))];
        const ratio = (Math.max(l1, l2) + 0.05) / (Math.min(l1, l2) + 0.05);
        if (ratio < 4.5) found.push(`${node.textContent.trim().slice(0, 30)}: ${ratio.toFixed(2)}`);
      }
      return found;
    });
    assert.deepEqual(poor, []);
    await close();
  });

  test("workbench.html opens from the file system as one file under 1 MB, loading nothing", async () => {
    assert.ok(statSync(ONE_FILE).size < 1e6, `${statSync(ONE_FILE).size} bytes`);
    const page = await browser.newPage();
    const loaded = [];
    page.on("request", (request) => loaded.push(request.url()));
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    const address = pathToFileURL(ONE_FILE).href;
    await page.goto(`${address}?kind=parallel-lc&L=1m&C=1u&V=1&F=1k`);
    await page.evaluate(async () => {
      await window.workbench;
    });
    assert.ok((await ShownValues(page)).impedance > 0);
    assert.deepEqual(
      loaded.filter((url) => !url.startsWith(address) && !url.startsWith("data:")),
      [],
    );
    // Packed, it links to the program's page packed beside it.
    assert.equal(
      await page.$eval("#program-link", (link) => link.getAttribute("href")),
      "keldrix.html",
    );
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("the layout fits from 320 px wide to a desktop, with taps and the keyboard", async () => {
    for (const viewport of [
      {width: 320, height: 640},
      {width: 390, height: 844},
      {width: 1440, height: 900},
    ]) {
      const {page, close} = await Open("", viewport);
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      assert.ok(overflow <= 0, `${viewport.width} px: ${overflow} px wider than the screen`);
      // Everything one taps is at least 44 px tall.
      const small = await page.$$eval("input[type=text], button, select, fieldset label", (nodes) =>
        nodes
          .filter(
            (node) =>
              node.getClientRects().length > 0 && // shown at all
              node.getBoundingClientRect().height < 44,
          )
          .map((node) => node.id || node.textContent),
      );
      assert.deepEqual(small, [], `${viewport.width} px`);
      await close();
    }
    // The keyboard alone reaches the fields, and focus is visible.
    const {page, close} = await Open();
    await page.focus("#field-R");
    const outline = await page.$eval("#field-R", (node) => getComputedStyle(node).outlineStyle);
    assert.notEqual(outline, "none");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "field-L");
    await close();
  });
});

describe("the workbench mended", () => {
  test("the design tab offers only the kind's parts, and an LC circuit opens designed", async () => {
    for (const [kind, parts] of [
      ["series-lc", ["L", "C"]],
      ["parallel-lc", ["L", "C"]],
      ["series-rl", ["R", "L"]],
      ["parallel-rlc", ["R", "L", "C"]],
    ]) {
      const {page, close} = await Open(`?kind=${kind}`);
      await page.waitForFunction(
        () => document.getElementById("design-results").childElementCount > 0,
        {
          timeout: 5000,
        },
      );
      const shown = await page.$$eval("#design-known label", (labels) =>
        labels
          .filter((label) => label.offsetParent !== null)
          .map((label) => label.textContent.trim()),
      );
      assert.deepEqual(shown, parts, kind);
      assert.equal(await page.$eval("#design-refusal", (node) => node.textContent), "", kind);
      await close();
    }
  });

  test("refusals are the page's sentences, each gone once its field is mended", async () => {
    const {page, close} = await Open("?kind=series-rlc&R=100&L=10m&C=1u&V=10&F=1k");
    for (const [letter, text, said] of [
      ["R", "-5", "The resistance must be zero or more."],
      ["C", "0", "The capacitance must be more than zero."],
      ["F", "-1k", "The frequency must be more than zero."],
      ["V", "", "Type a value."],
      ["L", "1e400", null],
      ["R", "abc", /^The resistance cannot be read: .+\.$/],
    ]) {
      const before = await page.$eval(`#field-${letter}`, (node) => node.value);
      await TypeInto(page, letter, text);
      const why = await page.$eval(`#why-${letter}`, (node) => node.textContent);
      if (said instanceof RegExp) assert.match(why, said);
      else if (said) assert.equal(why, said);
      assert.notEqual(why, "", `${letter}=${text}`);
      assert.doesNotMatch(why, /keldrix|--help|solve:/, why);
      await TypeInto(page, letter, before);
      assert.equal(await page.$eval(`#why-${letter}`, (node) => node.textContent), "", letter);
    }
    // A design refused for the circuit as it stood goes once the circuit
    // can no longer be solved.
    await TypeInto(page, "R", "0");
    await page.waitForFunction(() => document.getElementById("design-refusal").textContent !== "");
    await TypeInto(page, "R", "abc");
    assert.equal(await page.$eval("#design-refusal", (node) => node.textContent), "");
    assert.equal(await page.$eval("#result-rows", (node) => node.closest("table").hidden), true);
    await close();
  });

  test("schematic labels never collide nor leave the picture, for every kind and long values", async () => {
    const long = {R: "1.5 kΩ", L: "2.2 mH", C: "470 nF", V: "230.000 V", F: "1.25 kHz"};
    const longer = {R: "1234.56789 Ω", L: "123.456789 mH", C: "4.7e-6", V: "12", F: "1.23456 MHz"};
    const {page, close} = await Open();
    for (const kind of KINDS) {
      for (const values of [long, longer]) {
        const query = new URLSearchParams({kind, ...values});
        await page.goto(`${server.url}workbench.html?${query}`);
        await page.evaluate(async () => {
          await window.workbench;
        });
        const {boxes, frame} = await page.$eval("#schematic", (svg) => ({
          boxes: [...svg.querySelectorAll("text")].map((text) => {
            const box = text.getBBox();
            return {
              text: text.textContent,
              x: box.x,
              y: box.y,
              right: box.x + box.width,
              bottom: box.y + box.height,
            };
          }),
          frame: (({x, y, width, height}) => ({x, y, width, height}))(svg.viewBox.baseVal),
        }));
        const where = `${kind} ${JSON.stringify(values)}`;
        assert.equal(boxes.length, LettersOf(kind).length, where);
        for (const box of boxes) {
          assert.ok(
            box.x >= frame.x && box.right <= frame.x + frame.width,
            `${box.text} clipped: ${where}`,
          );
          assert.ok(
            box.y >= frame.y && box.bottom <= frame.y + frame.height,
            `${box.text} clipped: ${where}`,
          );
        }
        for (let a = 0; a < boxes.length; ++a) {
          for (let b = a + 1; b < boxes.length; ++b) {
            const [p, q] = [boxes[a], boxes[b]];
            const apart = p.right <= q.x || q.right <= p.x || p.bottom <= q.y || q.bottom <= p.y;
            assert.ok(apart, `"${p.text}" and "${q.text}" collide: ${where}`);
          }
        }
      }
    }
    await close();
  });

  test("on a phone the main results stay in sight while typing, read out once typing pauses", async () => {
    const {page, close} = await Open("", {width: 390, height: 844, isMobile: true, hasTouch: true});
    await page.evaluate(() => {
      window.spokenChanges = 0;
      new MutationObserver(() => ++window.spokenChanges).observe(
        document.getElementById("results-spoken"),
        {childList: true, characterData: true, subtree: true},
      );
    });
    await page.click("#field-R", {clickCount: 3});
    await page.keyboard.type("220", {delay: 30});
    const summary = await page.$eval("#summary", (line) => ({
      text: line.textContent,
      box: line.getBoundingClientRect().toJSON(),
    }));
    assert.match(summary.text, /^Z = .+ · I = .+ · φ = .+ · f0 = /);
    assert.ok(summary.box.top >= 0 && summary.box.bottom <= 844, JSON.stringify(summary.box));
    await page.waitForFunction(() => window.spokenChanges > 0, {timeout: 5000});
    const spoken = await page.$eval("#results-spoken", (node) => node.textContent);
    assert.match(spoken, /^Impedance .+, current .+, phase angle .+, resonant frequency .+\.$/);
    assert.equal(await page.evaluate(() => window.spokenChanges), 1, "one sentence for three keys");
    assert.equal(await page.$eval("#results", (node) => node.hasAttribute("aria-live")), false);
    await close();
  });
});

describe("the workbench under axe-core and a fuzz", () => {
  for (const [name, viewport] of [
    ["a desktop", {width: 1280, height: 800}],
    ["a phone", {width: 390, height: 844, isMobile: true, hasTouch: true}],
  ]) {
    test(`axe-core finds no violation on either tab, on ${name}`, async () => {
      const {page, close} = await Open("?kind=series-rlc", viewport);
      await page.waitForFunction(
        () => document.getElementById("design-results").childElementCount > 0,
      );
      assert.deepEqual(await axeViolations(page), [], "the design tab");
      await page.click("#tab-tolerance");
      await page.waitForSelector("#tolerance-histogram");
      assert.deepEqual(await axeViolations(page), [], "the tolerance tab");
      await TypeInto(page, "R", "abc");
      assert.deepEqual(await axeViolations(page), [], "a refused field");
      await close();
    });
  }

  // Seeded addresses and tab visits, each of which must leave the page
  // answering within a second: results, or a message saying why not.
  test("a fuzz of addresses and tabs never freezes the page nor leaves it silent", async () => {
    const random = Seeded(33);
    const pick = (list) => list[Math.floor(random() * list.length)];
    const values = [
      "",
      "0",
      "-1",
      "1e300",
      "1e-300",
      "1e400",
      "NaN",
      "inf",
      "abc",
      "1k5",
      "10R",
      "100f",
      "4u7",
      "2.2e-6",
      " 1 kHz ",
      "1meg",
      "%",
      "\u00b5",
      "1".repeat(400),
      "1±5%",
      "0x10",
    ];
    const {page, close} = await Open();
    await page.evaluateOnNewDocument(() => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.longestTask = Math.max(window.longestTask, entry.duration);
        }
      }).observe({type: "longtask", buffered: true});
    });
    const silent = () =>
      page.evaluate(() => {
        const has = (id) => document.getElementById(id).textContent.trim() !== "";
        const rows = document.getElementById("result-rows").childElementCount > 0;
        const why = [...document.querySelectorAll(".why")].some((node) => node.textContent.trim());
        return !(rows || why || has("refusal"));
      });
    for (let k = 0; k < 30; ++k) {
      const query = new URLSearchParams({
        kind: pick([...KINDS, "series-rlc", "bogus", "series-", ""]),
        chart: pick(["impedance", "VC", "IL", "gain", ""]),
        digits: pick(["3", "4", "15", "99", "x"]),
      });
      for (const letter of LETTERS) if (random() < 0.9) query.set(letter, pick(values));
      const where = `?${query}`;
      await page.goto(`${server.url}workbench.html${where}`);
      await page.evaluate(async () => {
        await window.workbench;
      });
      assert.equal(await silent(), false, `no results and no message: ${where}`);
      if (random() < 0.4) {
        await page.click("#tab-tolerance");
        for (const letter of LETTERS) {
          if (random() < 0.5 && (await page.$(`#tol-${letter}:not([hidden])`))) {
            await TypeInto(page, `tol-${letter}`, pick(["5", "0", "-3", "1e-12", "100", "abc"]));
          }
        }
        await TypeInto(page, "tolerance-runs", pick(["1", "2", "1000", "5000", "0", "x"]));
        await page.click("#tolerance-run");
        const answered = await page.evaluate(
          () =>
            document.getElementById("tolerance-results").childElementCount > 0 ||
            document.getElementById("tolerance-refusal").textContent.trim() !== "" ||
            [...document.querySelectorAll("#tolerance .why")].some((why) => why.textContent),
        );
        assert.ok(answered, `the tolerance tab said nothing: ${where}`);
        await page.click("#tab-design");
      }
      const longest = await page.evaluate(() => window.longestTask);
      assert.ok(longest < 1000, `the page froze ${longest} ms: ${where}`);
    }
    await close();
  });
});
