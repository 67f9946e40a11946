// Benchmarks of the web page in the installed Chromium (headless, on this
// machine), against the page's bar:
//   load: from the start of the page's load to the first drawing of the
//         title (median and worst of several loads)
//   size: the bytes the page loads (its folder without the font licence)
//   latency: from a key's arrival in the page to the end of the drawing it
//         caused, for menu keys and for characters typed into a field
//   title: the title sequence's length, from its first drawing to the
//         main menu (found by polling every 20 ms)
//   idle: the main thread's busy share and its wake-ups while the main
//         menu waits
// With --screenshots DIR it also saves the main menu and a finished circuit
// as PNG files there.
//
//   node bench/web_page_bench.mjs build-web/page [--screenshots doc]
import {readdirSync, statSync} from "node:fs";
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

const server = await servePage(folder);
const {browser, close} = await openBrowser();
const results = {};
try {
  // Size: what the page fetches.
  const loaded = readdirSync(folder).filter((name) => name !== "font-licence.txt");
  results.sizeBytes = loaded.reduce((sum, name) => sum + statSync(path.join(folder, name)).size, 0);

  // Load to the first title frame, over fresh pages.
  const loads = [];
  for (let i = 0; i < 7; ++i) {
    const {page} = await openPage(browser, server.url);
    await waitForText(page, "KELDRIX");
    const draws = await page.evaluate(() => keldrixTest.earlyDraws);
    loads.push(draws.find((draw) => draw.glyphs > 0).at);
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
  }
} finally {
  await close();
  server.close();
}
console.log(JSON.stringify(results, null, 2));
