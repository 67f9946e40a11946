// The workbench's chart over time: what the circuit does when its source
// is switched on, as `keldrix step ... --json` computes it in the engine
// (a DC step of V, or the sine of V at F), the quantity its figures are
// read from drawn against time, with its final value as a dotted line and
// the peak and settling times marked; the figures below it are the
// command's own numbers.
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchTime */

const workbenchTime = (() => {
  const {Svg, SvgText} = workbenchBase;
  const {RunCommand, Shown} = workbenchCalls;

  const POINTS = 241;
  const FRAME = {left: 66, right: 624, top: 16, bottom: 280, width: 640, height: 320};

  // The words of `keldrix step` for the circuit: the step leaves F out.
  function StepWords(kind, letters, texts, drive) {
    const given = letters.filter((letter) => drive === "sine" || letter !== "F");
    const words = ["step", kind, ...given.map((letter) => `${letter}=${texts[letter].trim()}`)];
    if (drive === "sine") words.push("--sine");
    return [...words, "--json", "--points", String(POINTS)];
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
    add("rise time (10-90%)", figures.riseTime, "s");
    add("settling time", figures.settlingTime, "s");
    add("peak inrush current", figures.peakInrushCurrent, "A");
    return lines;
  }

  class TimeChart {
    constructor(svg, figures, drive) {
      this.svg = svg;
      this.figures = figures;
      this.drive = drive;
      this.last = null;
      drive.addEventListener("change", () => this.last && this.Draw(...this.last));
    }

    // Draws the response of the circuit, or clears the chart when there is
    // none (`kind` null).
    Draw(kind, letters, texts, digits) {
      this.svg.replaceChildren();
      if (kind === null) {
        this.last = null;
        this.figures.textContent = "";
        return;
      }
      this.last = [kind, letters, texts, digits];
      const ran = RunCommand(StepWords(kind, letters, texts, this.drive.value));
      if (ran.status !== 0) {
        this.figures.textContent = ran.err.trim();
        return;
      }
      const report = JSON.parse(ran.out);
      const figures = report.figures;
      const key = figures.of;
      const unit = report.units[key];
      const times = report.points.map((point) => point.t);
      const values = report.points.map((point) => point[key]);
      const guide = report.source.drive === "step" ? figures.finalValue : null;
      let low = Math.min(...values, guide ?? Infinity);
      let high = Math.max(...values, guide ?? -Infinity);
      if (!(high > low)) [low, high] = [low - 1, high + 1];
      const end = times[times.length - 1];
      const x = (t) => FRAME.left + ((FRAME.right - FRAME.left) * t) / end;
      const y = (v) => FRAME.bottom - ((FRAME.bottom - FRAME.top) * (v - low)) / (high - low);

      Svg(
        "rect",
        {
          x: FRAME.left,
          y: FRAME.top,
          width: FRAME.right - FRAME.left,
          height: FRAME.bottom - FRAME.top,
          fill: "none",
          stroke: "#5a6570",
        },
        this.svg,
      );
      for (const [value, anchorY] of [
        [high, y(high) + 4],
        [low, y(low)],
      ]) {
        SvgText(this.svg, FRAME.left - 6, anchorY, Shown(value, unit, 3), {"text-anchor": "end"});
      }
      SvgText(this.svg, FRAME.left, FRAME.bottom + 18, "0 s", {"text-anchor": "start"});
      SvgText(this.svg, FRAME.right, FRAME.bottom + 18, Shown(end, "s", 3), {"text-anchor": "end"});
      if (guide !== null) {
        Svg(
          "line",
          {
            x1: FRAME.left,
            x2: FRAME.right,
            y1: y(guide),
            y2: y(guide),
            stroke: "#5a6570",
            "stroke-dasharray": "2 3",
          },
          this.svg,
        );
      }
      for (const [name, at] of [
        ["tp", figures.peakTime],
        ["ts", figures.settlingTime],
      ]) {
        if (at === null || at === undefined || !(at <= end)) continue;
        Svg(
          "line",
          {
            x1: x(at),
            x2: x(at),
            y1: FRAME.top,
            y2: FRAME.bottom,
            stroke: "#4a5560",
            "stroke-dasharray": "4 3",
          },
          this.svg,
        );
        SvgText(this.svg, x(at), FRAME.top - 4, name, {"text-anchor": "middle"});
      }
      const path = times.map((t, k) => `${x(t).toFixed(2)},${y(values[k]).toFixed(2)}`).join(" ");
      Svg("polyline", {points: path, fill: "none", stroke: "#0b4f8a", "stroke-width": 2}, this.svg);
      this.figures.textContent = FigureLines(figures, unit, digits).join("; ");
    }
  }

  return {TimeChart, StepWords};
})();
