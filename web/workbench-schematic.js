// The workbench's schematic: the kind's circuit drawn as a picture, the
// source on the left and the parts in a row (series) or side by side
// (parallel), each labelled with the value typed for it.
"use strict";
/* global workbenchBase */
/* exported workbenchSchematic */

const workbenchSchematic = (() => {
  const {PartsOf, Svg, SvgText} = workbenchBase;

  function PartSymbol(letter, group) {
    const path = {
      R: "M-28 0H-18L-15 -8L-9 8L-3 -8L3 8L9 -8L15 8L18 0H28",
      L: "M-28 0H-20a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0a5 5 0 0 1 10 0H28",
      C: "M-28 0H-5M-5 -13V13M5 -13V13M5 0H28",
    }[letter];
    Svg("path", {d: path, class: "part"}, group);
  }

  function Label(letter, text) {
    const shown = text.trim() === "" ? "?" : text.trim();
    return `${letter} = ${shown.length > 12 ? shown.slice(0, 11) + "…" : shown}`;
  }

  function DrawSchematic(svg, kind, texts) {
    svg.replaceChildren();
    svg.setAttribute("viewBox", "0 0 430 200");
    const parts = PartsOf(kind);
    const series = kind.startsWith("series");
    const [left, top, bottom] = [112, 40, 160];
    // The source: a circle with one period of a sine wave inside.
    Svg("circle", {cx: left, cy: 100, r: 18, class: "part"}, svg);
    Svg("path", {d: `M${left - 11} 100q5.5 -12 11 0t11 0`, class: "part"}, svg);
    Svg("path", {d: `M${left} 82V${top}M${left} 118V${bottom}`, class: "wire"}, svg);
    SvgText(svg, left - 26, 96, Label("V", texts.V), {"text-anchor": "end"});
    SvgText(svg, left - 26, 116, Label("F", texts.F), {"text-anchor": "end"});
    if (series) {
      const [start, end] = [left + 30, 384];
      const step = (end - start) / parts.length;
      let x = left;
      const wire = [];
      parts.forEach((letter, k) => {
        const centre = start + step * (k + 0.5);
        wire.push(`M${x} ${top}H${centre - 28}`);
        x = centre + 28;
        const group = Svg("g", {transform: `translate(${centre} ${top})`}, svg);
        PartSymbol(letter, group);
        SvgText(svg, centre, top - 16, Label(letter, texts[letter]), {"text-anchor": "middle"});
      });
      wire.push(`M${x} ${top}H${end}V${bottom}H${left}`);
      Svg("path", {d: wire.join(""), class: "wire"}, svg);
    } else {
      const places = parts.length === 3 ? [184, 266, 348] : [204, 314];
      const last = places[parts.length - 1];
      Svg("path", {d: `M${left} ${top}H${last}M${left} ${bottom}H${last}`, class: "wire"}, svg);
      parts.forEach((letter, k) => {
        const x = places[k];
        Svg("path", {d: `M${x} ${top}V${72}M${x} ${128}V${bottom}`, class: "wire"}, svg);
        const group = Svg("g", {transform: `translate(${x} 100) rotate(90)`}, svg);
        PartSymbol(letter, group);
        SvgText(svg, x + 16, 105, Label(letter, texts[letter]));
        if (k < parts.length - 1) {
          Svg("circle", {cx: x, cy: top, r: 3.5, class: "dot"}, svg);
          Svg("circle", {cx: x, cy: bottom, r: 3.5, class: "dot"}, svg);
        }
      });
    }
  }

  return {DrawSchematic};
})();
