// The workbench's phasor diagram: the circuit's phasors as `solve --json
// --phasors` writes them beside its results (the analysis's own complex
// values, in the same report as the numbers the page shows),
// drawn to scale relative to the source V∠0°, which lies along the axis.
// Voltages and currents are each on a scale of their own, shown by a bar
// of a round length. A series circuit's drops are drawn head to tail from
// the origin and end on the terminal voltage (the source's V when it has
// no resistance); a parallel circuit's branch currents chain the same way
// to its current. With RS, the drop inside the source closes the chain
// from the terminal voltage back to V.
//
// Each arrow is named with its angle; labels are placed by their measured
// width where they cross no arrow and no other label, and the picture's
// frame is fitted around them, so none is clipped. Its width follows the
// figure's width on the page, so that text keeps its real size on a
// phone. A redraw reuses the elements of the last one while the circuit
// has the same phasors, and measures its texts on a canvas in the same
// font, which asks the page for no layout.
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchPhasor */

const workbenchPhasor = (() => {
  const {Svg, KindTitle} = workbenchBase;
  const {Shown} = workbenchCalls;

  const FONT = 13; // the labels' size, in pixels of the page
  const FONT_FAMILY = "system-ui, sans-serif";
  const LINE = 17; // a line of text
  const PAD = 34; // around the plot, for labels near its edge
  const GAP = 5; // between an arrow and its label
  const HEAD = 9; // an arrowhead's length
  const COLOURS = {V: "#0b4f8a", A: "#8a3b00", axis: "#5a6570", ink: "#1b1f24"};
  const ANGLE_DIGITS = 4;
  const MIN_PIXELS = 1; // the shortest arrow drawn

  // A round length near `most` (in the phasors' unit) for the scale bar:
  // 1, 2 or 5 times a power of ten, no longer than `most`.
  function RoundLength(most) {
    const power = 10 ** Math.floor(Math.log10(most));
    return [5, 2, 1].map((m) => m * power).find((length) => length <= most) ?? power;
  }

  const overlaps = (a, b) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  // Whether the segment from p to q crosses the box (Liang-Barsky clipping).
  function SegmentCrosses(p, q, box) {
    let [low, high] = [0, 1];
    const dx = q.x - p.x;
    const dy = q.y - p.y;
    for (const [step, room] of [
      [-dx, p.x - box.left],
      [dx, box.right - p.x],
      [-dy, p.y - box.top],
      [dy, box.bottom - p.y],
    ]) {
      if (step === 0) {
        if (room < 0) return false;
        continue;
      }
      const t = room / step;
      if (step < 0) low = Math.max(low, t);
      else high = Math.min(high, t);
      if (low > high) return false;
    }
    return true;
  }

  // The box of a label of `width` centred on (x, y).
  function BoxAround(x, y, width) {
    return {
      left: x - width / 2 - 2,
      right: x + width / 2 + 2,
      top: y - LINE / 2,
      bottom: y + LINE / 2,
    };
  }

  // The arrows to draw, each from `from` to `to`, in units of `size`, the
  // longest phasor of their unit: numbers near one, whatever the circuit's
  // values, so that no sum along a chain leaves the doubles' range.
  function ArrowsOf(phasors, size) {
    // A phasor whose magnitude is zero is drawn as nothing, as the engine
    // measures it, whatever is left in its parts.
    const at = (p) =>
      p.magnitude > 0 ? {x: p.re / size[p.unit], y: p.im / size[p.unit]} : {x: 0, y: 0};
    const sum = (a, b) => ({x: a.x + b.x, y: a.y + b.y});
    const origin = {x: 0, y: 0};
    const arrows = [];
    const bySymbol = Object.fromEntries(phasors.map((p) => [p.symbol, p]));
    const chained = (role) => {
      let from = origin;
      for (const p of phasors.filter((each) => each.role === role)) {
        const to = sum(from, at(p));
        arrows.push({phasor: p, from, to});
        from = to;
      }
    };
    for (const p of phasors) {
      if (p.role === "source" || p.role === "terminal" || p.role === "current") {
        arrows.push({phasor: p, from: origin, to: at(p)});
      }
    }
    if (bySymbol.VRS) {
      // From the terminal voltage's head to the source's.
      arrows.push({
        phasor: bySymbol.VRS,
        from: at(bySymbol.VT),
        to: sum(at(bySymbol.VT), at(bySymbol.VRS)),
      });
    }
    chained("drop");
    chained("branch");
    return arrows;
  }

  class PhasorDiagram {
    constructor(svg, words, download) {
      this.svg = svg;
      this.words = words;
      this.width = Math.round(svg.parentElement.getBoundingClientRect().width);
      this.last = null;
      this.shape = "";
      download.addEventListener("click", () => this.Download());
      // The drawing's width is the figure's own, read when it changes, not
      // at every redraw.
      new ResizeObserver((entries) => {
        const width = Math.round(entries[0].contentRect.width);
        if (width > 0 && width !== this.width) {
          this.width = width;
          if (this.last) this.Draw(...this.last);
        }
      }).observe(svg.parentElement);
    }

    // The elements of the diagram for this set of phasors, made once and
    // kept while the circuit's phasors are the same ones.
    Build(arrows) {
      const shape = arrows.map((arrow) => arrow.phasor.symbol).join();
      if (shape === this.shape) return;
      this.shape = shape;
      const svg = this.svg;
      svg.replaceChildren();
      svg.setAttribute("font-family", FONT_FAMILY);
      svg.setAttribute("font-size", FONT);
      this.title = Svg("title", {}, svg);
      // Paper under the drawing, so that the downloaded file reads on any
      // background.
      this.paper = Svg("rect", {fill: "#ffffff"}, svg);
      this.axis = Svg("line", {stroke: COLOURS.axis, "stroke-dasharray": "4 4"}, svg);
      this.axisLabel = Svg("text", {fill: COLOURS.ink, "text-anchor": "middle"}, svg);
      this.axisLabel.textContent = "0°";
      this.arc = Svg("path", {fill: "none", stroke: COLOURS.A, "stroke-width": 1.2}, svg);
      this.items = arrows.map(({phasor}) => {
        const colour = COLOURS[phasor.unit];
        const group = Svg("g", {"data-symbol": phasor.symbol}, svg);
        const line = Svg(
          "line",
          {
            class: "phasor",
            "data-symbol": phasor.symbol,
            "data-role": phasor.role,
            "data-unit": phasor.unit,
            stroke: colour,
            "stroke-width": phasor.role === "source" || phasor.role === "current" ? 3 : 2,
            "stroke-linecap": "round",
          },
          group,
        );
        if (phasor.unit === "A") line.setAttribute("stroke-dasharray", "7 4");
        const head = Svg("path", {fill: colour}, group);
        const leader = Svg("line", {stroke: colour, "stroke-width": 0.8}, group);
        const label = Svg("text", {fill: colour, "text-anchor": "middle", class: "label"}, group);
        return {line, head, leader, label};
      });
      this.bars = ["V", "A"].map((unit) => {
        const group = Svg("g", {class: "scale", "data-unit": unit}, svg);
        const line = Svg("line", {stroke: COLOURS[unit], "stroke-width": 2}, group);
        if (unit === "A") line.setAttribute("stroke-dasharray", "7 4");
        const ends = Svg("path", {stroke: COLOURS[unit], "stroke-width": 1.5}, group);
        const text = Svg("text", {fill: COLOURS.ink}, group);
        return {group, line, ends, text};
      });
    }

    // Draws the phasors of `report` (what solve --json --phasors wrote for
    // the circuit of `kind`), or clears the diagram when there is none
    // (`kind` null).
    Draw(kind, report, digits) {
      this.last = kind === null ? null : [kind, report, digits];
      const answer =
        kind === null ? null : {phasors: report.phasors, refusal: report.phasorRefusal ?? ""};
      if (answer?.phasors && answer.phasors.every((p) => p.magnitude === 0)) {
        answer.refusal = "with the source at 0 V every phasor has length zero";
      }
      if (!answer || answer.refusal || !(this.width > 0)) {
        this.shape = "";
        this.svg.replaceChildren();
        this.svg.removeAttribute("aria-label");
        this.svg.setAttribute("viewBox", "0 0 1 1");
        this.svg.hidden = true;
        this.words.textContent = answer?.refusal
          ? `No phasor diagram: ${answer.refusal}.`
          : kind === null
            ? "No phasor diagram: the circuit has no results."
            : "";
        return;
      }
      this.svg.hidden = false;
      const phasors = answer.phasors;
      const size = {V: 1, A: 1};
      for (const unit of ["V", "A"]) {
        const longest = Math.max(
          0,
          ...phasors.filter((p) => p.unit === unit).map((p) => p.magnitude),
        );
        if (longest > 0) size[unit] = longest;
      }
      const arrows = ArrowsOf(phasors, size);
      this.Build(arrows);

      // The scales: each kind of phasor fills the plot at its own.
      const extent = {V: 0, A: 0};
      for (const {phasor, from, to} of arrows) {
        for (const point of [from, to]) {
          extent[phasor.unit] = Math.max(extent[phasor.unit], Math.hypot(point.x, point.y));
        }
      }
      const unitless = (unit, point) =>
        extent[unit] > 0 ? {x: point.x / extent[unit], y: point.y / extent[unit]} : {x: 0, y: 0};
      let [xLow, xHigh, yLow, yHigh] = [0, 0, 0, 0];
      for (const {phasor, from, to} of arrows) {
        for (const point of [from, to]) {
          const u = unitless(phasor.unit, point);
          [xLow, xHigh] = [Math.min(xLow, u.x), Math.max(xHigh, u.x)];
          [yLow, yHigh] = [Math.min(yLow, u.y), Math.max(yHigh, u.y)];
        }
      }
      const width = Math.max(this.width, 240);
      const plotHeight = Math.round(Math.min(Math.max(width * 0.62, 220), 420));
      const across = width - 2 * PAD;
      const down = plotHeight - 2 * PAD;
      const fit = Math.min(
        across / Math.max(xHigh - xLow, 1e-9),
        down / Math.max(yHigh - yLow, 1e-9),
      );
      const origin = {
        x: PAD + (across - (xHigh - xLow) * fit) / 2 - xLow * fit,
        y: PAD + (down - (yHigh - yLow) * fit) / 2 + yHigh * fit,
      };
      // Pixels a unit of the drawing, and pixels a volt or an ampere.
      const pixels = {V: extent.V > 0 ? fit / extent.V : 0, A: extent.A > 0 ? fit / extent.A : 0};
      const scale = {V: pixels.V / size.V, A: pixels.A / size.A};
      const place = (unit, point) => ({
        x: origin.x + point.x * pixels[unit],
        y: origin.y - point.y * pixels[unit],
      });
      this.svg.dataset.originX = origin.x;
      this.svg.dataset.originY = origin.y;
      this.svg.dataset.voltScale = scale.V;
      this.svg.dataset.ampScale = scale.A;

      // The texts, measured in the labels' font off the page.
      const angle = (p) => Shown(p.degrees, "°", Math.min(digits, ANGLE_DIGITS));
      arrows.forEach(({phasor}, k) => {
        const text = `${phasor.symbol} ∠${angle(phasor)}`;
        const label = this.items[k].label;
        if (label.textContent !== text) label.textContent = text;
      });
      const bars = this.bars.map((bar) => {
        const unit = bar.group.dataset.unit;
        // About a third of the plot's width, in volts or amperes.
        const length =
          pixels[unit] > 0 ? RoundLength(((across * 0.3) / pixels[unit]) * size[unit]) : 0;
        const text = `${unit === "V" ? "voltages" : "currents"}: ${Shown(length, unit, 3)}`;
        if (bar.text.textContent !== text) bar.text.textContent = text;
        return {bar, length, unit};
      });
      const widths = this.items.map((item) => this.TextWidth(item.label.textContent));
      const barWidths = bars.map(({bar}) => this.TextWidth(bar.text.textContent));
      const axisWidth = this.TextWidth(this.axisLabel.textContent);

      // The axis through the origin, the reference's direction.
      const axisEnd = width - PAD / 2;
      this.axis.setAttribute("x1", PAD / 2);
      this.axis.setAttribute("x2", axisEnd);
      this.axis.setAttribute("y1", origin.y);
      this.axis.setAttribute("y2", origin.y);
      this.axisLabel.setAttribute("x", axisEnd - axisWidth / 2);
      this.axisLabel.setAttribute("y", origin.y - 6);
      const taken = [BoxAround(axisEnd - axisWidth / 2, origin.y - 6 - FONT / 3, axisWidth)];
      const segments = [{from: {x: PAD / 2, y: origin.y}, to: {x: axisEnd, y: origin.y}}];

      const drawn = arrows.map(({phasor, from, to}) => ({
        phasor,
        from: place(phasor.unit, from),
        to: place(phasor.unit, to),
      }));
      // An arrow shorter than a pixel is left out of the drawing (it is in
      // the words); it has no direction to draw a head along.
      for (const each of drawn) {
        each.shown = Math.hypot(each.to.x - each.from.x, each.to.y - each.from.y) >= MIN_PIXELS;
        if (each.shown) segments.push(each);
      }

      // The angle of the current from the reference, as an arc.
      const current = drawn.find((each) => each.phasor.role === "current");
      this.arc.setAttribute("d", current ? this.ArcPath(origin, current.phasor.degrees) : "");

      drawn.forEach((arrow, k) => {
        const {line, head, leader, label} = this.items[k];
        const {from, to} = arrow;
        const shown = arrow.shown;
        line.setAttribute("x1", from.x.toFixed(3));
        line.setAttribute("y1", from.y.toFixed(3));
        line.setAttribute("x2", to.x.toFixed(3));
        line.setAttribute("y2", to.y.toFixed(3));
        line.setAttribute("visibility", shown ? "visible" : "hidden");
        head.setAttribute("d", shown ? this.HeadPath(from, to) : "");
        leader.setAttribute("visibility", "hidden");
        label.setAttribute("visibility", shown ? "visible" : "hidden");
        if (!shown) return;
        const spot = this.LabelSpot(arrow, widths[k], taken, segments, width, plotHeight);
        label.setAttribute("x", spot.x.toFixed(1));
        label.setAttribute("y", (spot.y + FONT / 3).toFixed(1));
        if (spot.far) {
          leader.setAttribute("x1", spot.anchor.x.toFixed(1));
          leader.setAttribute("y1", spot.anchor.y.toFixed(1));
          leader.setAttribute("x2", spot.x.toFixed(1));
          leader.setAttribute(
            "y2",
            (spot.y + (spot.anchor.y > spot.y ? LINE / 2 : -LINE / 2)).toFixed(1),
          );
          leader.setAttribute("visibility", "visible");
        }
        taken.push(BoxAround(spot.x, spot.y, widths[k]));
      });

      // The scale bars, under the plot and under every label.
      let y = Math.max(plotHeight, ...taken.map((box) => box.bottom)) + LINE;
      for (const [k, {bar, length, unit}] of bars.entries()) {
        const along = (length / size[unit]) * pixels[unit];
        const shown = length > 0 && Number.isFinite(along);
        bar.group.setAttribute("visibility", shown ? "visible" : "hidden");
        if (!shown) continue;
        bar.line.setAttribute("x1", PAD);
        bar.line.setAttribute("x2", PAD + along);
        bar.line.setAttribute("y1", y);
        bar.line.setAttribute("y2", y);
        bar.ends.setAttribute("d", `M${PAD} ${y - 5}v10M${PAD + along} ${y - 5}v10`);
        bar.text.setAttribute("x", PAD + along + 8);
        bar.text.setAttribute("y", y + FONT / 3);
        taken.push({
          left: PAD,
          right: PAD + along + 8 + barWidths[k],
          top: y - LINE / 2,
          bottom: y + LINE / 2,
        });
        y += LINE + 4;
      }

      // The frame around everything drawn.
      const left = Math.floor(Math.min(0, ...taken.map((box) => box.left - 2)));
      const top = Math.floor(Math.min(0, ...taken.map((box) => box.top - 2)));
      const right = Math.ceil(Math.max(width, ...taken.map((box) => box.right + 2)));
      const bottom = Math.ceil(Math.max(y, ...taken.map((box) => box.bottom + 2)));
      this.svg.setAttribute("viewBox", `${left} ${top} ${right - left} ${bottom - top}`);
      for (const [name, value] of Object.entries({
        x: left,
        y: top,
        width: right - left,
        height: bottom - top,
      })) {
        this.paper.setAttribute(name, value);
      }
      this.svg.setAttribute("width", right - left);
      this.svg.setAttribute("height", bottom - top);
      this.Describe(kind, phasors, digits);
    }

    // The width of `text` in the labels' font, in pixels. A canvas measures
    // it without laying out the page (an SVG text's own length would make
    // the browser lay out everything the update changed before it).
    TextWidth(text) {
      if (!this.measure) {
        this.measure = document.createElement("canvas").getContext("2d");
        this.measure.font = `${FONT}px ${FONT_FAMILY}`;
        this.widths = new Map();
      }
      let width = this.widths.get(text);
      if (width === undefined) {
        if (this.widths.size > 1000) this.widths.clear();
        width = this.measure.measureText(text).width;
        this.widths.set(text, width);
      }
      return width;
    }

    // An arrowhead at `to`, pointing along the arrow; shorter on a short arrow.
    HeadPath(from, to) {
      const length = Math.hypot(to.x - from.x, to.y - from.y);
      const size = Math.min(HEAD, length * 0.45);
      const [ux, uy] = [(to.x - from.x) / length, (to.y - from.y) / length];
      const [bx, by] = [to.x - ux * size, to.y - uy * size];
      const half = size * 0.45;
      const point = (x, y) => `${x.toFixed(2)} ${y.toFixed(2)}`;
      return `M${point(to.x, to.y)}L${point(bx - uy * half, by + ux * half)}L${point(bx + uy * half, by - ux * half)}Z`;
    }

    // An arc from the axis to the angle `degrees`, of a fixed radius.
    ArcPath(origin, degrees) {
      if (Math.abs(degrees) < 0.5) return "";
      const radius = 30;
      const radians = (degrees * Math.PI) / 180;
      const end = {
        x: origin.x + radius * Math.cos(radians),
        y: origin.y - radius * Math.sin(radians),
      };
      const large = Math.abs(degrees) > 180 ? 1 : 0;
      const sweep = degrees > 0 ? 0 : 1;
      return `M${origin.x + radius} ${origin.y}A${radius} ${radius} 0 ${large} ${sweep} ${end.x.toFixed(2)} ${end.y.toFixed(2)}`;
    }

    // Where a label of `width` goes beside its arrow: the first of a few
    // places along either side that crosses no arrow, no label placed and
    // no edge of the plot; where none is free, further out on either side,
    // a step at a time, with a leader back to the arrow.
    LabelSpot(arrow, width, taken, segments, plotWidth, plotHeight) {
      const {from, to} = arrow;
      const length = Math.hypot(to.x - from.x, to.y - from.y);
      const [ux, uy] = [(to.x - from.x) / length, (to.y - from.y) / length];
      const normal = {x: -uy, y: ux};
      // How far the centre must stand from the line for the box to clear it.
      const clear = Math.abs(normal.x) * (width / 2 + 2) + Math.abs(normal.y) * (LINE / 2) + GAP;
      const free = (box, inPlot) =>
        !taken.some((other) => overlaps(box, other)) &&
        !segments.some((segment) => SegmentCrosses(segment.from, segment.to, box)) &&
        (!inPlot ||
          (box.left >= 0 && box.right <= plotWidth && box.top >= 0 && box.bottom <= plotHeight));
      for (const t of [0.5, 0.35, 0.65, 0.2, 0.8]) {
        const anchor = {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t};
        for (const side of [1, -1]) {
          const spot = {
            x: anchor.x + normal.x * clear * side,
            y: anchor.y + normal.y * clear * side,
          };
          if (free(BoxAround(spot.x, spot.y, width), true)) return {...spot, anchor, far: false};
        }
      }
      const anchor = {x: (from.x + to.x) / 2, y: (from.y + to.y) / 2};
      for (let step = 1; step < 400; ++step) {
        for (const side of [1, -1]) {
          const away = clear + step * (LINE / 2);
          const spot = {x: anchor.x + normal.x * away * side, y: anchor.y + normal.y * away * side};
          if (free(BoxAround(spot.x, spot.y, width), false)) return {...spot, anchor, far: true};
        }
      }
      return {x: anchor.x, y: anchor.y + 400 * LINE, anchor, far: true};
    }

    // The diagram in words, for a screen reader and the downloaded file.
    Describe(kind, phasors, digits) {
      const value = (p) =>
        p.magnitude > 0
          ? `${p.symbol} ${Shown(p.magnitude, p.unit, digits)} at ${Shown(p.degrees, "°", digits)}`
          : `${p.symbol} 0 ${p.unit}`;
      const voltages = phasors.filter((p) => p.unit === "V");
      const currents = phasors.filter((p) => p.unit === "A");
      const series = kind.startsWith("series");
      const chain = phasors.filter((p) => p.role === (series ? "drop" : "branch"));
      const total = series
        ? (phasors.find((p) => p.role === "terminal") ?? phasors[0])
        : phasors.find((p) => p.role === "current");
      const sentence =
        `Phasor diagram of the ${KindTitle(kind).replace(/^\w/, (c) => c.toLowerCase())}, angles from the source ` +
        `voltage V at 0°. Voltages: ${voltages.map(value).join("; ")}. ` +
        `Currents: ${currents.map(value).join("; ")}. ` +
        `${chain.map((p) => p.symbol).join(" + ")} = ${total.symbol}` +
        (phasors.some((p) => p.role === "sourceDrop") ? "; VT + VRS = V." : ".");
      if (this.words.textContent !== sentence) this.words.textContent = sentence;
      this.title.textContent = sentence;
    }

    Download() {
      if (this.svg.hidden) return;
      const text = new XMLSerializer().serializeToString(this.svg);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
      link.download = `${this.last ? this.last[0] : "circuit"}-phasors.svg`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }
  }

  return {PhasorDiagram, ArrowsOf};
})();
