// The workbench's chart over frequency: |Z| and I, or a Bode plot of one
// part's transfer ratio. The chart room lays it out for the width it is
// shown at (the engine's workbench_chart_drawing: the axes, ticks, labels,
// marks and off-axis notes of `keldrix sweep --svg`, placed in pixels);
// this file makes those elements and handles the pointer, a tap and the
// arrow keys, which read the curves' values at one frequency.
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchChart */

const workbenchChart = (() => {
  const {SVG_NS, Svg} = workbenchBase;
  const {ChartDrawing, CurvesAt, Shown, Precise} = workbenchCalls;

  // Makes the elements of a drawing the chart room laid out (any of its
  // charts: a sweep's, a step response's) in `svg`, replacing what it held.
  // Each element is classed by its part ("swept-tick", "marker-name",
  // "curve"...); a curve's stroke also names its curve (data-curve).
  function DrawLayout(svg, drawing, curveNames = []) {
    svg.replaceChildren();
    svg.setAttribute("xmlns", SVG_NS);
    svg.setAttribute("viewBox", `0 0 ${drawing.width} ${drawing.height}`);
    svg.setAttribute("width", drawing.width);
    svg.setAttribute("height", drawing.height);
    svg.setAttribute("font-family", drawing.fontFamily);
    svg.setAttribute("font-size", 12);
    const title = Svg("title", {}, svg);
    title.textContent = drawing.title;
    Svg("rect", {x: 0, y: 0, width: "100%", height: "100%", fill: "white"}, svg);
    const dashes = (e) => (e.dashes ? {"stroke-dasharray": e.dashes} : {});
    for (const e of drawing.elements) {
      if (e.kind === "line") {
        Svg(
          "line",
          {
            x1: e.x1,
            y1: e.y1,
            x2: e.x2,
            y2: e.y2,
            stroke: e.stroke,
            "stroke-width": e.strokeWidth,
            class: e.part,
            ...dashes(e),
          },
          svg,
        );
      } else if (e.kind === "text") {
        const text = Svg(
          "text",
          {
            x: e.x,
            y: e.y,
            "text-anchor": e.anchor,
            fill: e.fill,
            class: e.part,
            ...(e.fontSize ? {"font-size": e.fontSize} : {}),
            ...(e.bold ? {"font-weight": "bold"} : {}),
          },
          svg,
        );
        text.textContent = e.text;
      } else if (e.kind === "polyline") {
        const points = [];
        for (let k = 0; k + 1 < e.points.length; k += 2) {
          points.push(`${e.points[k]},${e.points[k + 1]}`);
        }
        Svg(
          "polyline",
          {
            points: points.join(" "),
            fill: "none",
            stroke: e.stroke,
            "stroke-width": e.strokeWidth,
            "stroke-linejoin": "round",
            class: e.part,
            ...(curveNames[e.curve] ? {"data-curve": curveNames[e.curve]} : {}),
            ...dashes(e),
          },
          svg,
        );
      } else if (e.kind === "frame") {
        Svg(
          "rect",
          {
            x: e.x,
            y: e.y,
            width: e.width,
            height: e.height,
            fill: "none",
            stroke: e.stroke,
            class: e.part,
          },
          svg,
        );
      }
    }
  }

  // The drawing's swept axis between the plot's left and right edges:
  // a place in pixels from a value (`at`) and back (`back`).
  function SweptScale(drawing) {
    const {left, right} = drawing.plot;
    const {scale, low, high} = drawing.swept;
    const log = scale === "log";
    const [a, b] = log ? [Math.log10(low), Math.log10(high)] : [low, high];
    const span = b - a || 1;
    return {
      at: (value) => left + (((log ? Math.log10(value) : value) - a) / span) * (right - left),
      back: (place) => {
        const v = a + ((place - left) / (right - left)) * span;
        return log ? 10 ** v : v;
      },
    };
  }

  // The request lines the engine reads (web/workbench_chart.h).
  function RequestLines(circuit, choice, from, to) {
    return [
      ...circuit,
      `from=${from}`,
      `to=${to}`,
      ...(choice === "impedance" ? [] : [`bode=${choice}`]),
      "mark=F",
    ].join("\n");
  }

  // A curve's name for the page's reading and its tests: the quantity, or
  // the gain or phase of the ratio.
  function CurveNames(choice) {
    return choice === "impedance" ? ["Z", "I"] : [`gain:${choice}`, `phase:${choice}`];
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
      // Laid out again at a new width, so that its text keeps its size.
      new ResizeObserver(([entry]) => {
        const width = Math.round(entry.contentRect.width);
        if (width > 0 && width !== this.width) {
          this.width = width;
          if (this.last) this.Draw(...this.last);
        }
      }).observe(svg);
    }

    // Draws the chart `choice` ("impedance", or a transfer ratio "VC") of the
    // circuit `circuit` (the request's circuit lines) over [from, to] Hz.
    Draw(circuit, choice, from, to, digits) {
      this.last = [circuit, choice, from, to, digits];
      this.digits = digits;
      this.request = null;
      // The width the resize observer last saw: reading it from the layout
      // here would make the browser lay out the page in the middle of a keystroke.
      if (!this.width) this.width = Math.round(this.svg.clientWidth || 640);
      if (!circuit) {
        this.svg.replaceChildren();
        return;
      }
      const request = RequestLines(circuit, choice, from, to);
      const drawing = ChartDrawing(request, Math.max(300, this.width));
      if (!drawing) {
        this.svg.replaceChildren();
        return;
      }
      DrawLayout(this.svg, drawing, CurveNames(choice));
      this.request = request;
      this.drawing = drawing;
      this.x = SweptScale(drawing);
      const panels = drawing.plot.panels;
      this.cursor = Svg(
        "line",
        {
          y1: panels[0].top,
          y2: panels[panels.length - 1].bottom,
          stroke: "#222",
          visibility: "hidden",
          class: "cursor",
        },
        this.svg,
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
      const parts = this.drawing.curves.map((curve, k) => {
        const v = values[k];
        // The symbol without its unit ("VC/V dB" is read as "VC/V -3.01 dB").
        const ratio = curve.symbol.replace(new RegExp(` ${curve.unit}$`), "");
        const label = curve.unit === "°" ? `phase of ${ratio}` : ratio;
        const text = !Number.isFinite(v)
          ? "no value"
          : curve.unit === "dB"
            ? `${Precise(v, this.digits)} dB`
            : Shown(v, curve.unit, this.digits);
        return `${label} ${text}`;
      });
      this.reading.textContent = `At ${Shown(frequency, "Hz", this.digits)}: ${parts.join(", ")}`;
    }

    Point(event) {
      if (!this.request) return;
      const box = this.svg.getBoundingClientRect();
      const place = ((event.clientX - box.left) / box.width) * this.drawing.width;
      const {left, right} = this.drawing.plot;
      this.Select(this.x.back(Math.min(Math.max(place, left), right)));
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

  return {Chart, DrawLayout, SweptScale};
})();
