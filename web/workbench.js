// The workbench page: a form on the command line's engine. Every number
// on the page comes from the engine (the command line compiled to
// WebAssembly, workbench-engine.js) for the words the form makes, exactly
// as `keldrix solve ... --json` prints them; this script only reads the
// form, lays the answers out and draws them.
"use strict";

const FIELD_LETTERS = ["R", "L", "C", "V", "F"];
const PART_NAMES = {R: "resistor", L: "inductor", C: "capacitor"};
const DEFAULTS = {kind: "series-rlc", R: "100", L: "10m", C: "1u", V: "10", F: "1k", digits: "4"};
const SWEEP_POINTS = 241;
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

const PREFIXES = [[1e9, "G"], [1e6, "M"], [1e3, "k"], [1, ""], [1e-3, "m"], [1e-6, "µ"],
                  [1e-9, "n"], [1e-12, "p"]];
const MINUS = "\u2212";

function Precise(value, digits) {
  let text = value.toPrecision(digits);
  if (text.includes("e")) text = String(Number(text));
  return text.replace("-", MINUS);
}

// `value` to `digits` significant digits with an SI prefix on `unit`
// (none on a pure number or an angle).
function Shown(value, unit, digits) {
  if (value === 0) return unit ? `0 ${unit}` : "0";
  if (!unit || unit === "°") return Precise(value, digits) + unit;
  for (const [scale, prefix] of PREFIXES) {
    const scaled = Number((value / scale).toPrecision(digits));
    if (Math.abs(scaled) >= 1 && Math.abs(scaled) < 1000) {
      return `${Precise(scaled, digits)} ${prefix}${unit}`;
    }
  }
  return `${value.toExponential(digits - 1).replace("-", MINUS)} ${unit}`;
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
  svg.setAttribute("viewBox", "0 0 400 200");
  const parts = LettersOf(kind).filter((letter) => letter in PART_NAMES);
  const series = kind.startsWith("series");
  const [left, top, bottom] = [78, 40, 160];
  // The source: a circle with one period of a sine wave inside.
  Svg("circle", {cx: left, cy: 100, r: 18, class: "part"}, svg);
  Svg("path", {d: `M${left - 11} 100q5.5 -12 11 0t11 0`, class: "part"}, svg);
  Svg("path", {d: `M${left} 82V${top}M${left} 118V${bottom}`, class: "wire"}, svg);
  SvgText(svg, left - 26, 96, Label("V", texts.V), {"text-anchor": "end"});
  SvgText(svg, left - 26, 116, Label("F", texts.F), {"text-anchor": "end"});
  if (series) {
    const [start, end] = [left + 30, 350];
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
    const places = parts.length === 3 ? [150, 232, 314] : [170, 280];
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
  let text = Shown(item.value, info.unit, digits);
  if (info.key === "phaseAngle" && item.value !== 0) {
    text += item.value > 0 ? " (inductive)" : " (capacitive)";
  }
  if (info.key === "powerFactor" && words.sense) text += ` ${words.sense}`;
  if (info.key === "dampingRatio" && words.regime) text += ` (${words.regime})`;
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
      row.dataset.value = item.value === null ? "" : String(item.value);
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
function PlotFrame(width) {
  const height = Math.round(Math.min(340, Math.max(240, width * 0.55)));
  return {left: 66, right: width - 66, top: 24, bottom: height - 44, width, height};
}
const COLOURS = {ink: "#1b1f24", grid: "#d5dbe0", axis: "#5a6570", impedance: "#0b4f8a",
                 current: "#8a3b00", marker: "#4a5560"};

function LogScale(low, high, from, to) {
  const [a, b] = [Math.log10(low), Math.log10(high)];
  const span = b - a || 1;
  return {at: (value) => from + ((Math.log10(value) - a) / span) * (to - from),
          back: (place) => 10 ** (a + ((place - from) / (to - from)) * span)};
}

// The decades that hold every finite, positive value, at least one wide.
function DecadesOf(values) {
  const good = values.filter((value) => value > 0 && Number.isFinite(value));
  if (good.length === 0) return [1, 10];
  let low = 10 ** Math.floor(Math.log10(Math.min(...good)));
  let high = 10 ** Math.ceil(Math.log10(Math.max(...good)));
  if (high <= low) high = low * 10;
  return [low, high];
}

function CurvePath(points, xScale, yScale, key) {
  let path = "";
  let pen = "M";
  for (const point of points) {
    const value = point[key];
    if (!(value > 0) || !Number.isFinite(value)) {
      pen = "M";
      continue;
    }
    path += `${pen}${xScale.at(point.frequency).toFixed(1)} ${yScale.at(value).toFixed(1)}`;
    pen = "L";
  }
  return path;
}

class Chart {
  constructor(svg, reading) {
    this.svg = svg;
    this.reading = reading;
    this.points = [];
    this.index = -1;
    svg.addEventListener("pointermove", (event) => this.Point(event));
    svg.addEventListener("pointerdown", (event) => this.Point(event));
    svg.addEventListener("keydown", (event) => this.Key(event));
    // Drawn again at a new width, so that its text keeps its size.
    let width = 0;
    new ResizeObserver(() => {
      if (Math.round(svg.clientWidth) !== width && this.last) {
        width = Math.round(svg.clientWidth);
        this.Draw(...this.last);
      }
    }).observe(svg);
  }

  // Draws |Z| and I over frequency, with the resonance markers.
  Draw(points, markers, digits) {
    this.last = [points, markers, digits];
    this.points = points;
    this.digits = digits;
    const svg = this.svg;
    const PLOT = PlotFrame(Math.max(300, Math.round(svg.clientWidth || 640)));
    this.plot = PLOT;
    svg.replaceChildren();
    svg.setAttribute("xmlns", SVG_NS);
    svg.setAttribute("viewBox", `0 0 ${PLOT.width} ${PLOT.height}`);
    svg.setAttribute("width", PLOT.width);
    svg.setAttribute("height", PLOT.height);
    svg.setAttribute("font-family", "system-ui, sans-serif");
    Svg("rect", {x: 0, y: 0, width: PLOT.width, height: PLOT.height, fill: "#ffffff"}, svg);
    if (points.length < 2) return;
    const frequencies = points.map((point) => point.frequency);
    const x = LogScale(frequencies[0], frequencies[frequencies.length - 1], PLOT.left, PLOT.right);
    const zRange = DecadesOf(points.map((point) => point.impedance));
    const iRange = DecadesOf(points.map((point) => point.totalCurrent));
    const z = LogScale(zRange[0], zRange[1], PLOT.bottom, PLOT.top);
    const current = LogScale(iRange[0], iRange[1], PLOT.bottom, PLOT.top);
    this.scales = {x, z, current};

    const grid = Svg("g", {stroke: COLOURS.grid, "stroke-width": 1}, svg);
    const labels = Svg("g", {fill: COLOURS.ink, "font-size": 12}, svg);
    let labelled = -Infinity;
    for (let f = 10 ** Math.ceil(Math.log10(frequencies[0]) - 1e-9);
         f <= frequencies[frequencies.length - 1] * (1 + 1e-9); f *= 10) {
      const at = x.at(f);
      Svg("line", {x1: at, x2: at, y1: PLOT.top, y2: PLOT.bottom}, grid);
      // Labels at least one label's width apart: every other decade on a phone.
      if (at - labelled < 60) continue;
      labelled = at;
      SvgText(labels, at, PLOT.bottom + 16, Shown(f, "Hz", 3), {"text-anchor": "middle"});
    }
    for (let v = zRange[0]; v <= zRange[1] * (1 + 1e-9); v *= 10) {
      const at = z.at(v);
      Svg("line", {x1: PLOT.left, x2: PLOT.right, y1: at, y2: at}, grid);
      SvgText(labels, PLOT.left - 6, at + 4, Shown(v, "Ω", 3),
              {"text-anchor": "end", fill: COLOURS.impedance});
    }
    for (let v = iRange[0]; v <= iRange[1] * (1 + 1e-9); v *= 10) {
      SvgText(labels, PLOT.right + 6, current.at(v) + 4, Shown(v, "A", 3),
              {fill: COLOURS.current});
    }
    Svg("rect", {x: PLOT.left, y: PLOT.top, width: PLOT.right - PLOT.left,
                 height: PLOT.bottom - PLOT.top, fill: "none", stroke: COLOURS.axis}, svg);
    SvgText(labels, PLOT.left, 14, "|Z|", {fill: COLOURS.impedance, "font-weight": 600});
    SvgText(labels, PLOT.right, 14, "I", {fill: COLOURS.current, "font-weight": 600,
                                         "text-anchor": "end"});
    SvgText(labels, (PLOT.left + PLOT.right) / 2, PLOT.height - 8, "frequency",
            {"text-anchor": "middle"});

    const lo = frequencies[0];
    const hi = frequencies[frequencies.length - 1];
    for (const [name, f] of markers) {
      if (!(f >= lo && f <= hi)) continue;
      const at = x.at(f);
      Svg("line", {x1: at, x2: at, y1: PLOT.top, y2: PLOT.bottom, stroke: COLOURS.marker,
                   "stroke-dasharray": "3 3"}, svg);
      SvgText(labels, at + 3, PLOT.top + 12 + 13 * markers.findIndex((m) => m[0] === name), name);
    }
    Svg("path", {d: CurvePath(points, x, z, "impedance"), fill: "none",
                 stroke: COLOURS.impedance, "stroke-width": 2.2, class: "impedance"}, svg);
    Svg("path", {d: CurvePath(points, x, current, "totalCurrent"), fill: "none",
                 stroke: COLOURS.current, "stroke-width": 2.2, "stroke-dasharray": "7 4",
                 class: "current"}, svg);
    this.cursor = Svg("line", {y1: PLOT.top, y2: PLOT.bottom, stroke: COLOURS.ink,
                               visibility: "hidden"}, svg);
    if (this.index >= 0) this.Select(Math.min(this.index, points.length - 1));
  }

  Select(index) {
    this.index = index;
    const point = this.points[index];
    if (!point || !this.scales) return;
    const at = this.scales.x.at(point.frequency);
    this.cursor.setAttribute("x1", at);
    this.cursor.setAttribute("x2", at);
    this.cursor.setAttribute("visibility", "visible");
    const value = (v, unit) => (v === null || v === undefined ? "no value" : Shown(v, unit, this.digits));
    this.reading.textContent = `At ${Shown(point.frequency, "Hz", this.digits)}: ` +
        `|Z| ${value(point.impedance, "Ω")}, I ${value(point.totalCurrent, "A")}`;
  }

  Point(event) {
    if (!this.scales || this.points.length === 0) return;
    const PLOT = this.plot;
    const box = this.svg.getBoundingClientRect();
    const place = ((event.clientX - box.left) / box.width) * PLOT.width;
    const f = this.scales.x.back(Math.min(Math.max(place, PLOT.left), PLOT.right));
    let best = 0;
    this.points.forEach((point, k) => {
      if (Math.abs(Math.log(point.frequency / f)) <
          Math.abs(Math.log(this.points[best].frequency / f))) best = k;
    });
    this.Select(best);
  }

  Key(event) {
    if (this.points.length === 0) return;
    const step = event.shiftKey ? 10 : 1;
    const moves = {ArrowLeft: -step, ArrowRight: step, ArrowDown: -step, ArrowUp: step};
    let index = this.index < 0 ? Math.floor(this.points.length / 2) : this.index;
    if (event.key in moves) index += moves[event.key];
    else if (event.key === "Home") index = 0;
    else if (event.key === "End") index = this.points.length - 1;
    else return;
    event.preventDefault();
    this.Select(Math.min(Math.max(index, 0), this.points.length - 1));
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
    this.chart = new Chart($("chart"), $("chart-reading"));
    this.timings = [];
    this.solved = null;
    this.ReadAddress();
    this.form.addEventListener("input", (event) => this.Changed(event));
    this.form.addEventListener("submit", (event) => event.preventDefault());
    $("digits").addEventListener("change", (event) => this.Changed(event));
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
    if (query.has("digits")) {
      const digits = [...$("digits").options].find((option) => option.value === query.get("digits"));
      if (digits) digits.selected = true;
    }
  }

  WriteAddress(kind, letters) {
    const query = new URLSearchParams({kind});
    for (const letter of letters) query.set(letter, this.Field(letter).value);
    if ($("digits").value !== DEFAULTS.digits) query.set("digits", $("digits").value);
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
      this.chart.Draw([], [], digits);
      return;
    }
    const {found, words: extra} = QuantitiesOf(this.solved.report, this.table);
    this.results.Show(found, extra, digits);
    this.DrawChart(kind, letters, texts, found, digits);
  }

  DrawChart(kind, letters, texts, found, digits) {
    const value = (key) => {
      const item = found.get(key);
      return item && item.fault === null && Number.isFinite(item.value) ? item.value : null;
    };
    const frequency = Number(this.solved.report.inputs?.F?.value ?? NaN);
    const centre = value("resonantFrequency") ?? frequency;
    if (!(centre > 0)) {
      this.chart.Draw([], [], digits);
      return;
    }
    const low = Math.min(centre, frequency || centre) / 10 ** SWEEP_DECADES;
    const high = Math.max(centre, frequency || centre) * 10 ** SWEEP_DECADES;
    const sweep = ["sweep", kind,
                   ...letters.filter((l) => l !== "F").map((l) => `${l}=${texts[l].trim()}`),
                   "--from", String(low), "--to", String(high), "--points", String(SWEEP_POINTS),
                   "--json"];
    const answer = RunCommand(this.engine, sweep);
    if (answer.status !== 0 && answer.status !== 1) {
      this.chart.Draw([], [], digits);
      return;
    }
    const points = JSON.parse(answer.out).points ?? [];
    const markers = [["f0", value("resonantFrequency")], ["f1", value("lowerHalfPowerFrequency")],
                     ["f2", value("upperHalfPowerFrequency")], ["F", frequency]]
                        .filter(([, f]) => f !== null && Number.isFinite(f));
    this.chart.Draw(points, markers, digits);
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

window.workbench = StartWorkbenchEngine().then((engine) => {
  const bench = new Workbench(engine);
  performance.mark("workbench-interactive");
  return bench;
});
