// Benchmarks of the workbench page in the installed Chromium (headless, on
// this machine), against the page's bar:
//   interactive: from the start of navigation to the first results and
//         chart drawn (the page's "workbench-interactive" mark), median and
//         worst of several fresh loads from a loopback server
//   keystroke: from a key's event to the end of the results' and the
//         chart's update it caused (the page's own timings), median and
//         worst over characters typed into the fields, on this machine's
//         CPU and at a 4x CPU slowdown (Chromium's throttling, a phone's
//         speed), against the floor: a bare field's keys at the same
//         slowdown, before and after
//   size: the bytes the page loads (workbench.html and what it names)
// With --screenshots DIR it also saves the page at a phone's size (as it
// opens, and its chart after a tap) and at a desktop's as PNG files there.
// With --parts it also says where a keystroke's time goes at the 4x
// slowdown: each of the page's functions that takes a share of it, by
// Chromium's sampling profiler, in milliseconds per key.
//
//   node bench/workbench_bench.mjs build-web/page [--screenshots doc] [--parts]
import {statSync} from "node:fs";
import path from "node:path";

import {openBrowser, servePage} from "../tests/web/page_harness.mjs";

const folder = process.argv[2];
const shotsAt = process.argv.indexOf("--screenshots");
const shots = shotsAt > 0 ? process.argv[shotsAt + 1] : null;
if (!folder) {
  console.error("usage: node bench/workbench_bench.mjs PAGE_FOLDER [--screenshots DIR]");
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const server = await servePage(folder);
const {browser, close} = await openBrowser();
const loaded = new Set();

async function Open(viewport, query = "") {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("requestfinished", (request) => {
    // The engine's WebAssembly arrives inside its script, as a data: address.
    if (request.url().startsWith(server.url)) loaded.add(new URL(request.url()).pathname.slice(1));
  });
  await page.goto(`${server.url}workbench.html${query}`);
  await page.evaluate(async () => {
    await window.workbench;
  });
  return page;
}

const LOADS = 9;
const interactive = [];
for (let k = 0; k < LOADS; ++k) {
  const page = await Open({width: 1280, height: 900});
  interactive.push(await page.evaluate(
      () => performance.getEntriesByName("workbench-interactive")[0].startTime));
  await page.close();
}

// The page's own timings of one character after another typed into the
// circuit's fields, with the CPU slowed `slowdown` times; with `profile`,
// the time each page function took (itself and what it called), from
// the sampling profiler, as [name, milliseconds] from the longest.
async function Keystrokes(slowdown, profile = false) {
  const page = await Open({width: 1280, height: 900});
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
  await page.evaluate(async () => {
    (await window.workbench).timings.length = 0;
  });
  if (profile) {
    await session.send("Profiler.enable");
    await session.send("Profiler.setSamplingInterval", {interval: 200});
    await session.send("Profiler.start");
  }
  for (const [letter, text] of [["R", "1k5"], ["L", "22mH"], ["C", "470nF"], ["F", "1.5 kHz"]]) {
    await page.click(`#field-${letter}`, {clickCount: 3});
    await page.keyboard.press("Backspace");
    await page.keyboard.type(text, {delay: 20 * slowdown});
  }
  const timings = await page.evaluate(async () => [...(await window.workbench).timings]);
  const spent = profile ? Spent((await session.send("Profiler.stop")).profile) : [];
  await page.close();
  return {timings, spent};
}

// Each page function's inclusive time in a profile: every sample's time
// counted once for each function on its stack.
function Spent(profile) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const total = new Map();
  profile.samples.forEach((id, k) => {
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const frame = nodes.get(at).callFrame;
      const file = frame.url.split("/").pop();
      if (!/^workbench-(?!engine).*\.js$/.test(file) || !frame.functionName) continue;
      const name = `${frame.functionName} (${file})`;
      if (seen.has(name)) continue;
      seen.add(name);
      total.set(name, (total.get(name) ?? 0) + (profile.timeDeltas[k] ?? 0) / 1000);
    }
  });
  return [...total].sort((a, b) => b[1] - a[1]);
}

// The floor: the same keys, at the same slowdown, into a bare field whose
// handler only takes its own timing, so that what the browser itself costs
// a key on this machine at this load is measured in the same run.
async function FloorKeystrokes(slowdown) {
  const page = await browser.newPage();
  await page.setContent(
    `<input id="f"><script>window.timings = [];
     document.getElementById("f").addEventListener("input", (event) =>
       window.timings.push(performance.now() - event.timeStamp));</script>`,
  );
  const session = await page.createCDPSession();
  await session.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
  await page.click("#f");
  await page.keyboard.type("1k522mH470nF1.5 kHz", {delay: 20 * slowdown});
  const timings = await page.evaluate(() => window.timings);
  await page.close();
  return timings;
}

const parts = process.argv.includes("--parts");
const floor = await FloorKeystrokes(4);
const {timings: keystrokes} = await Keystrokes(1);
const {timings: slowed, spent} = await Keystrokes(4, parts);
const floorAfter = await FloorKeystrokes(4);

let bytes = 0;
for (const name of loaded) bytes += statSync(path.join(folder, name)).size;

console.log(`interactive: median ${ms(median(interactive))}, worst ${ms(Math.max(...interactive))} ` +
            `over ${LOADS} loads (bar 300 ms)`);
console.log(`keystroke: median ${ms(median(keystrokes))}, worst ${ms(Math.max(...keystrokes))} ` +
            `over ${keystrokes.length} keys`);
console.log(`keystroke at 4x CPU slowdown: median ${ms(median(slowed))}, ` +
            `worst ${ms(Math.max(...slowed))} over ${slowed.length} keys (bar 16 ms)`);
console.log(`floor at 4x, a bare field: median ${ms(median(floor))} before, ` +
            `${ms(median(floorAfter))} after`);
if (parts) {
  console.log(`where a key's time goes at 4x (ms a key, over ${slowed.length} keys):`);
  for (const [name, total] of spent.slice(0, 15)) {
    console.log(`  ${(total / slowed.length).toFixed(1).padStart(7)}  ${name}`);
  }
}
console.log(`size: ${bytes} bytes in ${[...loaded].sort().join(", ")} (bar 1 MB)`);

if (shots) {
  const query = process.env.SHOT_QUERY ?? "?kind=series-rlc&R=22&L=10mH&C=1uF&V=10&F=1.5kHz&chart=VC";
  // A phone: the form as it opens, and the chart after a tap on it.
  const phone = await Open({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                            hasTouch: true}, query);
  await phone.screenshot({path: path.join(shots, "workbench-phone.png")});
  const chart = await phone.$("#response");
  await chart.scrollIntoView();
  const box = await (await phone.$("#chart")).boundingBox();
  await phone.touchscreen.tap(box.x + box.width * 0.55, box.y + box.height * 0.3);
  await phone.screenshot({path: path.join(shots, "workbench-phone-chart.png")});
  await phone.close();
  // A desktop, the whole page, the pointer over the chart.
  const desktop = await Open({width: 1280, height: 900}, query);
  const over = await (await desktop.$("#chart")).boundingBox();
  await desktop.mouse.move(over.x + over.width * 0.55, over.y + over.height * 0.3);
  await desktop.screenshot({path: path.join(shots, "workbench-desktop.png"), fullPage: true});
  await desktop.close();
  console.log(`screenshots in ${shots}`);
}

await close();
server.close();
