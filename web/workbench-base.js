// The workbench page's shared ground: the circuit kinds and the letters of
// their fields, and the small makers of page and drawing elements that
// every other part of the page uses. The parts are plain scripts loaded in
// order (workbench.html names them); each keeps its names inside and hands
// out one object.
"use strict";
/* exported workbenchBase */

const workbenchBase = (() => {
  const FIELD_LETTERS = ["R", "L", "C", "V", "F"];
  // The real parts' resistances: optional, each where the kind has its part.
  const REAL_PART_LETTERS = ["DCR", "ESR", "RS"];
  const PART_NAMES = {R: "resistor", L: "inductor", C: "capacitor"};
  const DEFAULTS = {kind: "series-rlc", R: "100", L: "10m", C: "1u", V: "10", F: "1k", digits: "4"};
  const SVG_NS = "http://www.w3.org/2000/svg";

  const $ = (id) => document.getElementById(id);

  // ---- The circuit the form describes -------------------------------------

  function KindOf(form) {
    return `${form.elements.connection.value}-${form.elements.parts.value}`;
  }

  // The fields of a kind: its parts, then the source's voltage and frequency.
  function LettersOf(kind) {
    const parts = kind.split("-")[1].toUpperCase().split("");
    return [...parts, "V", "F"];
  }

  // The letters of the kind's parts alone.
  function PartsOf(kind) {
    return LettersOf(kind).filter((letter) => letter in PART_NAMES);
  }

  function KindTitle(kind) {
    const [connection, parts] = kind.split("-");
    return `${connection[0].toUpperCase()}${connection.slice(1)} ${parts.toUpperCase()} circuit`;
  }

  // The words of `keldrix solve` for the form, or the fields still empty.
  // The real parts' resistances the kind has: DCR with a coil, ESR with a
  // capacitor, RS always.
  function RealPartsOf(kind) {
    const parts = PartsOf(kind);
    return REAL_PART_LETTERS.filter(
      (letter) => letter === "RS" || parts.includes(letter === "DCR" ? "L" : "C"),
    );
  }

  // NAME=VALUE for each real-part field of the kind that is filled in.
  function RealPartWords(kind, texts) {
    return RealPartsOf(kind)
      .filter((letter) => (texts[letter] ?? "").trim() !== "")
      .map((letter) => `${letter}=${texts[letter].trim()}`);
  }

  function SolveWords(kind, texts) {
    const letters = LettersOf(kind);
    const empty = letters.filter((letter) => texts[letter].trim() === "");
    const words = [
      "solve",
      kind,
      ...letters.map((letter) => `${letter}=${texts[letter].trim()}`),
      ...RealPartWords(kind, texts),
    ];
    return {words, empty};
  }

  function Capitalised(text) {
    return text[0].toUpperCase() + text.slice(1);
  }

  // ---- Elements -------------------------------------------------------------

  function Element(name, attributes = {}, text = null) {
    const element = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== null) element.textContent = text;
    return element;
  }

  function Svg(name, attributes, parent) {
    const element = document.createElementNS(SVG_NS, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (parent) parent.appendChild(element);
    return element;
  }

  function SvgText(parent, x, y, text, attributes = {}) {
    const element = Svg("text", {x, y, ...attributes}, parent);
    element.textContent = text;
    return element;
  }

  // A labelled text field in the form's style.
  function TextField(id, label, value) {
    const field = Element("div", {class: "field"});
    field.append(Element("label", {for: id}, label));
    field.append(
      Element("input", {id, type: "text", spellcheck: "false", autocapitalize: "off", value}),
    );
    return field;
  }

  // A table of `rows`, each a row heading then its cells, under `names`.
  function Table(names, rows) {
    const table = Element("table");
    const top = Element("tr");
    for (const name of names) top.append(Element("th", {scope: "col"}, name));
    const head = Element("thead");
    head.append(top);
    table.append(head);
    const body = Element("tbody");
    for (const [name, ...cells] of rows) {
      const row = Element("tr");
      row.append(Element("th", {scope: "row"}, name));
      for (const cell of cells) row.append(Element("td", {class: "value"}, cell));
      body.append(row);
    }
    table.append(body);
    return table;
  }

  return {
    FIELD_LETTERS,
    REAL_PART_LETTERS,
    RealPartsOf,
    RealPartWords,
    PART_NAMES,
    DEFAULTS,
    SVG_NS,
    $,
    KindOf,
    LettersOf,
    PartsOf,
    KindTitle,
    SolveWords,
    Capitalised,
    Element,
    Svg,
    SvgText,
    TextField,
    Table,
  };
})();
