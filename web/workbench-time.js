// The workbench's chart over time: what the circuit does when its source
// is switched on (a DC step of V, or the sine of V at F), one quantity of
// the circuit's at a time. The chart room lays it out for the width it is
// shown at (`keldrix step --plot` for a page: the axes, ticks, curve, final
// value and the peak and settling times of `keldrix step --svg`), made by
// the frequency chart's DrawLayout; on it this file marks the figures: the
// peak with its overshoot, the 10-90% rise, the settling band, at the
// command's own numbers. A pointer, a tap or the arrow keys read the
// quantity's value at one time, as `keldrix step --at` gives it.
"use strict";
/* global workbenchBase, workbenchCalls, workbenchChart */
/* exported workbenchTime */

const workbenchTime = (() => {
  const {Svg, SvgText, RealPartWords} = workbenchBase;
  const {RunCommand, RunForChart, Shown} = workbenchCalls;
  const {DrawLayout, SweptScale} = workbenchChart;

  const COLOURS = {ink: "#1b1f24", mark: "#8a3b00", band: "#e6eef5", paper: "#ffffff"};

  // The words of `keldrix step` for the circuit: the step leaves F out;
  // `symbol` (a quantity of the circuit's, or null for the command's
  // choice) is the curve drawn and the one the figures are read from.
  function StepWords(kind, letters, texts, drive, symbol) {
    const given = letters.filter((letter) => drive === "sine" || letter !== "F");
    const words = [
      "step",
      kind,
      ...given.map((letter) => `${letter}=${texts[letter].trim()}`),
      ...RealPartWords(kind, texts),
    ];
    if (drive === "sine") words.push("--sine");
    if (symbol) words.push("--output", symbol, "--figures-of", symbol);
    return words;
  }

  // The band as a percentage, as the command writes it: "2%".
  function BandText(band, digits) {
    return `${Number((band * 100).toPrecision(digits))}%`;
  }

  // The figures as one line each, in the command's words and numbers.
  function FigureLines(figures, unit, digits) {
    const lines = [];
    const add = (name, value, valueUnit) => {
      if (value !== null && value !== undefined)
        lines.push(`${name} ${Shown(value, valueUnit, digits)}`);
    };
    add("time constant τ", figures.timeConstant, "s");
    add("natural frequency ωn", figures.naturalFrequency, "rad/s");
    if (figures.dampingRatio !== null) {
      lines.push(`damping ratio ζ ${Shown(figures.dampingRatio, "", digits)} (${figures.regime})`);
    }
    add("final value", figures.finalValue, unit);
    add("overshoot", figures.overshootPercent, "%");
    add("peak time", figures.peakTime, "s");
    // A rise and a settling where the step changes the quantity, as the
    // command's text has them.
    const changes =
      figures.band !== undefined &&
      figures.finalValue !== null &&
      figures.initialValue !== null &&
      figures.finalValue !== figures.initialValue;
    if (changes) {
      const time = (t) => (t === null ? "none" : Shown(t, "s", digits));
      lines.push(`rise time (10-90%) ${time(figures.riseTime)}`);
      const settling = figures.settlingTime === null ? "never" : time(figures.settlingTime);
      lines.push(`settling time (${BandText(figures.band, digits)}) ${settling}`);
    }
    add("peak inrush current", figures.peakInrushCurrent, "A");
    return lines;
  }

  // A text with a pale outline, readable over the curve and the grid.
  function Label(parent, x, y, text, attributes = {}) {
    return SvgText(parent, x, y, text, {
      "font-size": 12,
      fill: COLOURS.ink,
      stroke: COLOURS.paper,
      "stroke-width": 3,
      "paint-order": "stroke",
      ...attributes,
    });
  }

  class TimeChart {
    constructor(svg, figures, drive) {
      this.svg = svg;
      this.figures = figures;
      this.drive = drive;
      this.reading = document.getElementById("time-reading");
      this.quantity = document.getElementById("time-quantity");
      this.last = null;
      this.chart = null;
      this.time = null;
      const again = () => this.last && this.Draw(...this.last);
      drive.addEventListener("change", again);
      this.quantity.addEventListener("change", again);
      svg.addEventListener("pointermove", (event) => this.Point(event));
      svg.addEventListener("pointerdown", (event) => this.Point(event));
      svg.addEventListener("keydown", (event) => this.Key(event));
      // Drawn again at a new width, so that its text keeps its size.
      new ResizeObserver(([entry]) => {
        const width = Math.round(entry.contentRect.width);
        if (width > 0 && width !== this.width) {
          this.width = width;
          again();
        }
      }).observe(svg);
    }

    // Draws the response of the circuit, or clears the chart when there is
    // none (`kind` null).
    Draw(kind, letters, texts, digits) {
      const svg = this.svg;
      if (!this.width) this.width = Math.round(svg.clientWidth || 640);
      const width = Math.max(300, this.width);
      svg.replaceChildren();
      svg.dataset.width = width;
      this.chart = null;
      this.reading.textContent = "";
      if (kind === null) {
        this.last = null;
        this.figures.textContent = "";
        return;
      }
      if (this.last && this.last[0] !== kind) this.time = null;
      this.last = [kind, letters, texts, digits];
      this.digits = digits;
      const drive = this.drive.value;
      let symbol = this.quantity.value || null;
      let words = StepWords(kind, letters, texts, drive, symbol);
      let ran = RunForChart([...words, "--plot"], width);
      if (ran.status !== 0 && symbol) {
        // A quantity the circuit has no longer (RS taken away): the
        // command's own choice instead.
        symbol = null;
        words = StepWords(kind, letters, texts, drive, null);
        ran = RunForChart([...words, "--plot"], width);
      }
      if (ran.status !== 0) {
        this.figures.textContent = ran.err.trim();
        this.quantity.replaceChildren();
        return;
      }
      let answer = JSON.parse(ran.out);
      const shown = answer.quantities.find((q) => q.key === answer.figures.of);
      if (!symbol) {
        // The command's own choice draws the current beside the figures'
        // quantity; the page draws that quantity alone.
        words = StepWords(kind, letters, texts, drive, shown.symbol);
        if (answer.drawing.curves.length > 1) {
          answer = JSON.parse(RunForChart([...words, "--plot"], width).out);
        }
      }
      const {drawing, figures, levels, quantities} = answer;
      this.Choices(quantities, shown.symbol);
      this.chart = {drawing, figures, levels, shown, words};
      DrawLayout(svg, drawing, [shown.symbol]);
      this.Mark(drawing, figures, levels, shown, digits);
      this.figures.textContent = FigureLines(figures, shown.unit, digits).join("; ");
      if (this.time !== null) {
        const {low, high} = drawing.swept;
        this.Select(Math.min(Math.max(this.time, low), high));
      }
    }

    // The circuit's quantities as the choice of curve, `chosen` selected.
    Choices(quantities, chosen) {
      const have = [...this.quantity.options].map((option) => option.value).join(" ");
      if (have !== quantities.map((q) => q.symbol).join(" ")) {
        this.quantity.replaceChildren();
        for (const q of quantities) {
          const option = document.createElement("option");
          option.value = q.symbol;
          option.textContent = `${q.symbol}, ${q.name}`;
          this.quantity.append(option);
        }
      }
      this.quantity.value = chosen;
    }

    // The figures on the laid-out chart: the settling band under the curve,
    // the rise from 10% to 90% and the peak on it.
    Mark(drawing, figures, levels, shown, digits) {
      const svg = this.svg;
      const swept = SweptScale(drawing);
      const {left, right} = drawing.plot;
      const {top, bottom} = drawing.plot.panels[0];
      const axis = drawing.model.panels[0].left;
      const x = (t) => swept.at(t);
      const y = (v) => bottom - ((v - axis.low) / (axis.high - axis.low || 1)) * (bottom - top);
      this.x = x;
      this.y = y;
      const {low: first, high: last} = drawing.swept;
      const inTime = (t) => t !== null && t !== undefined && t >= first && t <= last;

      if (levels.band) {
        const [a, b] = levels.band;
        const band = Svg("rect", {
          x: left,
          y: Math.max(top, y(Math.max(a, b))),
          width: right - left,
          height: Math.max(
            1,
            Math.min(bottom, y(Math.min(a, b))) - Math.max(top, y(Math.max(a, b))),
          ),
          fill: COLOURS.band,
          class: "mark-band",
          "data-low": Math.min(a, b),
          "data-high": Math.max(a, b),
        });
        // Over the white paper, under the grid and the curve.
        svg.querySelector("rect").after(band);
      }
      // The figures on the curve: the rise from 10% to 90%, and the peak.
      const dot = (t, v, name) =>
        Svg(
          "circle",
          {
            cx: x(t),
            cy: y(v),
            r: 4,
            fill: COLOURS.mark,
            class: `mark-${name}`,
            "data-t": t,
            "data-value": v,
          },
          svg,
        );
      if (levels.rise && inTime(figures.riseStart) && inTime(figures.riseEnd)) {
        // The two crossings on the curve, and the span between them drawn
        // at the 10% level with a cap at either end.
        const [low, high] = levels.rise;
        const [from, to] = [x(figures.riseStart), x(figures.riseEnd)];
        const level = y(low);
        const span = Svg("g", {stroke: COLOURS.mark, "stroke-width": 1.5}, svg);
        Svg("line", {x1: from, x2: to, y1: level, y2: level}, span);
        for (const end of [from, to]) {
          Svg("line", {x1: end, x2: end, y1: level - 5, y2: level + 5}, span);
        }
        Svg("line", {x1: to, x2: to, y1: level, y2: y(high), "stroke-dasharray": "2 2"}, span);
        dot(figures.riseStart, low, "rise-start");
        dot(figures.riseEnd, high, "rise-end");
        Label(svg, to + 6, level - 6, `rise ${Shown(figures.riseTime, "s", digits)}`, {
          class: "mark-label",
        });
      }
      if (
        figures.peakValue !== null &&
        figures.peakValue !== undefined &&
        inTime(figures.peakTime)
      ) {
        dot(figures.peakTime, figures.peakValue, "peak");
        const above = figures.peakValue >= (figures.finalValue ?? 0);
        Label(
          svg,
          x(figures.peakTime) + 8,
          y(figures.peakValue) + (above ? 12 : -6),
          `peak ${Shown(figures.peakValue, shown.unit, digits)}, ` +
            `overshoot ${Shown(figures.overshootPercent, "%", digits)}`,
          {class: "mark-label"},
        );
      }
      if (levels.band && inTime(figures.settlingTime)) {
        // On the side of the settling time with room for it.
        const before = x(figures.settlingTime) > (left + right) / 2;
        Label(
          svg,
          x(figures.settlingTime) + (before ? -4 : 4),
          bottom - 6,
          `settled within ±${BandText(figures.band, digits)}`,
          {
            class: "mark-settled",
            "text-anchor": before ? "end" : "start",
            "data-t": figures.settlingTime,
          },
        );
      }
      this.cursor = Svg(
        "line",
        {y1: top, y2: bottom, stroke: COLOURS.ink, visibility: "hidden"},
        svg,
      );
      this.spot = Svg(
        "circle",
        {r: 4, fill: "none", stroke: COLOURS.ink, "stroke-width": 2, visibility: "hidden"},
        svg,
      );
    }

    // Shows the cursor and the quantity's value at `t`, as `keldrix step
    // --at` computes it.
    Select(t) {
      if (!this.chart) return;
      const {shown, words, drawing} = this.chart;
      this.time = t;
      const ran = RunCommand([...words, "--at", String(t), "--json"]);
      if (ran.status !== 0 && ran.status !== 1) return;
      const value = JSON.parse(ran.out).points[0][shown.key];
      const at = this.x(t);
      this.cursor.setAttribute("x1", at);
      this.cursor.setAttribute("x2", at);
      this.cursor.setAttribute("visibility", "visible");
      const {low, high} = drawing.model.panels[0].left;
      if (value !== null && value >= low && value <= high) {
        this.spot.setAttribute("cx", at);
        this.spot.setAttribute("cy", this.y(value));
        this.spot.setAttribute("visibility", "visible");
      } else {
        this.spot.setAttribute("visibility", "hidden");
      }
      const text = value === null ? "no value" : Shown(value, shown.unit, this.digits);
      this.reading.textContent = `At ${Shown(t, "s", this.digits)}: ${shown.symbol} ${text}`;
      this.reading.dataset.t = t;
      this.reading.dataset.value = value;
    }

    Point(event) {
      if (!this.chart) return;
      const {drawing} = this.chart;
      const box = this.svg.getBoundingClientRect();
      const place = ((event.clientX - box.left) / box.width) * drawing.width;
      const {left, right} = drawing.plot;
      this.Select(SweptScale(drawing).back(Math.min(Math.max(place, left), right)));
    }

    Key(event) {
      if (!this.chart) return;
      const {low, high} = this.chart.drawing.swept;
      // A step of one hundredth of the span, a tenth with Shift.
      const share = (event.shiftKey ? 0.1 : 0.01) * (high - low);
      const now = this.time ?? low;
      const moves = {ArrowLeft: -share, ArrowDown: -share, ArrowRight: share, ArrowUp: share};
      let next;
      if (event.key in moves) next = now + moves[event.key];
      else if (event.key === "Home") next = low;
      else if (event.key === "End") next = high;
      else return;
      event.preventDefault();
      this.Select(Math.min(Math.max(next, low), high));
    }
  }

  return {TimeChart, StepWords};
})();
