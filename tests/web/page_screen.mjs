// The screen of the page against the screen keldrix-replay computes for the
// same keys: both run the same program, so after the same keys they must
// show the same glyphs in the same attributes, cell for cell.
import {execFileSync} from "node:child_process";
import {copyFileSync, mkdtempSync, readdirSync, rmSync} from "node:fs";
import os from "node:os";
import path from "node:path";

export const ROWS = 25;
export const COLUMNS = 80;
const TICK_SECONDS = 65536 / 1193180;

// Runs keldrix-replay on `script` over the pictures in `assets`, leaving out
// the files named in `without`. Returns the final screen (25 rows of text
// and 25 rows of attribute bytes) and the tones (hertz and seconds).
export function replay(replayProgram, assets, script, {without = []} = {}) {
  const work = mkdtempSync(path.join(os.tmpdir(), "keldrix-replay-"));
  try {
    for (const name of readdirSync(assets)) {
      if (/\.(BIN|PSL)$/.test(name) && !without.includes(name)) {
        copyFileSync(path.join(assets, name), path.join(work, name));
      }
    }
    const output = execFileSync(replayProgram, ["--attrs", "--sounds"], {
      cwd: work,
      input: script,
      encoding: "utf8",
      timeout: 60000,
    });
    const lines = output.split("\n");
    const last = lines.findLastIndex((line) => line.startsWith("-- screen "));
    const rows = lines.slice(last + 1, last + 1 + ROWS).map((row) => [...row]);
    const attrsAt = lines.indexOf("-- attrs", last);
    const attrs = lines
      .slice(attrsAt + 1, attrsAt + 1 + ROWS)
      .map((line) =>
        Array.from({length: COLUMNS}, (_, c) => parseInt(line.slice(2 * c, 2 * c + 2), 16)),
      );
    const soundsAt = lines.indexOf("-- sounds");
    const tones =
      soundsAt < 0
        ? []
        : lines
            .slice(soundsAt + 1)
            .filter((line) => line)
            .map((line) => {
              const [, hertz, ticks] = line.split(" ").map(Number);
              return {hertz, seconds: ticks * TICK_SECONDS};
            });
    return {rows, attrs, tones};
  } finally {
    rmSync(work, {recursive: true, force: true});
  }
}

// What the page's canvas shows now, in the same form.
export async function pageScreen(page) {
  const {glyphs, attributes} = await page.evaluate(() => ({
    glyphs: Array.from(keldrixPage.renderer.glyphs),
    attributes: Array.from(keldrixPage.renderer.attributes),
  }));
  const rows = [];
  const attrs = [];
  for (let r = 0; r < ROWS; ++r) {
    rows.push(glyphs.slice(r * COLUMNS, (r + 1) * COLUMNS).map((g) => String.fromCodePoint(g)));
    attrs.push(attributes.slice(r * COLUMNS, (r + 1) * COLUMNS));
  }
  return {rows, attrs};
}

export function screenText(screen) {
  return screen.rows.map((row) => row.join("")).join("\n");
}

// The first few cells where `found` differs from `expected` (rows counted
// from 0; `skipRows` are not compared).
export function differences(found, expected, skipRows = []) {
  const cells = [];
  for (let r = 0; r < ROWS && cells.length < 5; ++r) {
    if (skipRows.includes(r)) continue;
    for (let c = 0; c < COLUMNS && cells.length < 5; ++c) {
      const glyph = found.rows[r][c];
      const attr = found.attrs[r][c];
      if (glyph !== expected.rows[r][c] || attr !== expected.attrs[r][c]) {
        cells.push(
          `row ${r + 1} column ${c + 1}: ${JSON.stringify(glyph)}/${attr.toString(16)}` +
            ` where replay has ${JSON.stringify(expected.rows[r][c])}/` +
            expected.attrs[r][c].toString(16),
        );
      }
    }
  }
  return cells;
}
