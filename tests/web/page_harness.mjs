// Serving the built page on loopback and opening it in the installed
// Chromium, for the browser tests and the benchmarks.
//
// Chromium comes from PATH (or KELDRIX_CHROMIUM); nothing is downloaded. It
// runs headless with the background services off, since this machine's
// network is closed, and without its sandbox only when run as root, where
// Chromium refuses to start otherwise.
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, rmSync, statSync} from "node:fs";
import {fileURLToPath} from "node:url";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".css": "text/css",
  ".ttf": "font/ttf",
  ".txt": "text/plain",
};

// Serves `folder` on a free loopback port; `missing` names files to answer
// with 404, as a host that lacks them would.
export async function servePage(folder, {missing = []} = {}) {
  const server = http.createServer((request, response) => {
    const name =
      decodeURIComponent(new URL(request.url, "http://x").pathname.slice(1)) || "index.html";
    const file = path.join(folder, path.basename(name));
    let body = null;
    if (!missing.includes(name)) {
      try {
        if (statSync(file).isFile()) body = readFileSync(file);
      } catch {
        body = null;
      }
    }
    if (body === null) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream",
    });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

export function findChromium() {
  if (process.env.KELDRIX_CHROMIUM) return process.env.KELDRIX_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], {encoding: "utf8"}).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (install Debian's chromium or set KELDRIX_CHROMIUM)");
}

export async function openBrowser() {
  const profile = mkdtempSync(path.join(os.tmpdir(), "keldrix-chromium-"));
  const args = [
    "--headless=new",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    args,
    userDataDir: profile,
    defaultViewport: null,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

const HOOKS = readFileSync(fileURLToPath(new URL("page_hooks.js", import.meta.url)), "utf8");

// Opens the page at a size that gives 9 x 16 cells (720 x 400 for the
// screen, with room for the key rows beneath), with the test hooks
// (page_hooks.js) installed before the page's scripts run. `url` may be a
// file: address; `viewport` and `offline` change the window and cut the
// network.
// `titleSeen` opens it as a tab that has played the title already.
export async function openPage(
  browser,
  url,
  {viewport = {width: 720, height: 480}, offline = false, titleSeen = false} = {},
) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(HOOKS);
  if (titleSeen) {
    await page.evaluateOnNewDocument(() => sessionStorage.setItem("keldrix-title-seen", "1"));
  }
  if (offline) await page.setOfflineMode(true);
  const errors = [];
  // Everything the page loads comes from its own folder (or from itself).
  const home = url.replace(/[^/]*([?#].*)?$/, "");
  page.on("request", (request) => {
    const address = request.url();
    if (!address.startsWith(home) && !address.startsWith("data:") && !address.startsWith("blob:")) {
      errors.push(`fetched from elsewhere: ${address}`);
    }
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(url);
  return {page, errors};
}
