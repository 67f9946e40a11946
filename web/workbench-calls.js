// The workbench's calls into its engine, the command line compiled to
// WebAssembly (workbench-engine.js): running a command on words, the
// engine's number writer, the quantities' table, a value's refusal, and the
// chart's samples. No other part of the page calls the engine directly.
"use strict";
/* exported workbenchCalls */

const workbenchCalls = (() => {
  // The engine, once it has started.
  let engine = null;

  function Attach(started) {
    engine = started;
  }

  // Runs the command line on `words` and gives back what it printed.
  function RunCommand(words) {
    const lines = words.map((word) => word.replace(/[\r\n]/g, " ")).join("\n");
    const status = engine.ccall("workbench_run", "number", ["string"], [lines]);
    return {
      status,
      out: engine.UTF8ToString(engine._workbench_out()),
      err: engine.UTF8ToString(engine._workbench_err()),
    };
  }

  // The quantities the command line reports, in its order:
  // [{key, name, symbol, unit}].
  function QuantityTable() {
    return JSON.parse(engine.UTF8ToString(engine._workbench_quantities()));
  }

  // Why the command line would refuse `text` as the value of `letter`
  // ("" when it would take it).
  function ValueRefusal(letter, text) {
    return engine.UTF8ToString(
      engine.ccall("workbench_value_refusal", "number", ["string", "string"], [letter, text]),
    );
  }

  // What is wrong with each field of the circuit, as the engine judges it:
  // [{field, reason, detail}] (see workbench_field_refusals); [] when the
  // circuit can be solved.
  function FieldRefusals(kind, texts, letters) {
    const lines = letters.map((letter) => `${letter}=${texts[letter].replace(/[\r\n]/g, " ")}`);
    return JSON.parse(
      engine.ccall(
        "workbench_field_refusals",
        "string",
        ["string", "string"],
        [kind, lines.join("\n")],
      ),
    );
  }

  // A study's fields judged alone before it runs: [{field, reason,
  // detail, choices, lowest, highest}] (src/web/workbench_study.h); [] when
  // it can run. `lines` are NAME=VALUE.
  function DesignRefusals(kind, lines) {
    return JSON.parse(
      engine.ccall(
        "workbench_design_refusals",
        "string",
        ["string", "string"],
        [kind, lines.map((line) => line.replace(/[\r\n]/g, " ")).join("\n")],
      ),
    );
  }

  function ToleranceRefusals(kind, lines, normal) {
    return JSON.parse(
      engine.ccall(
        "workbench_tolerance_refusals",
        "string",
        ["string", "string", "number"],
        [kind, lines.map((line) => line.replace(/[\r\n]/g, " ")).join("\n"), normal ? 1 : 0],
      ),
    );
  }

  // The studies the engine has run so far, counted where they run:
  // {studies, histogramPasses}.
  function StudyWork() {
    return JSON.parse(engine.UTF8ToString(engine._workbench_study_work()));
  }

  // Runs a command that draws a chart for a page `columns` wide: its
  // model as JSON instead of a drawing (for `tolerance ... --plot QTY`, the
  // report and the histogram's model from one study).
  function RunForChart(words, columns) {
    const lines = words.map((word) => word.replace(/[\r\n]/g, " ")).join("\n");
    const status = engine.ccall(
      "workbench_chart_model",
      "number",
      ["string", "number"],
      [lines, columns],
    );
    return {
      status,
      out: engine.UTF8ToString(engine._workbench_out()),
      err: engine.UTF8ToString(engine._workbench_err()),
    };
  }

  // Runs `sweep ... --plot` or `step ... --plot` for a page that makes the
  // chart's elements itself: `drawing` is the chart laid out `width` pixels
  // wide (chart/chart_json.h, ChartLayoutJson; workbenchChart.DrawLayout
  // makes it), null when the command refused, with its line in `err`.
  function RunForLayout(words, width) {
    const lines = words.map((word) => word.replace(/[\r\n]/g, " ")).join("\n");
    const status = engine.ccall(
      "workbench_chart_layout",
      "number",
      ["string", "number"],
      [lines, width],
    );
    const out = engine.UTF8ToString(engine._workbench_out());
    return {
      status,
      drawing: out.startsWith("{") ? JSON.parse(out) : null,
      err: engine.UTF8ToString(engine._workbench_err()),
    };
  }

  // The engine's numbers at `pointer`, as a copy; null for none.
  function Numbers(pointer) {
    if (pointer === 0) return null;
    const count = engine._workbench_numbers_count();
    return Array.from(engine.HEAPF64.subarray(pointer / 8, pointer / 8 + count));
  }

  // The chart request laid out `width` pixels wide by the chart room
  // (chart/chart_json.h, SvgDrawingJson), or null when it cannot be drawn.
  function ChartDrawing(request, width) {
    const text = engine.ccall(
      "workbench_chart_drawing",
      "string",
      ["string", "number"],
      [request, width],
    );
    return text === "" ? null : JSON.parse(text);
  }

  // The chart request's curves' values at one frequency.
  function CurvesAt(request, frequency) {
    return Numbers(
      engine.ccall("workbench_curves_at", "number", ["string", "number"], [request, frequency]),
    );
  }

  // ---- Numbers for people ---------------------------------------------------

  // The minus sign as the command line writes it.
  const MINUS = "-";

  // `value` to `digits` significant digits with an SI prefix on `unit`, as
  // the command line's text report writes it ("1.500 kΩ", "-36.87°").
  function Shown(value, unit, digits) {
    return engine.ccall(
      "workbench_format",
      "string",
      ["number", "number", "string"],
      [value, digits, unit],
    );
  }

  // A plain number for an axis tick (a gain in dB, an angle): no exponent.
  function Precise(value, digits) {
    let text = value.toPrecision(digits);
    if (text.includes("e")) text = String(Number(text));
    return text.replace("-", MINUS);
  }

  // ---- Reading the engine's answers -----------------------------------------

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
        // The worked solution's steps name quantities too, by value, not as members.
        if (member && typeof member === "object" && name !== "inputs" && name !== "steps") {
          visit(member);
        }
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

  // The last run's refusal as the command line hands it out:
  // {command, field, reason}, or null when it ran.
  function RefusalData() {
    const text = engine.UTF8ToString(engine._workbench_refusal_data());
    return text === "" ? null : JSON.parse(text);
  }

  // The sentence for a refused run of a study: the reason the command line
  // gives as data, else its line on standard error, as the page's words.
  function StudyRefusalText(answer) {
    const data = RefusalData();
    return RefusalText(data?.reason || (answer.err.split("\n")[0] ?? ""));
  }

  // A refusal of the command line as a sentence of the page: without the
  // program's and the command's names in front and the pointer to the
  // command's help behind.
  function RefusalText(line) {
    const text = line
      .replace(/^keldrix: /, "")
      .replace(/^(solve|sweep|design|tolerance|convert): /, "")
      .replace(/ \(see keldrix(?: [a-z]+)? --help\)$/, "")
      .trim();
    return text === ""
      ? text
      : text[0].toUpperCase() + text.slice(1) + (/[.!?]$/.test(text) ? "" : ".");
  }

  // The page's sentence for a field's refusal from the engine.
  const FIELD_NAMES = {
    R: "The resistance",
    L: "The inductance",
    C: "The capacitance",
    V: "The voltage",
    F: "The frequency",
  };
  function FieldRefusalText({field, reason, detail}) {
    const name = FIELD_NAMES[field] ?? field;
    const atLeastZero = field === "R" || field === "V";
    switch (reason) {
      case "empty":
        return "Type a value.";
      case "syntax":
        return `${name} cannot be read: ${detail}.`;
      case "negative":
        return atLeastZero ? `${name} must be zero or more.` : `${name} must be more than zero.`;
      case "zero":
        return `${name} must be more than zero.`;
      case "not-finite":
        return `${name} is too large to work with.`;
      default:
        return `${name} cannot be used.`;
    }
  }

  return {
    Attach,
    RunCommand,
    QuantityTable,
    ValueRefusal,
    FieldRefusals,
    FieldRefusalText,
    RefusalData,
    StudyRefusalText,
    DesignRefusals,
    ToleranceRefusals,
    StudyWork,
    RunForChart,
    RunForLayout,
    ChartDrawing,
    CurvesAt,
    MINUS,
    Shown,
    Precise,
    QuantitiesOf,
    RefusalText,
  };
})();
