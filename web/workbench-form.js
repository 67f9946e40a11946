// The workbench's form and results: reads the circuit from the form and
// the address, asks the engine, and shows the answer in the results table,
// the field's refusals, the schematic, the chart and the studies; keeps the
// address in step with the form so that a link gives the same circuit.
"use strict";
/* global workbenchBase, workbenchCalls, workbenchSchematic, workbenchChart, workbenchStudies,
   workbenchTime, workbenchPhasor, workbenchSteps */
/* exported workbenchForm */

const workbenchForm = (() => {
  const SWEEP_DECADES = 2; // each side of the centre frequency
  // Typing that pauses this long is over: the results are read out.
  const SPOKEN_PAUSE_MS = 900;
  const {
    FIELD_LETTERS,
    REAL_PART_LETTERS,
    RealPartsOf,
    RealPartWords,
    DEFAULTS,
    $,
    KindOf,
    LettersOf,
    PartsOf,
    KindTitle,
    SolveWords,
    Capitalised,
    Element,
    TextField,
  } = workbenchBase;
  const {
    RunCommand,
    QuantityTable,
    FieldRefusals,
    FieldRefusalText,
    ValueRefusal,
    Shown,
    QuantitiesOf,
    RefusalText,
  } = workbenchCalls;
  const {DrawSchematic} = workbenchSchematic;
  const {Chart} = workbenchChart;
  const {TimeChart} = workbenchTime;
  const {PhasorDiagram} = workbenchPhasor;
  const {Studies} = workbenchStudies;
  const {WorkedSolution} = workbenchSteps;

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
      this.body.closest("table").hidden = false;
      const wanted = this.table.filter((info) => found.has(info.key));
      const keys = wanted.map((info) => info.key).join();
      if (keys !== this.keys) {
        this.keys = keys;
        this.rows.clear();
        this.body.replaceChildren(
          ...wanted.map((info) => {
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
          }),
        );
      }
      for (const info of wanted) {
        const item = found.get(info.key);
        const {row, value} = this.rows.get(info.key);
        const text = RowText(info, item, words, digits);
        if (value.textContent !== text) value.textContent = text;
        // The value as the engine wrote it: the shortest text, −0 kept.
        row.dataset.value =
          item.value === null ? "" : Object.is(item.value, -0) ? "-0" : String(item.value);
        row.classList.toggle("fault", item.fault !== null);
      }
    }

    // No results: the table goes too, so that no header stands alone.
    Clear() {
      this.keys = "";
      this.rows.clear();
      this.body.replaceChildren();
      this.body.closest("table").hidden = true;
    }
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

  // The real parts' fields, empty (an ideal part) until a value is typed.
  function RealPartFields() {
    const labels = {DCR: "Coil resistance DCR", ESR: "Capacitor ESR", RS: "Source resistance RS"};
    for (const letter of REAL_PART_LETTERS) {
      const field = TextField(`field-${letter}`, labels[letter], "");
      field.dataset.letter = letter;
      const input = field.querySelector("input");
      input.name = letter;
      input.placeholder = "0";
      input.setAttribute("aria-describedby", `why-${letter}`);
      field.append(Element("p", {id: `why-${letter}`, class: "why"}));
      $("real-fields").append(field);
    }
  }

  class Workbench {
    constructor() {
      this.form = $("circuit");
      RealPartFields();
      this.table = QuantityTable();
      this.results = new ResultsTable($("result-rows"), this.table);
      this.chart = new Chart($("chart"), $("chart-reading"));
      this.timeChart = new TimeChart($("time-chart"), $("time-figures"), $("time-drive"));
      this.phasors = new PhasorDiagram(
        $("phasor-diagram"),
        $("phasor-words"),
        $("phasor-download"),
      );
      this.steps = new WorkedSolution($("worked-steps"), $("worked-note"));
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
      for (const letter of [...FIELD_LETTERS, ...REAL_PART_LETTERS]) {
        if (query.has(letter)) this.Field(letter).value = query.get(letter);
      }
      // A link that gives a real part shows the fields it fills.
      if (REAL_PART_LETTERS.some((letter) => query.has(letter))) $("real-parts").open = true;
      this.chartChoice = query.get("chart");
      if (query.has("digits")) {
        const digits = [...$("digits").options].find(
          (option) => option.value === query.get("digits"),
        );
        if (digits) digits.selected = true;
      }
    }

    WriteAddress(kind, letters) {
      const query = new URLSearchParams({kind});
      for (const letter of letters) query.set(letter, this.Field(letter).value);
      for (const letter of RealPartsOf(kind)) {
        if (this.Field(letter).value.trim()) query.set(letter, this.Field(letter).value);
      }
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
      return Object.fromEntries(
        [...FIELD_LETTERS, ...REAL_PART_LETTERS].map((letter) => [
          letter,
          this.Field(letter).value,
        ]),
      );
    }

    // Reads the form, asks the engine, and shows what it answered.
    Update() {
      const kind = KindOf(this.form);
      const letters = LettersOf(kind);
      const texts = this.Texts();
      const digits = Number($("digits").value);
      const realParts = RealPartsOf(kind);
      for (const letter of FIELD_LETTERS) {
        this.Field(letter).closest(".field").hidden = !letters.includes(letter);
      }
      for (const letter of REAL_PART_LETTERS) {
        this.Field(letter).closest(".field").hidden = !realParts.includes(letter);
      }
      $("schematic-name").textContent = KindTitle(kind);
      DrawSchematic($("schematic"), kind, texts);
      this.ChartChoices(kind);
      this.WriteAddress(kind, letters);

      // Each field's refusal, from the engine's (field, reason) pairs: a
      // field's sentence goes as soon as the field is mended.
      const reasons = {};
      const {words} = SolveWords(kind, texts);
      for (const refused of FieldRefusals(kind, texts, letters)) {
        reasons[refused.field] ??= FieldRefusalText(refused);
      }
      for (const letter of realParts) {
        if (texts[letter].trim() === "") continue; // optional: empty is an ideal part
        const refusal = ValueRefusal(letter, texts[letter].trim());
        if (refusal) reasons[letter] = Capitalised(refusal) + ".";
      }
      let refusal = "";
      this.solved = null;
      if (Object.keys(reasons).length === 0) {
        // The phasors come in the same report, for the phasor diagram.
        const answer = RunCommand([...words, "--json", "--phasors"]);
        if (answer.status === 0 || answer.status === 1) {
          this.solved = {kind, words, report: JSON.parse(answer.out)};
        } else {
          // A real part's refusal belongs to its own field.
          const line = answer.err.split("\n")[0] ?? "";
          const real = line.match(/\b(DCR|ESR|RS)=/);
          if (real && realParts.includes(real[1])) reasons[real[1]] = RefusalText(line);
          else refusal = RefusalText(line);
        }
      }
      this.firstReason =
        refusal || [...letters, ...realParts].map((letter) => reasons[letter]).find(Boolean) || "";
      for (const letter of [...FIELD_LETTERS, ...REAL_PART_LETTERS]) {
        const field = this.Field(letter);
        const shown = letters.includes(letter) || realParts.includes(letter);
        const reason = shown ? (reasons[letter] ?? "") : "";
        if ($(`why-${letter}`).textContent !== reason) $(`why-${letter}`).textContent = reason;
        if (reason) field.setAttribute("aria-invalid", "true");
        else field.removeAttribute("aria-invalid");
      }
      $("refusal").textContent = refusal;

      if (!this.solved) {
        this.results.Clear();
        this.steps.Follow(null);
        this.chart.Draw(null, "impedance", 1, 10, digits);
        this.timeChart.Draw(null);
        this.phasors.Draw(null);
        this.studies.Suspend();
        this.Summarise(null, digits);
        return;
      }
      const {found, words: extra} = QuantitiesOf(this.solved.report, this.table);
      this.results.Show(found, extra, digits);
      this.steps.Follow(words, digits);
      this.Summarise(found, digits);
      this.studies.Follow(kind);
      this.DrawChart(kind, letters, texts, found, digits);
      this.timeChart.Draw(kind, letters, texts, digits);
      this.phasors.Draw(kind, this.solved.report, digits);
    }

    // The compact line of the main results (shown on a phone, where the
    // table is out of sight while typing) and, once typing pauses, one
    // sentence with their names for a screen reader.
    Summarise(found, digits) {
      const wanted = [
        ["impedance", "Z", "Impedance"],
        ["totalCurrent", "I", "current"],
        ["phaseAngle", "φ", "phase angle"],
        ["resonantFrequency", "f0", "resonant frequency"],
      ];
      let line = "";
      let sentence = "";
      if (found) {
        const shown = wanted
          .map(([key, symbol, name]) => {
            const item = found.get(key);
            const info = this.table.find((each) => each.key === key);
            if (!item || !info || item.fault !== null || item.value === null) return null;
            return {symbol, name, text: Shown(item.value, info.unit, digits)};
          })
          .filter(Boolean);
        line = shown.map(({symbol, text}) => `${symbol} = ${text}`).join(" · ");
        sentence = shown.map(({name, text}) => `${name} ${text}`).join(", ") + ".";
      } else {
        line = this.firstReason ? `No results: ${this.firstReason}` : "No results.";
        sentence = line;
      }
      if ($("summary").textContent !== line) $("summary").textContent = line;
      clearTimeout(this.spokenTimer);
      this.spokenTimer = setTimeout(() => {
        if ($("results-spoken").textContent !== sentence)
          $("results-spoken").textContent = sentence;
      }, SPOKEN_PAUSE_MS);
    }

    // The chart's choices for the kind: |Z| and I, and the transfer ratio
    // of each part's drop (series) or branch current (parallel).
    ChartChoices(kind) {
      const select = $("chart-kind");
      const parts = PartsOf(kind);
      const prefix = kind.startsWith("series") ? "V" : "I";
      const wanted = ["impedance", ...parts.map((letter) => prefix + letter)];
      const now = [...select.options].map((option) => option.value);
      if (now.join() === wanted.join()) return;
      const chosen = this.chartChoice ?? select.value;
      this.chartChoice = null;
      select.replaceChildren(
        ...wanted.map((value) => {
          const option = document.createElement("option");
          option.value = value;
          option.textContent =
            value === "impedance"
              ? "|Z| and I"
              : `Bode plot of ${value}/${prefix === "V" ? "V" : "I"}`;
          return option;
        }),
      );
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
        this.chart.Draw(null, "impedance", 1, 10, digits);
        return;
      }
      const low = Math.min(centre, frequency || centre) / 10 ** SWEEP_DECADES;
      const high = Math.max(centre, frequency || centre) * 10 ** SWEEP_DECADES;
      const circuit = [
        `kind=${kind}`,
        ...letters.map((l) => `${l}=${texts[l].trim()}`),
        ...RealPartWords(kind, texts),
      ];
      this.chart.Draw(circuit, $("chart-kind").value, low, high, digits);
    }

    Copy(text, done) {
      WriteClipboard(text).then(
        () => ($("copied").textContent = done),
        (error) => ($("copied").textContent = `Not copied: ${error.message}`),
      );
    }

    CopyCsv() {
      if (!this.solved) {
        $("copied").textContent = "Nothing to copy: the circuit has no results";
        return;
      }
      const answer = RunCommand([...this.solved.words, "--csv"]);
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

  return {Workbench};
})();
