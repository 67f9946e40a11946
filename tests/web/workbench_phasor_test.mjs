// The workbench's phasor diagram in the installed Chromium: every arrow's
// length and angle in the SVG are the engine's phasor (`solve --json
// --phasors` in the page's engine) to the drawing's precision, its
// magnitudes are the native `keldrix solve --json`'s numbers to the bit, a series circuit's drops chain head to tail to the terminal
// voltage (a parallel one's branch currents to the current), the labels
// neither collide nor leave the picture on a desktop or a phone, and the
// diagram follows typing with the same elements.
//
// Needs KELDRIX_WEB_PAGE (the built page folder) and KELDRIX_PROGRAM (the
// native keldrix); CTest sets them (tests/web/CMakeLists.txt).
/* global workbenchCalls */
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {after, before, describe, test} from "node:test";

import {openBrowser, servePage} from "./page_harness.mjs";

const PAGE = process.env.KELDRIX_WEB_PAGE;
const PROGRAM = process.env.KELDRIX_PROGRAM;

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

const DESKTOP = {width: 1280, height: 900};
const PHONE = {width: 390, height: 844, isMobile: true, hasTouch: true};

async function Open(query, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(`${server.url}workbench.html?${new URLSearchParams(query)}`);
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

// The native command line's quantities for the same circuit: {key: value}.
function NativeQuantities(words) {
  let out;
  try {
    out = execFileSync(PROGRAM, ["solve", ...words, "--json"], {encoding: "utf8"});
  } catch (failure) {
    if (failure.status !== 1) throw failure;
    out = failure.stdout; // some quantity faulted: still a report
  }
  const found = {};
  const visit = (object) => {
    for (const [name, member] of Object.entries(object)) {
      if (member && typeof member === "object" && "value" in member) found[name] = member.value;
      else if (member && typeof member === "object" && name !== "inputs") visit(member);
    }
  };
  visit(JSON.parse(out));
  return found;
}

// What the page drew: the arrows (by symbol), the scales, the origin, and
// every text's box against the picture's frame.
async function Drawn(page) {
  return page.$eval("#phasor-diagram", (svg) => {
    const number = (element, name) => Number(element.getAttribute(name));
    const arrows = {};
    for (const line of svg.querySelectorAll("line.phasor")) {
      arrows[line.dataset.symbol] = {
        role: line.dataset.role,
        unit: line.dataset.unit,
        shown: line.getAttribute("visibility") !== "hidden",
        from: {x: number(line, "x1"), y: number(line, "y1")},
        to: {x: number(line, "x2"), y: number(line, "y2")},
      };
    }
    const boxes = [...svg.querySelectorAll("text")]
      .filter(
        (text) =>
          text.getAttribute("visibility") !== "hidden" &&
          text.closest("[visibility=hidden]") === null,
      )
      .map((text) => {
        const box = text.getBBox();
        return {
          text: text.textContent,
          x: box.x,
          y: box.y,
          right: box.x + box.width,
          bottom: box.y + box.height,
        };
      });
    const frame = svg.viewBox.baseVal;
    return {
      hidden: svg.hidden,
      arrows,
      order: [...svg.querySelectorAll("line.phasor")].map((line) => line.dataset.symbol),
      scale: {V: Number(svg.dataset.voltScale), A: Number(svg.dataset.ampScale)},
      origin: {x: Number(svg.dataset.originX), y: Number(svg.dataset.originY)},
      boxes,
      frame: {x: frame.x, y: frame.y, width: frame.width, height: frame.height},
      words: document.getElementById("phasor-words").textContent,
    };
  });
}

// The engine's phasors for solve's words (after "solve"): solve --json
// --phasors run by the page's engine.
async function EnginePhasors(page, words) {
  // Run in the page, where workbenchCalls is a global of its scripts.
  const out = await page.evaluate(
    (w) => workbenchCalls.RunCommand(["solve", ...w, "--json", "--phasors"]).out,
    words,
  );
  return JSON.parse(out);
}

function Words(query) {
  const {kind, ...values} = query;
  return [kind, ...Object.entries(values).map(([name, value]) => `${name}=${value}`)];
}

// Coordinates are written to 1/1000 of a pixel: an end is within 0.0005
// of its place, a length within 0.0015.
const PIXEL = 0.0015;

function ExpectToScale(drawn, phasors, where) {
  for (const p of phasors) {
    const arrow = drawn.arrows[p.symbol];
    assert.ok(arrow, `${where}: no arrow for ${p.symbol}`);
    assert.equal(arrow.unit, p.unit, `${where} ${p.symbol}`);
    const [dx, dy] = [arrow.to.x - arrow.from.x, arrow.to.y - arrow.from.y];
    const length = Math.hypot(dx, dy);
    const wanted = p.magnitude * drawn.scale[p.unit];
    assert.ok(
      Math.abs(length - wanted) <= PIXEL,
      `${where} ${p.symbol}: ${length} px, not ${wanted}`,
    );
    if (length < 5) continue; // too short for its angle to be read off the drawing
    // Up on the page is the positive imaginary axis.
    const degrees = (Math.atan2(-dy, dx) * 180) / Math.PI;
    let off = Math.abs(degrees - p.degrees);
    off = Math.min(off, 360 - off);
    const allowed = ((2 * PIXEL) / length) * (180 / Math.PI);
    assert.ok(off <= allowed, `${where} ${p.symbol}: drawn at ${degrees}°, not ${p.degrees}°`);
  }
}

// The chain's arrows start at the origin, each where the one before ends,
// and the last ends on the head of `target`'s arrow.
function ExpectChain(drawn, symbols, target, where) {
  const near = (a, b, within) => Math.abs(a.x - b.x) <= within && Math.abs(a.y - b.y) <= within;
  let from = drawn.origin;
  for (const symbol of symbols) {
    const arrow = drawn.arrows[symbol];
    assert.ok(near(arrow.from, from, 0.001), `${where}: ${symbol} does not start at the last head`);
    from = arrow.to;
  }
  const end = drawn.arrows[target].to;
  assert.ok(
    near(from, end, 0.01),
    `${where}: the chain ends at ${JSON.stringify(from)}, ${target} at ${JSON.stringify(end)}`,
  );
}

function ExpectLabelsApart(drawn, where) {
  const {boxes, frame} = drawn;
  for (const box of boxes) {
    assert.ok(
      box.x >= frame.x && box.right <= frame.x + frame.width,
      `${where}: "${box.text}" clipped`,
    );
    assert.ok(
      box.y >= frame.y && box.bottom <= frame.y + frame.height,
      `${where}: "${box.text}" clipped`,
    );
  }
  for (let a = 0; a < boxes.length; ++a) {
    for (let b = a + 1; b < boxes.length; ++b) {
      const [p, q] = [boxes[a], boxes[b]];
      const apart = p.right <= q.x || q.right <= p.x || p.bottom <= q.y || q.bottom <= p.y;
      assert.ok(apart, `${where}: "${p.text}" and "${q.text}" collide`);
    }
  }
}

const CIRCUITS = [
  {kind: "series-rlc", R: "100", L: "10m", C: "1u", V: "10", F: "1k", DCR: "5", ESR: "2", RS: "10"},
  {kind: "series-rlc", R: "10", L: "10m", C: "1u", V: "10", F: "1.6k"}, // near resonance: VL, VC ≫ V
  {kind: "series-rc", R: "4k7", C: "10n", V: "230", F: "50 Hz"},
  {kind: "series-lc", L: "2.2 mH", C: "470 nF", V: "1", F: "1.25 kHz", DCR: "0.5"},
  {kind: "series-rl", R: "1", L: "1m", V: "5", F: "10k", RS: "50"},
  {kind: "parallel-rlc", R: "1k", L: "10m", C: "1u", V: "10", F: "1k", RS: "50"},
  {kind: "parallel-lc", L: "10m", C: "1u", V: "10", F: "2k", ESR: "3"},
  {kind: "parallel-rl", R: "47", L: "4u7", V: "12", F: "1meg", DCR: "1"},
  {kind: "parallel-rc", R: "10k", C: "2.2e-6", V: "1", F: "100"},
  // Values near the ends of the doubles' range still draw to scale.
  {kind: "series-rlc", R: "1e150", L: "1e140", C: "1e-160", V: "1e300", F: "1"},
  {kind: "parallel-rc", R: "1e-150", C: "1e150", V: "1e-300", F: "1"},
];

describe("the phasor diagram", () => {
  for (const [name, viewport] of [
    ["a desktop", DESKTOP],
    ["a phone", PHONE],
  ]) {
    test(`arrows to scale, chains closed and labels apart for every kind, on ${name}`, async () => {
      const {page, close} = await Open({kind: "series-rlc"}, viewport);
      for (const circuit of CIRCUITS) {
        await page.goto(`${server.url}workbench.html?${new URLSearchParams(circuit)}`);
        await page.evaluate(async () => {
          await window.workbench;
        });
        const where = `${name} ${JSON.stringify(circuit)}`;
        const words = Words(circuit);
        const {phasors} = await EnginePhasors(page, words);
        const native = NativeQuantities(words);
        for (const p of phasors) {
          if (p.role === "source") {
            assert.equal(p.magnitude, Number(circuit.V), where);
            continue;
          }
          if (p.role === "sourceDrop") continue; // I·RS: no quantity of the report
          assert.equal(
            p.magnitude,
            native[p.quantity],
            `${where} ${p.symbol} against solve --json`,
          );
        }
        const drawn = await Drawn(page);
        assert.equal(drawn.hidden, false, where);
        ExpectToScale(drawn, phasors, where);
        const series = circuit.kind.startsWith("series");
        const chain = phasors
          .filter((p) => p.role === (series ? "drop" : "branch"))
          .map((p) => p.symbol);
        assert.equal(chain.length, circuit.kind.split("-")[1].length, where);
        const target = series ? ("RS" in circuit ? "VT" : "V") : "I";
        ExpectChain(drawn, chain, target, where);
        if ("RS" in circuit) ExpectChain(drawn, ["VT", "VRS"], "V", where);
        // The reference along the axis, pointing right.
        assert.ok(Math.abs(drawn.arrows.V.to.y - drawn.origin.y) <= 0.001, where);
        assert.ok(drawn.arrows.V.to.x > drawn.origin.x, where);
        ExpectLabelsApart(drawn, where);
        assert.match(drawn.words, /^Phasor diagram of the (series|parallel) [RLC]+ circuit/, where);
      }
      await close();
    });
  }

  test("the diagram follows typing with the same elements, and says why it is missing", async () => {
    const circuit = {kind: "series-rlc", R: "100", L: "10m", C: "1u", V: "10", F: "1k"};
    const {page, close} = await Open(circuit, DESKTOP);
    await page.$eval('line.phasor[data-symbol="VR"]', (line) => (line.marked = true));
    await page.click("#field-R", {clickCount: 3});
    await page.keyboard.type("220");
    const drawn = await Drawn(page);
    const {phasors} = await EnginePhasors(page, Words({...circuit, R: "220"}));
    ExpectToScale(drawn, phasors, "after typing R=220");
    assert.equal(
      await page.$eval('line.phasor[data-symbol="VR"]', (line) => line.marked === true),
      true,
      "the arrows were made anew for the same circuit",
    );
    // A short across the source: no current to draw, and the words say so.
    await page.goto(
      `${server.url}workbench.html?${new URLSearchParams({...circuit, kind: "parallel-rlc", R: "0"})}`,
    );
    await page.evaluate(async () => {
      await window.workbench;
    });
    const shorted = await Drawn(page);
    assert.equal(shorted.hidden, true);
    assert.equal(Object.keys(shorted.arrows).length, 0);
    assert.match(shorted.words, /^No phasor diagram: the current has no bound/);
    // A current past the doubles' range, and a current of a subnormal size
    // (its magnitude once rounded to nothing): words, or arrows with no NaN.
    for (const [query, words] of [
      [
        {kind: "series-rlc", R: "1e-300", L: "1e-300", C: "1e300", V: "1e300", F: "1"},
        /^No phasor diagram: I has no value \(unbounded\)\.$/,
      ],
      [{kind: "series-lc", L: "1k5", C: "1k5", V: "100f", F: "1e-300"}, /^Phasor diagram/],
    ]) {
      await page.goto(`${server.url}workbench.html?${new URLSearchParams(query)}`);
      await page.evaluate(async () => {
        await window.workbench;
      });
      const drawn = await Drawn(page);
      assert.match(drawn.words, words, JSON.stringify(query));
      for (const arrow of Object.values(drawn.arrows)) {
        assert.ok(
          [arrow.from.x, arrow.from.y, arrow.to.x, arrow.to.y].every(Number.isFinite),
          JSON.stringify(query),
        );
      }
    }
    await close();
  });

  test("Download SVG gives the diagram as a file with its words", async () => {
    const {page, close} = await Open({kind: "parallel-rlc", RS: "50"}, DESKTOP);
    await page.evaluate(() => {
      window.downloaded = null;
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        window.downloaded = blob.text();
        return make(blob);
      };
      HTMLAnchorElement.prototype.click = function () {
        window.downloadName = this.download;
      };
    });
    await page.click("#phasor-download");
    const text = await page.evaluate(() => window.downloaded);
    assert.match(text, /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg"/);
    assert.match(text, /<title>Phasor diagram of the parallel RLC circuit/);
    assert.equal((text.match(/class="phasor"/g) ?? []).length, 7, "V, VRS, VT, I, IR, IL, IC");
    assert.equal(await page.evaluate(() => window.downloadName), "parallel-rlc-phasors.svg");
    await close();
  });
});
