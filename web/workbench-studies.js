// The workbench's studies of the circuit, each on a tab of its own: a
// design (targets in, the missing parts out, with standard values) and a
// tolerance study (the spread of every quantity and a histogram).
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchStudies */

const workbenchStudies = (() => {
  const {
    FIELD_LETTERS,
    $,
    LettersOf,
    PartsOf,
    RealPartWords,
    Capitalised,
    Element,
    Svg,
    SvgText,
    TextField,
    Table,
  } = workbenchBase;
  const {
    RunCommand,
    RunForChart,
    RefusalData,
    RefusalText,
    DesignRefusals,
    ToleranceRefusals,
    MINUS,
    Shown,
    StudyRefusalText,
  } = workbenchCalls;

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
  // How long typing in a study's fields pauses before its outcome is read out.
  const SPOKEN_PAUSE_MS = 900;
  const TOLERANCE_DEFAULTS = {R: "5", C: "10"};
  // Names of the design's members that are not quantities of the table.
  const MEMBER_NAMES = {
    resistance: ["resistance", "R", "Ω"],
    inductance: ["inductance", "L", "H"],
    capacitance: ["capacitance", "C", "F"],
    voltage: ["voltage", "V", "V"],
    frequency: ["frequency", "F", "Hz"],
    cornerFrequency: ["corner frequency", "FC", "Hz"],
    coilResistance: ["coil's resistance", "DCR", "Ω"],
    capacitorResistance: ["capacitor's ESR", "ESR", "Ω"],
    sourceResistance: ["source's resistance", "RS", "Ω"],
  };
  const LETTER_OF_PART = {resistance: "R", inductance: "L", capacitance: "C"};

  // ---- Refusals in the page's words -----------------------------------------

  // The names of what a study is given, as its sentences say them.
  const STUDY_NAMES = {
    F0: "the resonant frequency F0",
    Q: "the quality factor Q",
    BW: "the bandwidth BW",
    FC: "the corner frequency FC",
    Z: "the impedance Z",
    PHASE: "the phase angle PHASE",
    F: "the frequency F",
    R: "the resistance R (kept)",
    L: "the inductance L (kept)",
    C: "the capacitance C (kept)",
    "--runs": "the number of runs",
    "--seed": "the seed",
  };

  // "F0 Q R" as "the resonant frequency F0, the quality factor Q and ...".
  function Together(set) {
    const names = set.split(" ").map((name) => STUDY_NAMES[name] ?? name);
    return names.length < 2
      ? names.join("")
      : `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]}`;
  }

  // Either of the sets of names, each with its members together; where
  // there are many, how many of which names, with the first set as an
  // example.
  const HOW_MANY = ["", "one", "two", "three", "four"];
  function EitherOf(sets, verb) {
    const each = sets.map(Together);
    if (each.length < 2) return each.join("");
    if (each.length <= 3) return `${each.slice(0, -1).join(", ")} or ${each.at(-1)}`;
    const names = [...new Set(sets.flatMap((set) => set.split(" ")))];
    const count = sets[0].split(" ").length;
    const among = names.map((name) => STUDY_NAMES[name] ?? name);
    return (
      `${HOW_MANY[count] ?? count} ${verb} ${among.slice(0, -1).join(", ")} or ${among.at(-1)} ` +
      `(such as ${each[0]})`
    );
  }

  // The page's sentence for a study's refused field (or, with no field, the
  // study's combination), from the engine's (field, reason) pair.
  function StudyRefusalSentence({field, reason, detail, choices, lowest, highest}, normal) {
    const tolerance = FIELD_LETTERS.includes(field) || ["DCR", "ESR", "RS"].includes(field);
    const named = STUDY_NAMES[field] ?? field;
    const name = tolerance ? `The tolerance of ${field}` : named && Capitalised(named);
    switch (reason) {
      case "syntax":
        return tolerance
          ? `${name} must be a number of percent, such as 5.`
          : `${name} cannot be read: ${detail}.`;
      case "not-finite":
        return `${name} is too large to work with.`;
      case "negative":
        return tolerance ? `${name} cannot be below zero.` : `${name} must be more than zero.`;
      case "zero":
        return `${name} must be more than zero.`;
      case "phase-range":
        return `${name} must lie between ${MINUS}90° and +90°.`;
      case "too-large":
        return normal
          ? `${name} must be at most ${detail}% for the normal law.`
          : `${name} must be below ${detail}%.`;
      case "whole":
        return highest > Number.MAX_SAFE_INTEGER
          ? `${name} must be a whole number, ${lowest} or more.`
          : `${name} must be a whole number from ${lowest} to ${highest}.`;
      case "add":
        return `These do not fix the parts yet: also give ${EitherOf(choices, "more of")}.`;
      case "leave-out":
        return `These ask for more than the parts can meet at once: leave out ${EitherOf(choices, "of")}.`;
      default:
        return `${name} cannot be used.`;
    }
  }

  // Marks each study field `ids[field]` with its sentence and clears the
  // others; the first sentence for no field in particular goes to `whole`.
  function MarkStudyFields(ids, refusals, normal, whole) {
    const said = {};
    let overall = "";
    for (const refusal of refusals) {
      const sentence = StudyRefusalSentence(refusal, normal);
      if (refusal.field && ids[refusal.field]) said[refusal.field] ??= sentence;
      else overall ||= sentence;
    }
    for (const [field, id] of Object.entries(ids)) {
      const input = $(id);
      const why = $(`why-${id}`);
      const sentence = said[field] ?? "";
      if (why.textContent !== sentence) why.textContent = sentence;
      if (sentence) input.setAttribute("aria-invalid", "true");
      else input.removeAttribute("aria-invalid");
    }
    $(whole).textContent = overall;
    return refusals.length === 0;
  }

  // Gives a field made by TextField (or the page) a place for its refusal.
  function WithWhy(id) {
    const input = $(id);
    input.setAttribute("aria-describedby", `why-${id}`);
    input.closest(".field").append(Element("p", {id: `why-${id}`, class: "why"}));
  }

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

  class Studies {
    constructor(bench) {
      this.bench = bench;
      this.kind = null;
      for (const name of Object.keys(TARGETS)) {
        $("design-targets").append(
          TextField(`target-${name}`, TARGETS[name].label, TARGET_DEFAULTS[name] ?? ""),
        );
      }
      for (const letter of ["R", "L", "C"]) {
        const label = Element("label", {id: `known-label-${letter}`});
        label.append(Element("input", {type: "checkbox", id: `known-${letter}`}), ` ${letter}`);
        $("design-known").append(label);
      }
      $("known-R").checked = true;
      for (const letter of FIELD_LETTERS) {
        $("tolerance-fields").append(
          TextField(
            `tol-${letter}`,
            `Tolerance of ${letter} (%)`,
            TOLERANCE_DEFAULTS[letter] ?? "",
          ),
        );
      }
      for (const name of Object.keys(TARGETS)) WithWhy(`target-${name}`);
      for (const letter of FIELD_LETTERS) WithWhy(`tol-${letter}`);
      WithWhy("tolerance-runs");
      WithWhy("tolerance-seed");
      // A mended field's sentence goes as it is typed; the study runs on Run.
      $("tolerance").addEventListener("input", () => this.JudgeTolerance());
      $("tolerance").addEventListener("change", () => this.JudgeTolerance());
      // The design follows its own fields at once; what it came to is read
      // out once they pause, and not as the circuit above is typed in.
      for (const event of ["input", "change"]) {
        $("design").addEventListener(event, () => {
          this.Design();
          this.Speak(() => this.designSaid);
        });
      }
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
    // The circuit above cannot be solved: no study of it is shown, and no
    // refusal of an earlier one stays.
    Suspend() {
      this.suspended = true;
      for (const id of ["design-refusal", "tolerance-refusal"]) $(id).textContent = "";
      for (const why of $("studies").querySelectorAll(".why")) why.textContent = "";
      for (const input of $("studies").querySelectorAll("[aria-invalid]")) {
        input.removeAttribute("aria-invalid");
      }
      $("design-results").replaceChildren();
      $("tolerance-results").replaceChildren();
      this.tolerated = false;
    }

    Follow(kind) {
      this.suspended = false;
      if (kind !== this.kind) {
        this.kind = kind;
        for (const why of $("studies").querySelectorAll(".why")) why.textContent = "";
        // A kind without a resistor is designed from one part already
        // chosen: the capacitor, unless one of its parts is ticked.
        const parts = LettersOf(kind).filter((letter) => letter !== "V" && letter !== "F");
        if (!parts.some((letter) => $(`known-${letter}`).checked) && !parts.includes("R")) {
          $(`known-${parts.includes("C") ? "C" : parts[0]}`).checked = true;
        }
        const targets = TargetsOf(kind);
        const letters = LettersOf(kind);
        for (const name of Object.keys(TARGETS)) {
          $(`target-${name}`).closest(".field").hidden = !targets.includes(name);
        }
        for (const letter of ["R", "L", "C"])
          $(`known-label-${letter}`).hidden = !letters.includes(letter);
        for (const letter of FIELD_LETTERS) {
          $(`tol-${letter}`).closest(".field").hidden = !letters.includes(letter);
        }
        const plot = $("tolerance-plot");
        const chosen = plot.value || "Z";
        plot.replaceChildren(
          ...this.bench.table
            .filter((info) => this.bench.results.rows.has(info.key) || info.symbol === chosen)
            .map((info) =>
              Element("option", {value: info.symbol}, `${Capitalised(info.name)} ${info.symbol}`),
            ),
        );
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

    // One sentence for a screen reader, once the typing that led to it
    // pauses: `said` gives it then, as things stand.
    Speak(said, pause = SPOKEN_PAUSE_MS) {
      clearTimeout(this.spokenTimer);
      this.spokenTimer = setTimeout(() => {
        const sentence = said() ?? "";
        if ($("studies-spoken").textContent !== sentence)
          $("studies-spoken").textContent = sentence;
      }, pause);
    }

    Named(key) {
      const info = this.bench.table.find((each) => each.key === key);
      if (info) return [info.name, info.symbol, info.unit];
      return MEMBER_NAMES[key] ?? [key, key, ""];
    }

    Design() {
      if (this.suspended || !this.kind) return;
      const kind = this.kind;
      const texts = this.bench.Texts();
      const words = ["design", kind];
      const targets = {};
      for (const name of TargetsOf(kind)) {
        const text = $(`target-${name}`).value.trim();
        targets[name] = `target-${name}`;
        if (text) words.push(`${name}=${text}`);
      }
      for (const letter of PartsOf(kind)) {
        if ($(`known-${letter}`).checked) words.push(`${letter}=${texts[letter].trim()}`);
      }
      // The real parts of the circuit's fields are known parts too.
      words.push(...RealPartWords(kind, texts));
      const results = $("design-results");
      // Each target judged alone, then what they fix together, in the
      // page's words; the design runs only when they can be tried.
      const refusals = DesignRefusals(kind, words.slice(2));
      if (!MarkStudyFields(targets, refusals, false, "design-refusal")) {
        const sentences = refusals.map((refusal) => StudyRefusalSentence(refusal, false));
        this.designSaid = `No design. ${sentences.join(" ")}`;
        results.replaceChildren();
        return;
      }
      if ($("design-series").value) words.push("--series", $("design-series").value);
      const answer = RunCommand([...words, "--json"]);
      if (answer.status === 2 || answer.status > 3 || !answer.out) {
        // The targets can be read and fix the parts, yet no part can meet
        // them (a parallel R that would be infinite, say).
        const data = RefusalData();
        $("design-refusal").textContent = data?.reason
          ? `No parts meet these targets: ${RefusalText(data.reason).replace(/^./, (c) => c.toLowerCase())}`
          : StudyRefusalText(answer);
        this.designSaid = $("design-refusal").textContent;
        results.replaceChildren();
        return;
      }
      $("design-refusal").textContent = "";
      const report = JSON.parse(answer.out);
      const digits = Number($("digits").value);
      const designed = new Set(report.designed ?? []);
      const partRows = (parts) =>
        Object.entries(parts).map(([key, value]) => {
          const [name, symbol, unit] = this.Named(key);
          return [
            `${Capitalised(name)} ${symbol}`,
            Shown(value, unit, digits),
            designed.has(key) ? "designed" : "given",
          ];
        });
      const blocks = [
        Element("h3", {}, "Parts"),
        Table(["Part", "Value", "Found or given"], partRows(report.parts)),
      ];
      const use = Element("button", {type: "button", id: "design-use"}, "Use these parts");
      use.addEventListener("click", () => this.Use(report.parts));
      const actions = Element("div", {class: "actions"});
      actions.append(use);
      if (report.standard) {
        const standard = report.standard;
        blocks.push(
          Element("h3", {}, `${standard.series} values`),
          Table(["Part", "Value", "Found or given"], partRows(standard.parts)),
        );
        const achieved = Object.entries(standard.achieved ?? {}).map(([key, figure]) => {
          const [name, symbol, unit] = this.Named(key);
          return [
            `${Capitalised(name)} ${symbol}`,
            Shown(figure.achieved, unit, digits),
            `wanted ${Shown(figure.wanted, unit, digits)}: ` +
              `${figure.errorPercent >= 0 ? "+" : MINUS}${Math.abs(figure.errorPercent).toFixed(2)}%`,
          ];
        });
        blocks.push(Table(["Target", "Reached", "Error"], achieved));
        const useStandard = Element(
          "button",
          {type: "button", id: "design-use-standard"},
          `Use the ${standard.series} parts`,
        );
        useStandard.addEventListener("click", () => this.Use(standard.parts));
        actions.append(useStandard);
      }
      blocks.push(actions);
      results.replaceChildren(...blocks);
      const found = Object.entries(report.parts)
        .filter(([key]) => designed.has(key))
        .map(([key, value]) => {
          const [name, symbol, unit] = this.Named(key);
          return `${name} ${symbol} ${Shown(value, unit, digits)}`;
        });
      this.designSaid = `Designed: ${found.join(", ")}.`;
    }

    // Puts parts into the circuit's fields, as the shortest text of each value.
    Use(parts) {
      for (const [key, value] of Object.entries(parts)) {
        const letter = LETTER_OF_PART[key];
        if (letter) this.bench.Field(letter).value = String(value);
      }
      this.bench.Update();
    }

    Normal() {
      return (
        this.bench.form.ownerDocument.querySelector("input[name=law]:checked").value === "normal"
      );
    }

    // The tolerance study's own fields, each judged alone in the page's
    // words; true when the study can run.
    JudgeTolerance() {
      if (this.suspended || !this.kind) return false;
      const ids = {"--runs": "tolerance-runs", "--seed": "tolerance-seed"};
      const lines = [];
      for (const letter of LettersOf(this.kind)) {
        ids[letter] = `tol-${letter}`;
        lines.push(`${letter}=${$(`tol-${letter}`).value}`);
      }
      lines.push(`--runs=${$("tolerance-runs").value.trim()}`);
      lines.push(`--seed=${$("tolerance-seed").value.trim()}`);
      const normal = this.Normal();
      const refusals = ToleranceRefusals(this.kind, lines, normal);
      return MarkStudyFields(ids, refusals, normal, "tolerance-refusal");
    }

    // Runs the study once: its table and its histogram, drawn for the
    // width the results are shown at, come from that one run.
    Tolerance() {
      if (this.suspended || !this.kind) {
        $("tolerance-refusal").textContent = "The circuit above has no results to vary yet.";
        this.Speak(() => $("tolerance-refusal").textContent, 0);
        return;
      }
      const kind = this.kind;
      const results = $("tolerance-results");
      this.tolerated = true;
      if (!this.JudgeTolerance()) {
        results.replaceChildren();
        const said = [...$("tolerance").querySelectorAll(".why")].map((why) => why.textContent);
        this.Speak(() => `No study. ${said.filter(Boolean).join(" ")}`, 0);
        return;
      }
      const texts = this.bench.Texts();
      const letters = LettersOf(kind);
      const words = [
        "tolerance",
        kind,
        ...letters.map((l) => `${l}=${texts[l].trim()}`),
        ...RealPartWords(kind, texts),
      ];
      for (const letter of letters) {
        const text = $(`tol-${letter}`).value.trim();
        if (text) words.push("--tol", `${letter}=${text}`);
      }
      words.push(
        "--runs",
        $("tolerance-runs").value.trim(),
        "--seed",
        $("tolerance-seed").value.trim(),
        "--threads",
        "1",
      );
      if (this.Normal()) words.push("--normal");
      words.push("--plot", $("tolerance-plot").value);
      const frame = HistogramFrame(results.clientWidth || $("studies").clientWidth);
      const answer = RunForChart(words, frame.right - frame.left);
      if (answer.status === 2 || answer.status > 3 || !answer.out) {
        $("tolerance-refusal").textContent = StudyRefusalText(answer);
        this.Speak(() => $("tolerance-refusal").textContent, 0);
        results.replaceChildren();
        return;
      }
      $("tolerance-refusal").textContent = "";
      const {report, histogram} = JSON.parse(answer.out);
      this.report = report;
      const digits = Number($("digits").value);
      const columns = [
        "nominal",
        "min",
        "p1",
        "p5",
        "p50",
        "p95",
        "p99",
        "max",
        "worstLowest",
        "worstHighest",
      ];
      // An end of the worst case that no bound holds is null in the report,
      // with worstUnbounded naming which ("lowest", "highest" or "both").
      const unbounded = (figures, column) =>
        figures.worstUnbounded === "both" ||
        (column === "worstLowest" && figures.worstUnbounded === "lowest") ||
        (column === "worstHighest" && figures.worstUnbounded === "highest");
      const rows = this.bench.table
        .filter((info) => info.key in report.quantities)
        .map((info) => {
          const figures = report.quantities[info.key];
          return [
            `${Capitalised(info.name)} ${info.symbol}`,
            ...columns.map((column) =>
              unbounded(figures, column)
                ? "unbounded"
                : Number.isFinite(figures[column])
                  ? Shown(figures[column], info.unit, digits)
                  : "none",
            ),
          ];
        });
      const wide = Element("div", {
        class: "wide",
        tabindex: "0",
        role: "region",
        "aria-label": "Spread of every quantity",
      });
      wide.append(
        Table(
          [
            "Quantity",
            "Nominal",
            "Min",
            "1%",
            "5%",
            "50%",
            "95%",
            "99%",
            "Max",
            "Worst case, lowest",
            "Worst case, highest",
          ],
          rows,
        ),
      );
      results.replaceChildren(
        Element("p", {}, `${report.runs} runs, ${report.law} law, seed ${report.seed}.`),
        wide,
        ...DrawHistogram(histogram, frame),
      );
      // What the run came to in one sentence: the drawn quantity's spread.
      const drawn = this.bench.table.find((info) => info.symbol === $("tolerance-plot").value);
      const figures = drawn && report.quantities[drawn.key];
      const spread =
        figures && Number.isFinite(figures.min) && Number.isFinite(figures.max)
          ? `: ${drawn.name} ${drawn.symbol} from ${Shown(figures.min, drawn.unit, digits)} ` +
            `to ${Shown(figures.max, drawn.unit, digits)}`
          : "";
      this.Speak(
        () =>
          `Tolerance study of ${report.runs} runs done${spread}. Its table and histogram follow.`,
        0,
      );
    }
  }

  // ---- The histogram ----------------------------------------------------------------

  // The page's text size in pixels, which the histogram's labels keep.
  function TextSize() {
    return parseFloat(getComputedStyle(document.body).fontSize) || 16;
  }

  // The histogram's frame for a box `width` pixels wide, in pixels it is
  // shown at one to one: room on the left for the counts, below for the
  // values and the caption, above for the marks' names.
  function HistogramFrame(width) {
    const size = TextSize();
    const shown = Math.max(200, Math.min(960, Math.floor(width)));
    const height = Math.round(Math.min(340, Math.max(220, shown * 0.6)));
    const left = Math.round(size * 3.6);
    return {
      width: shown,
      height,
      left,
      right: shown - 12,
      top: size * 3.6,
      bottom: height - size * 3,
    };
  }

  // An estimate of a label's width at the page's text size, for thinning
  // labels so that none touches the next.
  const LabelWidth = (text) => text.length * TextSize() * 0.6;

  // The figure of the engine's histogram model (src/chart/chart_json.h):
  // a bar a bin across the plot, the counts' and the values' ticks as the
  // command line labels them, and the percentiles and the nominal value
  // marked; below it, the marks' values in words.
  function DrawHistogram(model, frame) {
    const {width, height, left, right, top, bottom} = frame;
    const size = TextSize();
    const svg = Svg("svg", {
      class: "histogram",
      id: "tolerance-histogram",
      width,
      height,
      viewBox: `0 0 ${width} ${height}`,
      role: "img",
      "aria-label": `Histogram: ${model.title}`,
      "data-plot-width": String(right - left),
    });
    const swept = model.swept;
    const counts = model.panels[0].left;
    const x = (value) =>
      left + ((value - swept.low) / (swept.high - swept.low || 1)) * (right - left);
    const y = (value) =>
      bottom - ((value - counts.low) / (counts.high - counts.low || 1)) * (bottom - top);
    for (const tick of counts.ticks) {
      const at = y(tick.value);
      Svg("line", {x1: left, x2: right, y1: at, y2: at, class: "grid"}, svg);
      SvgText(svg, left - 6, at + size * 0.35, tick.label, {"text-anchor": "end"});
    }
    // One bar a bin, the model's columns being its bins from low to high.
    const bins = model.curves[0]?.columns ?? [];
    const step = (swept.high - swept.low) / Math.max(1, bins.length);
    bins.forEach((bin, k) => {
      const count = bin ? bin[1] : 0;
      const from = x(swept.low + k * step);
      const to = x(swept.low + (k + 1) * step);
      const at = y(Math.max(count, counts.low));
      Svg(
        "rect",
        {
          class: "bin",
          x: from.toFixed(2),
          width: Math.max(0, to - from - 0.5).toFixed(2),
          y: at.toFixed(2),
          height: Math.max(0, bottom - at).toFixed(2),
        },
        svg,
      );
    });
    Svg("line", {x1: left, x2: right, y1: bottom, y2: bottom, class: "axis"}, svg);
    // The values' labels, every k-th where all of them would crowd.
    const ticks = swept.ticks.filter((tick) => tick.major !== false);
    const room = (right - left) / Math.max(1, ticks.length - 1);
    const widest = Math.max(0, ...ticks.map((tick) => LabelWidth(tick.label)));
    const every = Math.max(1, Math.ceil((widest + size) / Math.max(1, room)));
    ticks.forEach((tick, k) => {
      const at = x(tick.value);
      Svg("line", {x1: at, x2: at, y1: bottom, y2: bottom + 4, class: "axis"}, svg);
      if (k % every !== 0) return;
      const half = LabelWidth(tick.label) / 2;
      const anchor = at - half < 0 ? "start" : at + half > width ? "end" : "middle";
      SvgText(
        svg,
        anchor === "start" ? 0 : anchor === "end" ? width : at,
        bottom + size * 1.2,
        tick.label,
        {"text-anchor": anchor},
      );
    });
    SvgText(svg, (left + right) / 2, height - size * 0.4, model.sweptCaption, {
      "text-anchor": "middle",
    });
    // The marks' names above the plot, a row lower where one would touch
    // the last name of its row.
    const rows = [];
    for (const marker of [...model.markers].sort((a, b) => a.at - b.at)) {
      const at = x(marker.at);
      if (at < left - 1 || at > right + 1) continue;
      Svg("line", {x1: at, x2: at, y1: top, y2: bottom, class: "mark"}, svg);
      const half = LabelWidth(marker.name) / 2 + size * 0.3;
      const centre = Math.min(Math.max(at, half), width - half);
      let row = rows.findIndex((end) => end <= centre - half);
      if (row < 0 || row > 2) row = Math.min(rows.length, 2);
      rows[row] = centre + half;
      SvgText(svg, centre, size * (1.1 + row * 1.15), marker.name, {"text-anchor": "middle"});
    }
    const marks = Element(
      "p",
      {class: "histogram-marks"},
      `${Capitalised(model.curves[0]?.name ?? "runs")} of ${model.title}. ` +
        model.markers.map((marker) => marker.text).join(" · "),
    );
    return [svg, marks];
  }

  return {Studies, HistogramFrame};
})();
