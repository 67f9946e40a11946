// Benchmarks of the web page in the installed Chromium (headless, on this
// machine), against the page's bar:
//   load: from the start of the page's load to the first drawing of the
//         title (median and worst of several loads)
//   size: the bytes the page loads, each address once (the folder also
//         holds the workbench page, which the page does not load)
//   latency: from a key's arrival in the page to the end of the drawing it
//         caused, for menu keys and for characters typed into a field
//   title: the title sequence's length, from its first drawing to the
//         main menu (found by polling every 20 ms)
//   idle: the main thread's busy share and its wake-ups while the main
//         menu waits
//   helpPage: the same while a help page runs its hint line
//   hiddenTab: drawings painted while the tab is hidden (none is wanted)
//   oneFileBytes: the size of keldrix.html beside the folder
//   linkToResultsMs: from navigation to a link of a series RLC run to its
//         results screen drawn (median and worst of several loads)
// With --screenshots DIR it also saves the main menu and a finished circuit
// as PNG files there, and the circuit on a phone held upright and turned.
// With --floor it also measures what this browser costs a page that does
// next to nothing ten times a second, by the same metric: a bare page whose
// timer changes nothing, one that changes eight cells of a canvas on its
// own thread, and one whose timer hands the change to a worker that draws
// the canvas.
//
//   node bench/web_page_bench.mjs build-web/page [--screenshots doc] [--floor]
import {existsSync, mkdtempSync, rmSync, statSync, writeFileSync} from "node:fs";
import os from "node:os";
import path from "node:path";

import {openBrowser, openPage, servePage} from "../tests/web/page_harness.mjs";

const folder = process.argv[2];
const shotsAt = process.argv.indexOf("--screenshots");
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!folder) {
  console.error("usage: node bench/web_page_bench.mjs PAGE_FOLDER [--screenshots DIR]");
  process.exit(2);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function waitForText(page, text, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const shown = await page.evaluate(() => String.fromCodePoint(...keldrixPage.renderer.glyphs));
    if (shown.includes(text)) return;
    await sleep(20);
  }
  throw new Error(`"${text}" never shown`);
}

// Presses `key` and returns how long after its arrival the page drew.
async function latency(page, key) {
  const drawsBefore = await page.evaluate(() => keldrixTest.drawCount);
  await page.keyboard.press(key);
  for (let i = 0; i < 100; ++i) {
    const [draws, drawn, arrived] = await page.evaluate(() =>
      [keldrixTest.drawCount, keldrixTest.lastDrawTime, keldrixTest.lastKeyTime]);
    if (draws > drawsBefore) return drawn - arrived;
    await sleep(5);
  }
  throw new Error(`no drawing after ${key}`);
}

// The bare page of --floor: `#timer`, `#page` or `#worker`.
const FLOOR_PAGE = `<!doctype html>
<html><head><meta charset="utf-8"><style>html, body { margin: 0; background: #000; }</style></head>
<body><canvas id="c" width="720" height="400" style="width: 720px; height: 400px"></canvas>
<script>
"use strict";
const how = location.hash.slice(1);
function draw(pen, n) {
  pen.fillStyle = n % 2 ? "#aaaaaa" : "#0000aa";
  for (let i = 0; i < 8; ++i) pen.fillRect(9 * ((n + i) % 80), 16 * 22, 9, 16);
}
let send = () => {};
if (how === "page") {
  const pen = document.getElementById("c").getContext("2d", {alpha: false});
  send = (n) => draw(pen, n);
} else if (how === "worker") {
  const source = "let pen; onmessage = ({data}) => { if (data.canvas) pen = data.canvas.getContext('2d'," +
                 " {alpha: false}); else (" + draw + ")(pen, data); };";
  const worker = new Worker(URL.createObjectURL(new Blob([source], {type: "text/javascript"})));
  const canvas = document.getElementById("c").transferControlToOffscreen();
  worker.postMessage({canvas}, [canvas]);
  send = (n) => worker.postMessage(n);
}
let n = 0;
setTimeout(function tick() {
  send(++n);
  setTimeout(tick, 100);
}, 100);
</script></body></html>
`;

// The main thread's busy share of a bare page, for each way of --floor.
async function floor(browser) {
  const where = mkdtempSync(path.join(os.tmpdir(), "keldrix-floor-"));
  writeFileSync(path.join(where, "index.html"), FLOOR_PAGE);
  const bare = await servePage(where);
  const shares = {};
  try {
    for (const how of ["timer", "page", "worker"]) {
      const page = await browser.newPage();
      await page.setViewport({width: 720, height: 480});
      await page.goto(`${bare.url}#${how}`);
      const session = await page.createCDPSession();
      await session.send("Performance.enable");
      const busy = async () => (await session.send("Performance.getMetrics")).metrics
          .find((metric) => metric.name === "TaskDuration").value;
      await sleep(1500);
      const busy0 = await busy();
      await sleep(10000);
      shares[how] = ((await busy()) - busy0) * 10;  // percent of the 10 s
      await page.close();
    }
  } finally {
    bare.close();
    rmSync(where, {recursive: true, force: true});
  }
  return {seconds: 10, changesPerSecond: 10, timerOnlyBusyPercent: shares.timer,
          canvasOnPageThreadBusyPercent: shares.page, canvasInWorkerBusyPercent: shares.worker};
}

const server = await servePage(folder);
const {browser, close} = await openBrowser();
const results = {};
try {
  const oneFile = path.join(folder, "..", "keldrix.html");
  if (existsSync(oneFile)) results.oneFileBytes = statSync(oneFile).size;

  // A link of a series RLC run: navigation to its results, in fresh tabs.
  const rlc = "14100<Enter>10m<Enter>1u<Enter>10<Enter>1k<Enter> ";
  const landings = [];
  for (let i = 0; i < 7; ++i) {
    const {page} = await openPage(browser, `${server.url}#${encodeURIComponent(rlc)}`);
    await waitForText(page, "[R]epeat");
    landings.push(await page.evaluate(() => keldrixTest.earlyDraws.find((d) => d.glyphs > 0).at));
    await page.close();
  }
  results.linkToResultsMs = {median: median(landings), worst: Math.max(...landings),
                             runs: landings.length};

  // Load to the first title frame, over fresh pages.
  const loads = [];
  for (let i = 0; i < 7; ++i) {
    const {page} = await openPage(browser, server.url);
    await waitForText(page, "KELDRIX");
    const draws = await page.evaluate(() => keldrixTest.earlyDraws);
    loads.push(draws.find((draw) => draw.glyphs > 0).at);
    // Size: the bodies of what the page fetched, by the browser's count.
    if (i === 0) {
      results.sizeBytes = await page.evaluate(() => {
        const bodies = new Map();
        for (const entry of performance.getEntriesByType("navigation")
                                      .concat(performance.getEntriesByType("resource"))) {
          if (/^https?:/.test(entry.name)) bodies.set(entry.name, entry.encodedBodySize);
        }
        return [...bodies.values()].reduce((sum, bytes) => sum + bytes, 0);
      });
    }
    await page.close();
  }
  results.loadToTitleMs = {median: median(loads), worst: Math.max(...loads), runs: loads.length};

  // The title sequence, from its first drawing to the main menu's (its
  // length is 177.985 ticks, 9.776 s, on the PC's clock).
  const {page} = await openPage(browser, server.url);
  await waitForText(page, "AC CIRCUIT SOLUTIONS");
  const [first, menu] = await page.evaluate(() => [keldrixTest.earlyDraws.find((d) => d.glyphs > 0).at,
                                                   performance.now()]);
  results.titleSeconds = (menu - first) / 1000;
  await sleep(1500);
  if (shots) await page.screenshot({path: path.join(shots, "web-main-menu.png")});

  // Idle: ten seconds in the main menu.
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const busy = async () => (await session.send("Performance.getMetrics")).metrics
      .find((metric) => metric.name === "TaskDuration").value;
  const seconds = 10;
  const waits0 = await page.evaluate(() => keldrixTest.waitCount);
  const busy0 = await busy();
  await sleep(seconds * 1000);
  const busy1 = await busy();
  const waits1 = await page.evaluate(() => keldrixTest.waitCount);
  results.idle = {seconds, mainThreadBusyPercent: ((busy1 - busy0) / seconds) * 100,
                  wakeUpsPerSecond: (waits1 - waits0) / seconds};

  // A help page: its hint line moves ten times a second.
  await page.keyboard.press("F1");
  await waitForText(page, "HELP  -  MAIN MENU");
  await sleep(1500);
  const helpBusy0 = await busy();
  const helpDraws0 = await page.evaluate(() => keldrixTest.drawCount);
  await sleep(seconds * 1000);
  const helpBusy1 = await busy();
  const helpDraws1 = await page.evaluate(() => keldrixTest.drawCount);
  results.helpPage = {seconds, mainThreadBusyPercent: ((helpBusy1 - helpBusy0) / seconds) * 100,
                      drawingsPerSecond: (helpDraws1 - helpDraws0) / seconds};
  await page.keyboard.press("Escape");
  await waitForText(page, "AC CIRCUIT SOLUTIONS");

  // A hidden tab: the program runs on, the canvas is left alone.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(1000);
  const hidden0 = await page.evaluate(() => [keldrixTest.drawCount, keldrixTest.hiddenDraws]);
  const hiddenBusy0 = await busy();
  await sleep(seconds * 1000);
  const hiddenBusy1 = await busy();
  const hidden1 = await page.evaluate(() => [keldrixTest.drawCount, keldrixTest.hiddenDraws]);
  results.hiddenTab = {seconds, drawings: hidden1[0] - hidden0[0],
                       paintedWhileHidden: (hidden1[0] - hidden0[0]) - (hidden1[1] - hidden0[1]),
                       mainThreadBusyPercent: ((hiddenBusy1 - hiddenBusy0) / seconds) * 100};
  await other.close();
  await page.bringToFront();

  // Latency: refused menu keys (the chime, the screen unchanged but
  // presented), then characters and Backspace in a field.
  await page.keyboard.press("2");
  await waitForText(page, "[1] Solve for R --► P");
  await sleep(300);
  await page.keyboard.press("1");
  await waitForText(page, "Resistance");
  await sleep(300);
  const field = [];
  for (let i = 0; i < 10; ++i) {
    field.push(await latency(page, String(i)));
    field.push(await latency(page, "Backspace"));
  }
  results.fieldKeyToDrawnMs = {median: median(field), worst: Math.max(...field), keys: field.length};

  if (shots) {
    await page.keyboard.type("100");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");
    const circuitPage = (await openPage(browser, server.url)).page;
    await waitForText(circuitPage, "AC CIRCUIT SOLUTIONS");
    await circuitPage.keyboard.press("1");
    await waitForText(circuitPage, "AC CIRCUITS TO SOLVE");
    await circuitPage.keyboard.press("4");
    for (const value of ["100", "10m", "1u", "10", "1k"]) {
      await circuitPage.keyboard.type(value);
      await circuitPage.keyboard.press("Enter");
    }
    await waitForText(circuitPage, "Press any key to continue");
    await circuitPage.keyboard.press("Space");
    await waitForText(circuitPage, "[R]epeat");
    await sleep(500);
    await circuitPage.screenshot({path: path.join(shots, "web-series-rlc.png")});
    // A phone: upright, the screen pans; turned, it fits its height.
    for (const [width, height, name] of [[390, 844, "web-phone-upright.png"],
                                         [844, 390, "web-phone-turned.png"]]) {
      const phone = (await openPage(browser, `${server.url}#${encodeURIComponent("14100<Enter>")}`,
                                    {viewport: {width, height, isMobile: true, hasTouch: true,
                                                deviceScaleFactor: 2}})).page;
      await waitForText(phone, "Inductance");
      await phone.keyboard.type("10m");
      await sleep(500);
      await phone.screenshot({path: path.join(shots, name)});
      await phone.close();
    }
  }
  if (process.argv.includes("--floor")) results.floor = await floor(browser);
} finally {
  await close();
  server.close();
}
console.log(JSON.stringify(results, null, 2));
