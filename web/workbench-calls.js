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

  // The engine's numbers at `pointer`, as a copy; null for none.
  function Numbers(pointer) {
    if (pointer === 0) return null;
    const count = engine._workbench_numbers_count();
    return Array.from(engine.HEAPF64.subarray(pointer / 8, pointer / 8 + count));
  }

  // The chart request's frequencies, then each curve's values at them.
  function ChartSamples(request) {
    return Numbers(engine.ccall("workbench_chart", "number", ["string"], [request]));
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

  // Which field a refusal line is about: the argument it names ("R=1x5"),
  // else the quantity it names ("the capacitance ...").
  function FieldOfRefusal(line, letters) {
    const named = line.match(/\b([RLCVF])=/);
    if (named && letters.includes(named[1])) return named[1];
    const words = {
      R: /resistance/i,
      L: /inductance/i,
      C: /capacitance/i,
      V: /voltage/i,
      F: /frequency/i,
    };
    return letters.find((letter) => words[letter].test(line)) ?? null;
  }

  function RefusalText(line) {
    return line
      .replace(/^keldrix: /, "")
      .replace(/ \(see keldrix --help\)$/, "")
      .trim();
  }

  return {
    Attach,
    RunCommand,
    QuantityTable,
    ValueRefusal,
    ChartSamples,
    CurvesAt,
    MINUS,
    Shown,
    Precise,
    QuantitiesOf,
    FieldOfRefusal,
    RefusalText,
  };
})();
