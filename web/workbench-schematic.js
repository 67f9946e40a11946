// The workbench's schematic: the kind's circuit drawn as a picture, the
// source on the left and the parts in a row (series) or side by side
// (parallel), each labelled with the value typed for it. Labels are placed
// by their measured width at the first of a few places beside their part
// that overlaps no drawing and no other label, and the picture's frame is
// fitted around everything drawn, so that no label is clipped.
"use strict";
/* global workbenchBase */
/* exported workbenchSchematic */

const workbenchSchematic = (() => {
  const {PartsOf, Svg, SvgText} = workbenchBase;
  const LINE = 18; // a label's line, in the picture's units
  const MARGIN = 6;

  function PartSymbol(letter, group) {
    const path = {
      R: "M-28 0H-18L-15 -8L-9 8L-3 -8L3 8L9 -8L15 8L18 0H28",
      L: "M-28 0H-20a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0H28",
      C: "M-28 0H-5M-5 -13V13M5 -13V13M5 0H28",
    }[letter];
    Svg("path", {d: path, class: "part"}, group);
  }

  // A long value is cut at 24 characters with an ellipsis; the whole of
  // it is in the field and the link.
  function Label(letter, text) {
    const shown = text.trim() === "" ? "?" : text.trim();
    return `${letter} = ${shown.length > 24 ? shown.slice(0, 23) + "…" : shown}`;
  }

  const overlaps = (a, b) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  // The box a label of `width` takes at the place {x, y, anchor}.
  function BoxAt(place, width) {
    const left =
      place.anchor === "end"
        ? place.x - width
        : place.anchor === "middle"
          ? place.x - width / 2
          : place.x;
    return {left: left - 2, right: left + width + 2, top: place.y - 13, bottom: place.y + 4};
  }

  // Puts each label at its first free place: one that crosses neither a
  // drawn box in `drawn` nor a label already placed; where none is free,
  // below its last place, a line at a time.
  function PlaceLabels(svg, labels, drawn) {
    const taken = [...drawn];
    for (const {text, places} of labels) {
      const element = SvgText(svg, 0, 0, text);
      const width = element.getComputedTextLength();
      let place = places.find((each) => !taken.some((box) => overlaps(BoxAt(each, width), box)));
      if (!place) {
        place = {...places[places.length - 1]};
        while (taken.some((box) => overlaps(BoxAt(place, width), box))) place.y += LINE;
      }
      element.setAttribute("x", place.x);
      element.setAttribute("y", place.y);
      element.setAttribute("text-anchor", place.anchor);
      taken.push(BoxAt(place, width));
    }
  }

  const Box = (left, top, right, bottom) => ({left, top, right, bottom});

  function DrawSchematic(svg, kind, texts) {
    svg.replaceChildren();
    const parts = PartsOf(kind);
    const series = kind.startsWith("series");
    const [left, top, bottom] = [112, 40, 160];
    const drawn = [Box(left - 20, 80, left + 20, 120), Box(left - 2, top, left + 2, bottom)];
    const labels = [];
    // The source: a circle with one period of a sine wave inside.
    Svg("circle", {cx: left, cy: 100, r: 18, class: "part"}, svg);
    Svg("path", {d: `M${left - 11} 100q5.5 -12 11 0t11 0`, class: "part"}, svg);
    Svg("path", {d: `M${left} 82V${top}M${left} 118V${bottom}`, class: "wire"}, svg);
    labels.push({text: Label("V", texts.V), places: [{x: left - 26, y: 96, anchor: "end"}]});
    labels.push({text: Label("F", texts.F), places: [{x: left - 26, y: 116, anchor: "end"}]});
    if (series) {
      const [start, end] = [left + 30, 384];
      const step = (end - start) / parts.length;
      let x = left;
      const wire = [];
      drawn.push(Box(left, top - 2, end, top + 2), Box(end - 2, top, end + 2, bottom));
      drawn.push(Box(left, bottom - 2, end, bottom + 2));
      parts.forEach((letter, k) => {
        const centre = start + step * (k + 0.5);
        wire.push(`M${x} ${top}H${centre - 28}`);
        x = centre + 28;
        const group = Svg("g", {transform: `translate(${centre} ${top})`}, svg);
        PartSymbol(letter, group);
        drawn.push(Box(centre - 28, top - 14, centre + 28, top + 14));
        // Above the part; below the wire, inside the loop; higher above.
        labels.push({
          text: Label(letter, texts[letter]),
          places: [
            {x: centre, y: top - 18, anchor: "middle"},
            {x: centre, y: top + 32, anchor: "middle"},
            {x: centre, y: top - 18 - LINE, anchor: "middle"},
            {x: centre, y: top + 32 + LINE, anchor: "middle"},
          ],
        });
      });
      wire.push(`M${x} ${top}H${end}V${bottom}H${left}`);
      Svg("path", {d: wire.join(""), class: "wire"}, svg);
    } else {
      const places = parts.length === 3 ? [184, 266, 348] : [204, 314];
      const last = places[parts.length - 1];
      Svg("path", {d: `M${left} ${top}H${last}M${left} ${bottom}H${last}`, class: "wire"}, svg);
      drawn.push(Box(left, top - 2, last, top + 2), Box(left, bottom - 2, last, bottom + 2));
      parts.forEach((letter, k) => {
        const x = places[k];
        Svg("path", {d: `M${x} ${top}V${72}M${x} ${128}V${bottom}`, class: "wire"}, svg);
        const group = Svg("g", {transform: `translate(${x} 100) rotate(90)`}, svg);
        PartSymbol(letter, group);
        drawn.push(Box(x - 14, 72, x + 14, 128), Box(x - 2, top, x + 2, bottom));
        // Beside the part, then under the circuit, a line for each part.
        labels.push({
          text: Label(letter, texts[letter]),
          places: [
            {x: x + 16, y: 105, anchor: "start"},
            {x: x + 16, y: 88, anchor: "start"},
            {x: x + 16, y: 124, anchor: "start"},
            {x, y: bottom + 22, anchor: "middle"},
          ],
        });
        if (k < parts.length - 1) {
          Svg("circle", {cx: x, cy: top, r: 3.5, class: "dot"}, svg);
          Svg("circle", {cx: x, cy: bottom, r: 3.5, class: "dot"}, svg);
        }
      });
    }
    PlaceLabels(svg, labels, drawn);
    // The frame around everything drawn, so that nothing is clipped.
    const box = svg.getBBox();
    const frame = [
      Math.floor(Math.min(0, box.x - MARGIN)),
      Math.floor(Math.min(0, box.y - MARGIN)),
      Math.ceil(Math.max(430, box.x + box.width + MARGIN)),
      Math.ceil(Math.max(200, box.y + box.height + MARGIN)),
    ];
    svg.setAttribute(
      "viewBox",
      `${frame[0]} ${frame[1]} ${frame[2] - frame[0]} ${frame[3] - frame[1]}`,
    );
  }

  return {DrawSchematic};
})();
