// The workbench's chart over frequency: |Z| and I, or a Bode plot of one
// part's transfer ratio, drawn from the engine's samples at the width it
// is shown at, with the circuit's landmark frequencies marked; a pointer,
// a tap or the arrow keys read the curves' values at one frequency.
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchChart */

const workbenchChart = (() => {
  const {SVG_NS, Svg, SvgText} = workbenchBase;
  const {ChartSamples, CurvesAt, MINUS, Shown, Precise} = workbenchCalls;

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

  const COLOURS = {
    ink: "#1b1f24",
    grid: "#d5dbe0",
    axis: "#5a6570",
    first: "#0b4f8a",
    second: "#8a3b00",
    marker: "#4a5560",
    paper: "#ffffff",
  };

  // What each chart draws: panels of curves, each curve a request the
  // engine samples ("Z", "gain:VC"), on a logarithmic or linear value axis.
  function ChartPlan(choice) {
    if (choice === "impedance") {
      return [
        [
          {curve: "Z", label: "|Z|", unit: "Ω", log: true, side: "left", colour: COLOURS.first},
          {
            curve: "I",
            label: "I",
            unit: "A",
            log: true,
            side: "right",
            colour: COLOURS.second,
            dashed: true,
          },
        ],
      ];
    }
    const reference = choice.startsWith("V") ? "V" : "I";
    return [
      [
        {
          curve: `gain:${choice}`,
          label: `${choice}/${reference}`,
          unit: "dB",
          side: "left",
          colour: COLOURS.first,
        },
      ],
      [
        {
          curve: `phase:${choice}`,
          label: `phase of ${choice}/${reference}`,
          unit: "°",
          side: "left",
          colour: COLOURS.second,
        },
      ],
    ];
  }

  function LogScale(low, high, from, to) {
    const [a, b] = [Math.log10(low), Math.log10(high)];
    const span = b - a || 1;
    return {
      at: (value) => from + ((Math.log10(value) - a) / span) * (to - from),
      back: (place) => 10 ** (a + ((place - from) / (to - from)) * span),
    };
  }

  function LinearScale(low, high, from, to) {
    const span = high - low || 1;
    return {at: (value) => from + ((value - low) / span) * (to - from)};
  }

  // The decades that hold every finite, positive value, at least one wide.
  // Ticks are counted, never stepped by adding: a span of hundreds of
  // decades, or one of a few ULPs, ends as surely as an ordinary one.
  const MOST_TICKS = 12;
  function Decades(values) {
    const good = values.filter((value) => value > 0 && Number.isFinite(value));
    if (good.length === 0) return {low: 1, high: 10, ticks: [1, 10]};
    // The decades a double can hold, from its smallest normal number up.
    const lowest = Math.max(-307, Math.floor(Math.log10(Math.min(...good)) + 1e-9));
    let highest = Math.min(308, Math.ceil(Math.log10(Math.max(...good)) - 1e-9));
    if (highest <= lowest) highest = lowest + 1;
    const every = Math.ceil((highest - lowest) / (MOST_TICKS - 1));
    const ticks = [];
    for (let power = lowest; power <= highest; power += every) ticks.push(10 ** power);
    return {low: 10 ** lowest, high: 10 ** highest, ticks};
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
    if (!(Number.isFinite(first) && Number.isFinite(last) && step > 0)) {
      return {low: 0, high: 1, ticks: [0, 1]};
    }
    const count = Math.min(MOST_TICKS, Math.round((last - first) / step));
    const ticks = [];
    for (let k = 0; k <= count; ++k) {
      const v = first + k * step;
      ticks.push(Math.abs(v) < step * 1e-9 ? 0 : v);
    }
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
    constructor(svg, reading) {
      this.svg = svg;
      this.reading = reading;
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
      const frame = PlotFrame(
        Math.max(300, this.width),
        plan.length,
        plan.flat().some((curve) => curve.side === "right"),
      );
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
      const request = [
        ...circuit,
        `from=${from}`,
        `to=${to}`,
        `points=${points}`,
        ...curves.map((c) => `curve=${c.curve}`),
      ].join("\n");
      const numbers = ChartSamples(request);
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
        for (const panel of frame.panels)
          Svg("line", {x1: at, x2: at, y1: panel.top, y2: panel.bottom}, grid);
        // Labels at least one label's width apart: every other decade on a phone.
        if (at - labelled < 60) continue;
        labelled = at;
        SvgText(labels, at, bottom + 16, Shown(f, "Hz", 3), {"text-anchor": "middle"});
      }
      SvgText(labels, (frame.left + frame.right) / 2, frame.height - 6, "frequency", {
        "text-anchor": "middle",
      });

      let index = 0;
      plan.forEach((panelCurves, p) => {
        const panel = frame.panels[p];
        for (const curve of panelCurves) {
          const values = numbers.slice((1 + index) * count, (2 + index) * count);
          ++index;
          const finite = values.filter(Number.isFinite);
          const axis = curve.log ? Decades(finite) : Steps(finite);
          const y = (curve.log ? LogScale : LinearScale)(
            axis.low,
            axis.high,
            panel.bottom,
            panel.top,
          );
          const right = curve.side === "right";
          for (const v of axis.ticks) {
            const at = y.at(v);
            if (!right) Svg("line", {x1: frame.left, x2: frame.right, y1: at, y2: at}, grid);
            SvgText(
              labels,
              right ? frame.right + 6 : frame.left - 6,
              at + 4,
              curve.unit === "dB" || curve.unit === "°"
                ? `${String(Number(v.toPrecision(6))).replace("-", MINUS)}${curve.unit === "°" ? "°" : ""}`
                : Shown(v, curve.unit, 3),
              {"text-anchor": right ? "start" : "end", fill: curve.colour},
            );
          }
          SvgText(
            labels,
            right ? frame.right : frame.left,
            panel.top - 8,
            curve.unit === "dB" ? `${curve.label} (dB)` : curve.label,
            {fill: curve.colour, "font-weight": 600, "text-anchor": right ? "end" : "start"},
          );
          y.log = Boolean(curve.log);
          Svg(
            "path",
            {
              d: CurvePath(at, values, x, y, axis.low, axis.high),
              fill: "none",
              stroke: curve.colour,
              "stroke-width": 2.2,
              class: `curve curve-${index}`,
              "data-curve": curve.curve,
              ...(curve.dashed ? {"stroke-dasharray": "7 4"} : {}),
            },
            svg,
          );
        }
        Svg(
          "rect",
          {
            x: frame.left,
            y: panel.top,
            width: frame.right - frame.left,
            height: panel.bottom - panel.top,
            fill: "none",
            stroke: COLOURS.axis,
          },
          svg,
        );
      });

      const shown = markers.filter(([, f]) => f >= from && f <= to);
      shown.forEach(([name, f], k) => {
        const at = x.at(f);
        for (const panel of frame.panels) {
          Svg(
            "line",
            {
              x1: at,
              x2: at,
              y1: panel.top,
              y2: panel.bottom,
              stroke: COLOURS.marker,
              "stroke-dasharray": "3 3",
              class: "marker",
            },
            svg,
          );
        }
        // Names of markers close together are stacked, never dropped.
        SvgText(svg, at + 3, frame.panels[0].top + 13 + 13 * k, name, {
          class: "marker-name",
          "font-size": 12,
          fill: COLOURS.ink,
          stroke: COLOURS.paper,
          "stroke-width": 3,
          "paint-order": "stroke",
        });
      });
      this.cursor = Svg(
        "line",
        {y1: frame.panels[0].top, y2: bottom, stroke: COLOURS.ink, visibility: "hidden"},
        svg,
      );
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
      const values = CurvesAt(this.request, frequency);
      if (!values) return;
      const parts = this.plan.flat().map((curve, k) => {
        const v = values[k];
        const text = !Number.isFinite(v)
          ? "no value"
          : curve.unit === "dB"
            ? `${Precise(v, this.digits)} dB`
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

  return {Chart};
})();
