// The workbench page: a form on the command line's engine. Every number
// on the page comes from the engine (the command line compiled to
// WebAssembly, workbench-engine.js) for the words the form makes, exactly
// as `keldrix solve ... --json` prints them; this script only reads the
// form, lays the answers out and draws them.
"use strict";

const FIELD_LETTERS = ["R", "L", "C", "V", "F"];
const PART_NAMES = {R: "resistor", L: "inductor", C: "capacitor"};
const DEFAULTS = {kind: "series-rlc", R: "100", L: "10m", C: "1u", V: "10", F: "1k", digits: "4"};
const SWEEP_DECADES = 2;  // each side of the centre frequency
const SVG_NS = "http://www.w3.org/2000/svg";

const $ = (id) => document.getElementById(id);

// ---- The engine ---------------------------------------------------------

// Runs the command line on `words` and gives back what it printed.
function RunCommand(engine, words) {
  const lines = words.map((word) => word.replace(/[\r\n]/g, " ")).join("\n");
  const status = engine.ccall("workbench_run", "number", ["string"], [lines]);
  return {status, out: engine.UTF8ToString(engine._workbench_out()),
          err: engine.UTF8ToString(engine._workbench_err())};
}

// ---- The circuit the form describes ---------------------------------------

function KindOf(form) {
  return `${form.elements.connection.value}-${form.elements.parts.value}`;
}

function LettersOf(kind) {
  const parts = kind.split("-")[1].toUpperCase().split("");
  return [...parts, "V", "F"];
}

function KindTitle(kind) {
  const [connection, parts] = kind.split("-");
  return `${connection[0].toUpperCase()}${connection.slice(1)} ${parts.toUpperCase()} circuit`;
}

// The words of `keldrix solve` for the form, or the fields still empty.
function SolveWords(kind, texts) {
  const letters = LettersOf(kind);
  const empty = letters.filter((letter) => texts[letter].trim() === "");
  const words = ["solve", kind, ...letters.map((letter) => `${letter}=${texts[letter].trim()}`)];
  return {words, empty};
}

// ---- Numbers for people ------------------------------------------------------

// The minus sign as the command line writes it.
const MINUS = "-";

// The engine, once it has started: the page's numbers are written by it.
let ENGINE = null;

// `value` to `digits` significant digits with an SI prefix on `unit`, as
// the command line's text report writes it ("1.500 kΩ", "-36.87°").
function Shown(value, unit, digits) {
  return ENGINE.ccall("workbench_format", "string", ["number", "number", "string"],
                      [value, digits, unit]);
}

// A plain number for an axis tick (a gain in dB, an angle): no exponent.
function Precise(value, digits) {
  let text = value.toPrecision(digits);
  if (text.includes("e")) text = String(Number(text));
  return text.replace("-", MINUS);
}

// ---- Reading the engine's JSON -------------------------------------------------

// Every quantity of the table found in a report, wherever the report keeps
// it: {key: {value, fault}}; and the words the report adds about the
// power factor's sense and the damping regime.
function QuantitiesOf(report, table) {
  const keys = new Set(table.map((info) => info.key));
  const found = new Map();
  const words = {};
  const visit = (object) => {
    for (const [name, member] of Object.entries(object)) {
      if (keys.has(name) && !found.has(name)) {
        if (typeof member === "number" || member === null) {
          found.set(name, {value: member, fault: member === null ? "no value" : null, member});
          continue;
        }
        if (member && typeof member === "object" && "value" in member) {
          found.set(name, {value: member.value, fault: member.fault ?? null, member});
          continue;
        }
      }
      if (/sense/i.test(name) && typeof member === "string") words.sense = member;
      if (/regime/i.test(name) && typeof member === "string") words.regime = member;
      if (member && typeof member === "object" && name !== "inputs") visit(member);
    }
  };
  visit(report);
  for (const item of found.values()) {
    if (item.member && typeof item.member === "object") {
      if (typeof item.member.sense === "string") words.sense = item.member.sense;
      if (typeof item.member.regime === "string") words.regime = item.member.regime;
    }
  }
  return {found, words};
}

// ---- The schematic -------------------------------------------------------------

function Svg(name, attributes, parent) {
  const element = document.createElementNS(SVG_NS, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (parent) parent.appendChild(element);
  return element;
}

function SvgText(parent, x, y, text, attributes = {}) {
  const element = Svg("text", {x, y, ...attributes}, parent);
  element.textContent = text;
  return element;
}

// The symbol of a part drawn from (-28, 0) to (28, 0).
function PartSymbol(letter, group) {
  const path = {
    R: "M-28 0H-18L-15 -8L-9 8L-3 -8L3 8L9 -8L15 8L18 0H28",
    L: "M-28 0H-20a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0H28",
    C: "M-28 0H-5M-5 -13V13M5 -13V13M5 0H28",
  }[letter];
  Svg("path", {d: path, class: "part"}, group);
}

function Label(letter, text) {
  const shown = text.trim() === "" ? "?" : text.trim();
  return `${letter} = ${shown.length > 12 ? shown.slice(0, 11) + "…" : shown}`;
}

function DrawSchematic(svg, kind, texts) {
  svg.replaceChildren();
  svg.setAttribute("viewBox", "0 0 430 200");
  const parts = LettersOf(kind).filter((letter) => letter in PART_NAMES);
  const series = kind.startsWith("series");
  const [left, top, bottom] = [112, 40, 160];
  // The source: a circle with one period of a sine wave inside.
  Svg("circle", {cx: left, cy: 100, r: 18, class: "part"}, svg);
  Svg("path", {d: `M${left - 11} 100q5.5 -12 11 0t11 0`, class: "part"}, svg);
  Svg("path", {d: `M${left} 82V${top}M${left} 118V${bottom}`, class: "wire"}, svg);
  SvgText(svg, left - 26, 96, Label("V", texts.V), {"text-anchor": "end"});
  SvgText(svg, left - 26, 116, Label("F", texts.F), {"text-anchor": "end"});
  if (series) {
    const [start, end] = [left + 30, 384];
    const step = (end - start) / parts.length;
    let x = left;
    const wire = [];
    parts.forEach((letter, k) => {
      const centre = start + step * (k + 0.5);
      wire.push(`M${x} ${top}H${centre - 28}`);
      x = centre + 28;
      const group = Svg("g", {transform: `translate(${centre} ${top})`}, svg);
      PartSymbol(letter, group);
      SvgText(svg, centre, top - 16, Label(letter, texts[letter]), {"text-anchor": "middle"});
    });
    wire.push(`M${x} ${top}H${end}V${bottom}H${left}`);
    Svg("path", {d: wire.join(""), class: "wire"}, svg);
  } else {
    const places = parts.length === 3 ? [184, 266, 348] : [204, 314];
    const last = places[parts.length - 1];
    Svg("path", {d: `M${left} ${top}H${last}M${left} ${bottom}H${last}`, class: "wire"}, svg);
    parts.forEach((letter, k) => {
      const x = places[k];
      Svg("path", {d: `M${x} ${top}V${72}M${x} ${128}V${bottom}`, class: "wire"}, svg);
      const group = Svg("g", {transform: `translate(${x} 100) rotate(90)`}, svg);
      PartSymbol(letter, group);
      SvgText(svg, x + 16, 105, Label(letter, texts[letter]));
      if (k < parts.length - 1) {
        Svg("circle", {cx: x, cy: top, r: 3.5, class: "dot"}, svg);
        Svg("circle", {cx: x, cy: bottom, r: 3.5, class: "dot"}, svg);
      }
    });
  }
}

// ---- The results table ----------------------------------------------------------

function Capitalised(text) {
  return text[0].toUpperCase() + text.slice(1);
}

// What a quantity's row says: its value to `digits` digits, with the
// sign's meaning on the phase and the sense on the power factor.
function RowText(info, item, words, digits) {
  if (item.fault !== null || item.value === null) return `no value (${item.fault ?? "fault"})`;
  // As the command line's text report writes it, the sense of the power
  // factor and the damping regime included; the phase's sign explained.
  let text = Shown(item.value, info.unit, digits);
  if (info.key === "powerFactor" && words.sense) text += ` ${words.sense}`;
  if (info.key === "dampingRatio" && words.regime) text += ` ${words.regime}`;
  if (info.key === "phaseAngle" && item.value !== 0) {
    text += item.value > 0 ? " (inductive)" : " (capacitive)";
  }
  return text;
}

class ResultsTable {
  constructor(body, table) {
    this.body = body;
    this.table = table;
    this.rows = new Map();
  }

  // Shows the quantities found, in the table's order, changing only the
  // rows whose text changed (so that a screen reader hears what moved).
  Show(found, words, digits) {
    const wanted = this.table.filter((info) => found.has(info.key));
    const keys = wanted.map((info) => info.key).join();
    if (keys !== this.keys) {
      this.keys = keys;
      this.rows.clear();
      this.body.replaceChildren(...wanted.map((info) => {
        const row = document.createElement("tr");
        row.dataset.key = info.key;
        const name = document.createElement("th");
        name.scope = "row";
        name.append(`${Capitalised(info.name)} `);
        const symbol = document.createElement("span");
        symbol.className = "symbol";
        symbol.textContent = info.symbol;
        name.append(symbol);
        const value = document.createElement("td");
        value.className = "value";
        row.append(name, value);
        this.rows.set(info.key, {row, value});
        return row;
      }));
    }
    for (const info of wanted) {
      const item = found.get(info.key);
      const {row, value} = this.rows.get(info.key);
      const text = RowText(info, item, words, digits);
      if (value.textContent !== text) value.textContent = text;
      // The value as the engine wrote it: the shortest text, −0 kept.
      row.dataset.value = item.value === null ? "" : Object.is(item.value, -0) ? "-0" : String(item.value);
      row.classList.toggle("fault", item.fault !== null);
    }
  }

  Clear() {
    this.keys = "";
    this.rows.clear();
    this.body.replaceChildren();
  }
}

// ---- The chart ----------------------------------------------------------------------

// The plot's frame in the chart's own units, which are the pixels it is
// shown at, so that its text keeps one size from a phone to a desktop.
// A Bode plot has two panels, one above the other.
function PlotFrame(width, panels, rightAxis) {
  const panelHeight = Math.round(Math.min(300, Math.max(200, width * 0.45)));
  const gap = 30;
  const height = 24 + panels * panelHeight + (panels - 1) * gap + 40;
  const frames = [];
  for (let k = 0; k < panels; ++k) {
    const top = 24 + k * (panelHeight + gap);
    frames.push({top, bottom: top + panelHeight});
  }
  return {left: 66, right: width - (rightAxis ? 66 : 16), width, height, panels: frames};
}

const COLOURS = {ink: "#1b1f24", grid: "#d5dbe0", axis: "#5a6570", first: "#0b4f8a",
                 second: "#8a3b00", marker: "#4a5560", paper: "#ffffff"};

// What each chart draws: panels of curves, each curve a request the
// engine samples ("Z", "gain:VC"), on a logarithmic or linear value axis.
function ChartPlan(choice) {
  if (choice === "impedance") {
    return [[{curve: "Z", label: "|Z|", unit: "Ω", log: true, side: "left", colour: COLOURS.first},
             {curve: "I", label: "I", unit: "A", log: true, side: "right", colour: COLOURS.second,
              dashed: true}]];
  }
  const reference = choice.startsWith("V") ? "V" : "I";
  return [[{curve: `gain:${choice}`, label: `${choice}/${reference}`, unit: "dB", side: "left",
            colour: COLOURS.first}],
          [{curve: `phase:${choice}`, label: `phase of ${choice}/${reference}`, unit: "°",
            side: "left", colour: COLOURS.second}]];
}

function LogScale(low, high, from, to) {
  const [a, b] = [Math.log10(low), Math.log10(high)];
  const span = b - a || 1;
  return {at: (value) => from + ((Math.log10(value) - a) / span) * (to - from),
          back: (place) => 10 ** (a + ((place - from) / (to - from)) * span)};
}

function LinearScale(low, high, from, to) {
  const span = high - low || 1;
  return {at: (value) => from + ((value - low) / span) * (to - from)};
}

// The decades that hold every finite, positive value, at least one wide.
function Decades(values) {
  const good = values.filter((value) => value > 0 && Number.isFinite(value));
  if (good.length === 0) return {low: 1, high: 10, ticks: [1, 10]};
  const low = 10 ** Math.floor(Math.log10(Math.min(...good)) + 1e-9);
  let high = 10 ** Math.ceil(Math.log10(Math.max(...good)) - 1e-9);
  if (high <= low) high = low * 10;
  const ticks = [];
  for (let v = low; v <= high * (1 + 1e-9); v *= 10) ticks.push(v);
  return {low, high, ticks};
}

// A round step (1, 2 or 5 times a power of ten) giving about five ticks.
function Steps(values) {
  const good = values.filter(Number.isFinite);
  let low = good.length ? Math.min(...good) : 0;
  let high = good.length ? Math.max(...good) : 1;
  if (high - low < 1e-9 * Math.max(1, Math.abs(high))) {
    low -= 1;
    high += 1;
  }
  const rough = (high - low) / 5;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough);
  const first = Math.floor(low / step) * step;
  const last = Math.ceil(high / step) * step;
  const ticks = [];
  for (let v = first; v <= last + step * 1e-9; v += step) ticks.push(Math.abs(v) < step * 1e-9 ? 0 : v);
  return {low: first, high: last, ticks};
}

// A curve through the samples, clamped to its axis; gaps where it has no value.
function CurvePath(at, values, x, y, clampLow, clampHigh) {
  let path = "";
  let pen = "M";
  for (let k = 0; k < at.length; ++k) {
    const value = values[k];
    if (Number.isNaN(value) || (y.log && value <= 0)) {
      pen = "M";
      continue;
    }
    const shown = Math.min(Math.max(value, clampLow), clampHigh);
    path += `${pen}${x.at(at[k]).toFixed(1)} ${y.at(shown).toFixed(1)}`;
    pen = "L";
  }
  return path;
}

class Chart {
  constructor(svg, reading, engine) {
    this.svg = svg;
    this.reading = reading;
    this.engine = engine;
    this.request = null;
    this.frequency = null;
    svg.addEventListener("pointermove", (event) => this.Point(event));
    svg.addEventListener("pointerdown", (event) => this.Point(event));
    svg.addEventListener("keydown", (event) => this.Key(event));
    // Drawn again at a new width, so that its text keeps its size.
    new ResizeObserver(([entry]) => {
      const width = Math.round(entry.contentRect.width);
      if (width > 0 && width !== this.width) {
        this.width = width;
        if (this.last) this.Draw(...this.last);
      }
    }).observe(svg);
  }

  // The engine's numbers for a request, as a copy.
  Numbers(pointer) {
    if (pointer === 0) return null;
    const count = this.engine._workbench_numbers_count();
    return Array.from(this.engine.HEAPF64.subarray(pointer / 8, pointer / 8 + count));
  }

  // Draws the chart `choice` ("impedance", or a transfer ratio "VC") of the
  // circuit `lines` (the request's circuit lines) over [from, to], with the
  // markers [name, frequency].
  Draw(circuit, choice, from, to, markers, digits) {
    this.last = [circuit, choice, from, to, markers, digits];
    this.digits = digits;
    const plan = ChartPlan(choice);
    const svg = this.svg;
    // The width the resize observer last saw: reading it from the layout
    // here would make the browser lay out the page in the middle of a keystroke.
    if (!this.width) this.width = Math.round(svg.clientWidth || 640);
    const frame = PlotFrame(Math.max(300, this.width), plan.length,
                            plan.flat().some((curve) => curve.side === "right"));
    this.frame = frame;
    svg.replaceChildren();
    svg.setAttribute("xmlns", SVG_NS);
    svg.setAttribute("viewBox", `0 0 ${frame.width} ${frame.height}`);
    svg.setAttribute("width", frame.width);
    svg.setAttribute("height", frame.height);
    svg.setAttribute("font-family", "system-ui, sans-serif");
    Svg("rect", {x: 0, y: 0, width: frame.width, height: frame.height, fill: COLOURS.paper}, svg);
    this.request = null;
    if (!circuit) return;
    const curves = plan.flat();
    const points = Math.max(100, Math.round(frame.right - frame.left));
    const request = [...circuit, `from=${from}`, `to=${to}`, `points=${points}`,
                     ...curves.map((c) => `curve=${c.curve}`)].join("\n");
    const numbers = this.Numbers(this.engine.ccall("workbench_chart", "number", ["string"], [request]));
    if (!numbers) return;
    this.request = request;
    this.plan = plan;
    const count = numbers.length / (1 + curves.length);
    const at = numbers.slice(0, count);
    const x = LogScale(from, to, frame.left, frame.right);
    this.x = x;
    const grid = Svg("g", {stroke: COLOURS.grid, "stroke-width": 1}, svg);
    const labels = Svg("g", {fill: COLOURS.ink, "font-size": 12}, svg);
    const bottom = frame.panels[frame.panels.length - 1].bottom;

    let labelled = -Infinity;
    for (const f of Decades([from, to]).ticks) {
      if (f < from * (1 - 1e-9) || f > to * (1 + 1e-9)) continue;
      const at = x.at(f);
      for (const panel of frame.panels) Svg("line", {x1: at, x2: at, y1: panel.top, y2: panel.bottom}, grid);
      // Labels at least one label's width apart: every other decade on a phone.
      if (at - labelled < 60) continue;
      labelled = at;
      SvgText(labels, at, bottom + 16, Shown(f, "Hz", 3), {"text-anchor": "middle"});
    }
    SvgText(labels, (frame.left + frame.right) / 2, frame.height - 6, "frequency",
            {"text-anchor": "middle"});

    let index = 0;
    plan.forEach((panelCurves, p) => {
      const panel = frame.panels[p];
      for (const curve of panelCurves) {
        const values = numbers.slice((1 + index) * count, (2 + index) * count);
        ++index;
        const finite = values.filter(Number.isFinite);
        const axis = curve.log ? Decades(finite) : Steps(finite);
        const y = (curve.log ? LogScale : LinearScale)(axis.low, axis.high, panel.bottom, panel.top);
        const right = curve.side === "right";
        for (const v of axis.ticks) {
          const at = y.at(v);
          if (!right) Svg("line", {x1: frame.left, x2: frame.right, y1: at, y2: at}, grid);
          SvgText(labels, right ? frame.right + 6 : frame.left - 6, at + 4,
                  curve.unit === "dB" || curve.unit === "°" ? `${String(Number(v.toPrecision(6))).replace("-", MINUS)}${curve.unit === "°" ? "°" : ""}`
                                                              : Shown(v, curve.unit, 3),
                  {"text-anchor": right ? "start" : "end", fill: curve.colour});
        }
        SvgText(labels, right ? frame.right : frame.left, panel.top - 8,
                curve.unit === "dB" ? `${curve.label} (dB)` : curve.label,
                {fill: curve.colour, "font-weight": 600, "text-anchor": right ? "end" : "start"});
        y.log = Boolean(curve.log);
        Svg("path", {d: CurvePath(at, values, x, y, axis.low, axis.high), fill: "none",
                     stroke: curve.colour, "stroke-width": 2.2, class: `curve curve-${index}`,
                     "data-curve": curve.curve, ...(curve.dashed ? {"stroke-dasharray": "7 4"} : {})},
            svg);
      }
      Svg("rect", {x: frame.left, y: panel.top, width: frame.right - frame.left,
                   height: panel.bottom - panel.top, fill: "none", stroke: COLOURS.axis}, svg);
    });

    const shown = markers.filter(([, f]) => f >= from && f <= to);
    shown.forEach(([name, f], k) => {
      const at = x.at(f);
      for (const panel of frame.panels) {
        Svg("line", {x1: at, x2: at, y1: panel.top, y2: panel.bottom, stroke: COLOURS.marker,
                     "stroke-dasharray": "3 3", class: "marker"}, svg);
      }
      // Names of markers close together are stacked, never dropped.
      SvgText(svg, at + 3, frame.panels[0].top + 13 + 13 * k, name,
              {class: "marker-name", "font-size": 12, fill: COLOURS.ink, stroke: COLOURS.paper,
               "stroke-width": 3, "paint-order": "stroke"});
    });
    this.cursor = Svg("line", {y1: frame.panels[0].top, y2: bottom, stroke: COLOURS.ink,
                               visibility: "hidden"}, svg);
    if (this.frequency !== null) this.Select(Math.min(Math.max(this.frequency, from), to));
  }

  // Shows the cursor and the curves' values at `frequency`.
  Select(frequency) {
    if (!this.request) return;
    this.frequency = frequency;
    const at = this.x.at(frequency);
    this.cursor.setAttribute("x1", at);
    this.cursor.setAttribute("x2", at);
    this.cursor.setAttribute("visibility", "visible");
    const values = this.Numbers(this.engine.ccall("workbench_curves_at", "number",
                                                  ["string", "number"], [this.request, frequency]));
    if (!values) return;
    const parts = this.plan.flat().map((curve, k) => {
      const v = values[k];
      const text = !Number.isFinite(v) ? "no value"
                   : curve.unit === "dB" ? `${Precise(v, this.digits)} dB`
                   : Shown(v, curve.unit, this.digits);
      return `${curve.label} ${text}`;
    });
    this.reading.textContent = `At ${Shown(frequency, "Hz", this.digits)}: ${parts.join(", ")}`;
  }

  Point(event) {
    if (!this.request) return;
    const box = this.svg.getBoundingClientRect();
    const place = ((event.clientX - box.left) / box.width) * this.frame.width;
    this.Select(this.x.back(Math.min(Math.max(place, this.frame.left), this.frame.right)));
  }

  Key(event) {
    if (!this.request) return;
    const [, , from, to] = this.last;
    // A step of one hundredth of the axis, a tenth with Shift.
    const share = (event.shiftKey ? 0.1 : 0.01) * Math.log10(to / from);
    const now = this.frequency ?? Math.sqrt(from * to);
    const moves = {ArrowLeft: -share, ArrowDown: -share, ArrowRight: share, ArrowUp: share};
    let next;
    if (event.key in moves) next = now * 10 ** moves[event.key];
    else if (event.key === "Home") next = from;
    else if (event.key === "End") next = to;
    else return;
    event.preventDefault();
    this.Select(Math.min(Math.max(next, from), to));
  }
}

// ---- The page ---------------------------------------------------------------------

// Which field a refusal line is about: the argument it names ("R=1x5"),
// else the quantity it names ("the capacitance ...").
function FieldOfRefusal(line, letters) {
  const named = line.match(/\b([RLCVF])=/);
  if (named && letters.includes(named[1])) return named[1];
  const words = {R: /resistance/i, L: /inductance/i, C: /capacitance/i, V: /voltage/i,
                 F: /frequency/i};
  return letters.find((letter) => words[letter].test(line)) ?? null;
}

function RefusalText(line) {
  return line.replace(/^keldrix: /, "").replace(/ \(see keldrix --help\)$/, "").trim();
}

function WriteClipboard(text) {
  if (navigator.clipboard && window.isSecureContext) {
    return navigator.clipboard.writeText(text);
  }
  const area = document.createElement("textarea");
  area.value = text;
  area.setAttribute("readonly", "");
  area.style.position = "fixed";
  area.style.opacity = "0";
  document.body.append(area);
  area.select();
  const copied = document.execCommand("copy");
  area.remove();
  return copied ? Promise.resolve() : Promise.reject(new Error("the browser refused to copy"));
}

class Workbench {
  constructor(engine) {
    this.engine = engine;
    this.form = $("circuit");
    this.table = JSON.parse(engine.UTF8ToString(engine._workbench_quantities()));
    this.results = new ResultsTable($("result-rows"), this.table);
    this.chart = new Chart($("chart"), $("chart-reading"), engine);
    this.timings = [];
    this.solved = null;
    this.ReadAddress();
    this.studies = new Studies(this);
    this.form.addEventListener("input", (event) => this.Changed(event));
    this.form.addEventListener("submit", (event) => event.preventDefault());
    $("digits").addEventListener("change", (event) => this.Changed(event));
    $("chart-kind").addEventListener("change", (event) => this.Changed(event));
    $("copy-csv").addEventListener("click", () => this.CopyCsv());
    $("copy-link").addEventListener("click", () => this.Copy(location.href, "Link copied"));
    $("download-svg").addEventListener("click", () => this.DownloadSvg());
    this.Update();
  }

  Field(letter) {
    return this.form.elements[letter];
  }

  // The circuit from the address's query string, where it names one.
  ReadAddress() {
    const query = new URLSearchParams(location.search);
    const kind = query.get("kind") ?? DEFAULTS.kind;
    const [connection, parts] = kind.split("-");
    const pick = (name, value) => {
      const choice = [...this.form.elements[name]].find((input) => input.value === value);
      if (choice) choice.checked = true;
    };
    pick("connection", connection);
    pick("parts", parts);
    for (const letter of FIELD_LETTERS) {
      if (query.has(letter)) this.Field(letter).value = query.get(letter);
    }
    this.chartChoice = query.get("chart");
    if (query.has("digits")) {
      const digits = [...$("digits").options].find((option) => option.value === query.get("digits"));
      if (digits) digits.selected = true;
    }
  }

  WriteAddress(kind, letters) {
    const query = new URLSearchParams({kind});
    for (const letter of letters) query.set(letter, this.Field(letter).value);
    if ($("digits").value !== DEFAULTS.digits) query.set("digits", $("digits").value);
    if ($("chart-kind").value && $("chart-kind").value !== "impedance") {
      query.set("chart", $("chart-kind").value);
    }
    const address = `${location.pathname}?${query}`;
    if (address !== location.pathname + location.search) history.replaceState(null, "", address);
  }

  Changed(event) {
    this.Update();
    if (event && event.timeStamp) this.timings.push(performance.now() - event.timeStamp);
  }

  Texts() {
    return Object.fromEntries(FIELD_LETTERS.map((letter) => [letter, this.Field(letter).value]));
  }

  // Reads the form, asks the engine, and shows what it answered.
  Update() {
    const kind = KindOf(this.form);
    const letters = LettersOf(kind);
    const texts = this.Texts();
    const digits = Number($("digits").value);
    for (const letter of FIELD_LETTERS) {
      this.Field(letter).closest(".field").hidden = !letters.includes(letter);
    }
    $("schematic-name").textContent = KindTitle(kind);
    DrawSchematic($("schematic"), kind, texts);
    this.ChartChoices(kind);
    this.WriteAddress(kind, letters);

    const reasons = {};
    const {words, empty} = SolveWords(kind, texts);
    for (const letter of letters) {
      if (empty.includes(letter)) {
        reasons[letter] = "Type a value.";
        continue;
      }
      const refusal = this.engine.UTF8ToString(this.engine.ccall(
          "workbench_value_refusal", "number", ["string", "string"], [letter, texts[letter].trim()]));
      if (refusal) reasons[letter] = Capitalised(refusal) + ".";
    }
    let refusal = "";
    this.solved = null;
    if (Object.keys(reasons).length === 0) {
      const answer = RunCommand(this.engine, [...words, "--json"]);
      if (answer.status === 0 || answer.status === 1) {
        this.solved = {kind, words, report: JSON.parse(answer.out)};
      } else {
        for (const line of answer.err.split("\n").filter(Boolean)) {
          const letter = FieldOfRefusal(line, letters);
          if (letter && !reasons[letter]) reasons[letter] = RefusalText(line);
          else refusal = refusal || RefusalText(line);
        }
      }
    }
    for (const letter of FIELD_LETTERS) {
      const field = this.Field(letter);
      const reason = letters.includes(letter) ? reasons[letter] ?? "" : "";
      if ($(`why-${letter}`).textContent !== reason) $(`why-${letter}`).textContent = reason;
      if (reason) field.setAttribute("aria-invalid", "true");
      else field.removeAttribute("aria-invalid");
    }
    $("refusal").textContent = refusal;

    if (!this.solved) {
      this.results.Clear();
      this.chart.Draw(null, "impedance", 1, 10, [], digits);
      return;
    }
    const {found, words: extra} = QuantitiesOf(this.solved.report, this.table);
    this.results.Show(found, extra, digits);
    this.studies.Follow(kind);
    this.DrawChart(kind, letters, texts, found, digits);
  }

  // The chart's choices for the kind: |Z| and I, and the transfer ratio
  // of each part's drop (series) or branch current (parallel).
  ChartChoices(kind) {
    const select = $("chart-kind");
    const parts = LettersOf(kind).filter((letter) => letter in PART_NAMES);
    const prefix = kind.startsWith("series") ? "V" : "I";
    const wanted = ["impedance", ...parts.map((letter) => prefix + letter)];
    const now = [...select.options].map((option) => option.value);
    if (now.join() === wanted.join()) return;
    const chosen = this.chartChoice ?? select.value;
    this.chartChoice = null;
    select.replaceChildren(...wanted.map((value) => {
      const option = document.createElement("option");
      option.value = value;
      option.textContent = value === "impedance" ? "|Z| and I"
          : `Bode plot of ${value}/${prefix === "V" ? "V" : "I"}`;
      return option;
    }));
    select.value = wanted.includes(chosen) ? chosen : "impedance";
  }

  DrawChart(kind, letters, texts, found, digits) {
    const value = (key) => {
      const item = found.get(key);
      return item && item.fault === null && Number.isFinite(item.value) ? item.value : null;
    };
    const frequency = Number(this.solved.report.inputs?.frequency ?? NaN);
    const centre = value("resonantFrequency") ?? frequency;
    if (!(centre > 0)) {
      this.chart.Draw(null, "impedance", 1, 10, [], digits);
      return;
    }
    const low = Math.min(centre, frequency || centre) / 10 ** SWEEP_DECADES;
    const high = Math.max(centre, frequency || centre) * 10 ** SWEEP_DECADES;
    const circuit = [`kind=${kind}`, ...letters.map((l) => `${l}=${texts[l].trim()}`)];
    const markers = [["f0", value("resonantFrequency")], ["f1", value("lowerHalfPowerFrequency")],
                     ["f2", value("upperHalfPowerFrequency")], ["F", frequency]]
                        .filter(([, f]) => f !== null && Number.isFinite(f));
    this.chart.Draw(circuit, $("chart-kind").value, low, high, markers, digits);
  }

  Copy(text, done) {
    WriteClipboard(text).then(() => ($("copied").textContent = done),
                              (error) => ($("copied").textContent = `Not copied: ${error.message}`));
  }

  CopyCsv() {
    if (!this.solved) {
      $("copied").textContent = "Nothing to copy: the circuit has no results";
      return;
    }
    const answer = RunCommand(this.engine, [...this.solved.words, "--csv"]);
    this.Copy(answer.out, "CSV copied");
  }

  DownloadSvg() {
    const text = new XMLSerializer().serializeToString($("chart"));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
    link.download = `${KindOf(this.form)}.svg`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }
}

// ---- Design and tolerance ----------------------------------------------------------

const TARGETS = {
  F0: {label: "Resonant frequency F0", resonant: true},
  Q: {label: "Quality factor Q", rlc: true},
  BW: {label: "Bandwidth BW", rlc: true},
  FC: {label: "Corner frequency FC", corner: true},
  Z: {label: "Impedance Z"},
  PHASE: {label: "Phase angle PHASE (°)"},
  F: {label: "At the frequency F"},
};
const TARGET_DEFAULTS = {F0: "1k", Q: "5", FC: "1k"};
const TOLERANCE_DEFAULTS = {R: "5", C: "10"};
// Names of the design's members that are not quantities of the table.
const MEMBER_NAMES = {
  resistance: ["resistance", "R", "Ω"], inductance: ["inductance", "L", "H"],
  capacitance: ["capacitance", "C", "F"], voltage: ["voltage", "V", "V"],
  frequency: ["frequency", "F", "Hz"], cornerFrequency: ["corner frequency", "FC", "Hz"],
};
const LETTER_OF_PART = {resistance: "R", inductance: "L", capacitance: "C"};

function TargetsOf(kind) {
  const parts = kind.split("-")[1];
  return Object.keys(TARGETS).filter((name) => {
    const target = TARGETS[name];
    if (target.resonant) return parts.includes("l") && parts.includes("c");
    if (target.rlc) return parts === "rlc";
    if (target.corner) return parts === "rl" || parts === "rc";
    return true;
  });
}

function Element(name, attributes = {}, text = null) {
  const element = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== null) element.textContent = text;
  return element;
}

// A labelled text field in the form's style.
function TextField(id, label, value) {
  const field = Element("div", {class: "field"});
  field.append(Element("label", {for: id}, label));
  field.append(Element("input", {id, type: "text", spellcheck: "false", autocapitalize: "off",
                                 value}));
  return field;
}

function Table(names, rows) {
  const table = Element("table");
  const top = Element("tr");
  for (const name of names) top.append(Element("th", {scope: "col"}, name));
  const head = Element("thead");
  head.append(top);
  table.append(head);
  const body = Element("tbody");
  for (const [name, ...cells] of rows) {
    const row = Element("tr");
    row.append(Element("th", {scope: "row"}, name));
    for (const cell of cells) row.append(Element("td", {class: "value"}, cell));
    body.append(row);
  }
  table.append(body);
  return table;
}

class Studies {
  constructor(bench) {
    this.bench = bench;
    this.kind = null;
    for (const name of Object.keys(TARGETS)) {
      $("design-targets").append(TextField(`target-${name}`, TARGETS[name].label,
                                           TARGET_DEFAULTS[name] ?? ""));
    }
    for (const letter of ["R", "L", "C"]) {
      const label = Element("label", {id: `known-label-${letter}`});
      label.append(Element("input", {type: "checkbox", id: `known-${letter}`}), ` ${letter}`);
      $("design-known").append(label);
    }
    $("known-R").checked = true;
    for (const letter of FIELD_LETTERS) {
      $("tolerance-fields").append(TextField(`tol-${letter}`, `Tolerance of ${letter} (%)`,
                                             TOLERANCE_DEFAULTS[letter] ?? ""));
    }
    $("design").addEventListener("input", () => this.Design());
    $("design").addEventListener("change", () => this.Design());
    $("tolerance-run").addEventListener("click", () => this.Tolerance());
    const tabs = [$("tab-design"), $("tab-tolerance")];
    for (const tab of tabs) {
      tab.addEventListener("click", () => this.Choose(tab));
      tab.addEventListener("keydown", (event) => {
        if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
        const other = tabs[1 - tabs.indexOf(tab)];
        this.Choose(other);
        other.focus();
      });
    }
  }

  Choose(tab) {
    for (const each of [$("tab-design"), $("tab-tolerance")]) {
      const chosen = each === tab;
      each.setAttribute("aria-selected", String(chosen));
      each.tabIndex = chosen ? 0 : -1;
      $(each.getAttribute("aria-controls")).hidden = !chosen;
    }
    if (tab.id === "tab-tolerance" && !this.tolerated) this.Tolerance();
    if (tab.id === "tab-design") this.Design();
  }

  // The fields that belong to the kind, and a design for the circuit as it stands.
  Follow(kind) {
    if (kind !== this.kind) {
      this.kind = kind;
      const targets = TargetsOf(kind);
      const letters = LettersOf(kind);
      for (const name of Object.keys(TARGETS)) {
        $(`target-${name}`).closest(".field").hidden = !targets.includes(name);
      }
      for (const letter of ["R", "L", "C"]) $(`known-label-${letter}`).hidden = !letters.includes(letter);
      for (const letter of FIELD_LETTERS) {
        $(`tol-${letter}`).closest(".field").hidden = !letters.includes(letter);
      }
      const plot = $("tolerance-plot");
      const chosen = plot.value || "Z";
      plot.replaceChildren(...this.bench.table
          .filter((info) => this.bench.results.rows.has(info.key) || info.symbol === chosen)
          .map((info) => Element("option", {value: info.symbol}, `${Capitalised(info.name)} ${info.symbol}`)));
      plot.value = [...plot.options].some((option) => option.value === chosen) ? chosen : "Z";
      this.tolerated = false;
    }
    // After the results and the chart are shown: the design waits for the
    // browser's next idle moment, so that a keystroke is answered first.
    if (!$("design").hidden && !this.designPending) {
      this.designPending = true;
      (window.requestIdleCallback ?? setTimeout)(() => {
        this.designPending = false;
        this.Design();
      });
    }
  }

  Named(key) {
    const info = this.bench.table.find((each) => each.key === key);
    if (info) return [info.name, info.symbol, info.unit];
    return MEMBER_NAMES[key] ?? [key, key, ""];
  }

  Design() {
    const kind = this.kind;
    const texts = this.bench.Texts();
    const words = ["design", kind];
    for (const name of TargetsOf(kind)) {
      const text = $(`target-${name}`).value.trim();
      if (text) words.push(`${name}=${text}`);
    }
    for (const letter of LettersOf(kind).filter((l) => l in PART_NAMES)) {
      if ($(`known-${letter}`).checked) words.push(`${letter}=${texts[letter].trim()}`);
    }
    if ($("design-series").value) words.push("--series", $("design-series").value);
    const answer = RunCommand(this.bench.engine, [...words, "--json"]);
    const results = $("design-results");
    if (answer.status === 2 || answer.status > 3 || !answer.out) {
      $("design-refusal").textContent = RefusalText(answer.err.split("\n")[0] ?? "");
      results.replaceChildren();
      return;
    }
    $("design-refusal").textContent = "";
    const report = JSON.parse(answer.out);
    const digits = Number($("digits").value);
    const designed = new Set(report.designed ?? []);
    const partRows = (parts) => Object.entries(parts).map(([key, value]) => {
      const [name, symbol, unit] = this.Named(key);
      return [`${Capitalised(name)} ${symbol}`, Shown(value, unit, digits),
              designed.has(key) ? "designed" : "given"];
    });
    const blocks = [Element("h3", {}, "Parts"), Table(["Part", "Value", ""], partRows(report.parts))];
    const use = Element("button", {type: "button", id: "design-use"}, "Use these parts");
    use.addEventListener("click", () => this.Use(report.parts));
    const actions = Element("div", {class: "actions"});
    actions.append(use);
    if (report.standard) {
      const standard = report.standard;
      blocks.push(Element("h3", {}, `${standard.series} values`),
                  Table(["Part", "Value", ""], partRows(standard.parts)));
      const achieved = Object.entries(standard.achieved ?? {}).map(([key, figure]) => {
        const [name, symbol, unit] = this.Named(key);
        return [`${Capitalised(name)} ${symbol}`, Shown(figure.achieved, unit, digits),
                `wanted ${Shown(figure.wanted, unit, digits)}: ` +
                    `${figure.errorPercent >= 0 ? "+" : MINUS}${Math.abs(figure.errorPercent).toFixed(2)}%`];
      });
      blocks.push(Table(["Target", "Reached", "Error"], achieved));
      const useStandard = Element("button", {type: "button", id: "design-use-standard"},
                                  `Use the ${standard.series} parts`);
      useStandard.addEventListener("click", () => this.Use(standard.parts));
      actions.append(useStandard);
    }
    blocks.push(actions);
    results.replaceChildren(...blocks);
  }

  // Puts parts into the circuit's fields, as the shortest text of each value.
  Use(parts) {
    for (const [key, value] of Object.entries(parts)) {
      const letter = LETTER_OF_PART[key];
      if (letter) this.bench.Field(letter).value = String(value);
    }
    this.bench.Update();
  }

  Tolerance() {
    const kind = this.kind;
    const texts = this.bench.Texts();
    const letters = LettersOf(kind);
    const words = ["tolerance", kind, ...letters.map((l) => `${l}=${texts[l].trim()}`)];
    for (const letter of letters) {
      const text = $(`tol-${letter}`).value.trim();
      if (text) words.push("--tol", `${letter}=${text}`);
    }
    words.push("--runs", $("tolerance-runs").value.trim(), "--seed", $("tolerance-seed").value.trim(),
               "--threads", "1");
    if (this.bench.form.ownerDocument.querySelector("input[name=law]:checked").value === "normal") {
      words.push("--normal");
    }
    this.tolerated = true;
    const answer = RunCommand(this.bench.engine, [...words, "--json"]);
    const results = $("tolerance-results");
    if (answer.status === 2 || answer.status > 3 || !answer.out) {
      $("tolerance-refusal").textContent = RefusalText(answer.err.split("\n")[0] ?? "");
      results.replaceChildren();
      return;
    }
    $("tolerance-refusal").textContent = "";
    const report = JSON.parse(answer.out);
    this.report = report;
    const digits = Number($("digits").value);
    const columns = ["nominal", "min", "p1", "p5", "p50", "p95", "p99", "max", "cornerLowest",
                     "cornerHighest"];
    const rows = this.bench.table.filter((info) => info.key in report.quantities).map((info) => {
      const figures = report.quantities[info.key];
      return [`${Capitalised(info.name)} ${info.symbol}`,
              ...columns.map((column) => (Number.isFinite(figures[column])
                                              ? Shown(figures[column], info.unit, digits) : "none"))];
    });
    const wide = Element("div", {class: "wide", tabindex: "0", role: "region",
                                 "aria-label": "Spread of every quantity"});
    wide.append(Table(["Quantity", "Nominal", "Min", "1%", "5%", "50%", "95%", "99%", "Max",
                       "Corners, lowest", "Corners, highest"], rows));
    const blocks = [Element("p", {}, `${report.runs} runs, ${report.law} law, seed ${report.seed}.`),
                    wide];
    const plot = RunCommand(this.bench.engine, [...words, "--plot", $("tolerance-plot").value,
                                                "--svg", "-"]);
    if (plot.status === 0 || plot.status === 1) {
      const title = plot.out.match(/<title>([^<]*)<\/title>/)?.[1] ?? "histogram";
      const picture = Element("img", {class: "histogram", id: "tolerance-histogram",
                                      alt: `Histogram: ${title.replace(/&amp;/g, "&")}`});
      picture.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(plot.out)}`;
      blocks.push(picture);
    }
    results.replaceChildren(...blocks);
  }
}

// Packed into one file, the page stands beside keldrix.html, the program's
// page packed the same way; served, beside the program's index.html.
if (!document.querySelector("script[src]")) $("program-link").href = "keldrix.html";

window.workbench = StartWorkbenchEngine().then((engine) => {
  ENGINE = engine;
  const bench = new Workbench(engine);
  performance.mark("workbench-interactive");
  return bench;
});
