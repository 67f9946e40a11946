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
    TextField,
    Table,
  } = workbenchBase;
  const {RunCommand, MINUS, Shown, StudyRefusalText} = workbenchCalls;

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
    resistance: ["resistance", "R", "Ω"],
    inductance: ["inductance", "L", "H"],
    capacitance: ["capacitance", "C", "F"],
    voltage: ["voltage", "V", "V"],
    frequency: ["frequency", "F", "Hz"],
    cornerFrequency: ["corner frequency", "FC", "Hz"],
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
    // The circuit above cannot be solved: no study of it is shown, and no
    // refusal of an earlier one stays.
    Suspend() {
      this.suspended = true;
      for (const id of ["design-refusal", "tolerance-refusal"]) $(id).textContent = "";
      $("design-results").replaceChildren();
      $("tolerance-results").replaceChildren();
      this.tolerated = false;
    }

    Follow(kind) {
      this.suspended = false;
      if (kind !== this.kind) {
        this.kind = kind;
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
      for (const name of TargetsOf(kind)) {
        const text = $(`target-${name}`).value.trim();
        if (text) words.push(`${name}=${text}`);
      }
      for (const letter of PartsOf(kind)) {
        if ($(`known-${letter}`).checked) words.push(`${letter}=${texts[letter].trim()}`);
      }
      if ($("design-series").value) words.push("--series", $("design-series").value);
      const answer = RunCommand([...words, "--json"]);
      const results = $("design-results");
      if (answer.status === 2 || answer.status > 3 || !answer.out) {
        $("design-refusal").textContent = StudyRefusalText(answer);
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
      if (this.suspended || !this.kind) {
        $("tolerance-refusal").textContent = "The circuit above has no results to vary yet.";
        return;
      }
      const kind = this.kind;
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
      if (
        this.bench.form.ownerDocument.querySelector("input[name=law]:checked").value === "normal"
      ) {
        words.push("--normal");
      }
      this.tolerated = true;
      const answer = RunCommand([...words, "--json"]);
      const results = $("tolerance-results");
      if (answer.status === 2 || answer.status > 3 || !answer.out) {
        $("tolerance-refusal").textContent = StudyRefusalText(answer);
        results.replaceChildren();
        return;
      }
      $("tolerance-refusal").textContent = "";
      const report = JSON.parse(answer.out);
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
      const blocks = [
        Element("p", {}, `${report.runs} runs, ${report.law} law, seed ${report.seed}.`),
        wide,
      ];
      const plot = RunCommand([...words, "--plot", $("tolerance-plot").value, "--svg", "-"]);
      if (plot.status === 0 || plot.status === 1) {
        const title = plot.out.match(/<title>([^<]*)<\/title>/)?.[1] ?? "histogram";
        const picture = Element("img", {
          class: "histogram",
          id: "tolerance-histogram",
          alt: `Histogram: ${title.replace(/&amp;/g, "&")}`,
        });
        picture.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(plot.out)}`;
        blocks.push(picture);
      }
      results.replaceChildren(...blocks);
    }
  }

  return {Studies};
})();
