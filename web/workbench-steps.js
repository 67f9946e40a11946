// The workbench's worked solution: the steps `keldrix solve ... --steps
// --json` gives in its "steps" array, each a list item a screen reader
// reads as one: what is found, its formula, the formula with the circuit's
// numbers put in, and the result. The page writes out the command's own
// texts and works nothing out itself.
"use strict";
/* global workbenchBase */
/* exported workbenchSteps */

const workbenchSteps = (() => {
  const {Element} = workbenchBase;

  // The lines of one step, as the command line's text writes them.
  function StepLines(step) {
    const lines = [`${step.symbol} = ${step.formula}`];
    // A formula of one name ("Re Z = R") needs no line of numbers.
    if (step.substituted !== null && step.substituted !== step.shown) {
      lines.push(`= ${step.substituted}`);
    }
    lines.push(`= ${step.shown}${step.remark ? ` ${step.remark}` : ""}`);
    return lines;
  }

  class WorkedSolution {
    constructor(list, note) {
      this.list = list;
      this.note = note;
      this.shown = null;
    }

    // Shows the steps, or none (`steps` null) when the circuit has no
    // results; the list is rebuilt only when a step's text changed.
    Show(steps) {
      const texts = steps ? steps.map((step) => [step.name, ...StepLines(step)]) : [];
      const key = JSON.stringify(texts);
      if (key === this.shown) return;
      this.shown = key;
      this.list.replaceChildren(
        ...texts.map(([name, ...lines]) => {
          const item = Element("li", {class: "step"});
          item.append(Element("span", {class: "step-name"}, name));
          for (const line of lines) item.append(Element("span", {class: "step-line"}, line));
          return item;
        }),
      );
      this.list.hidden = texts.length === 0;
      this.note.textContent = texts.length === 0 ? "No steps: the circuit has no results yet." : "";
    }
  }

  return {WorkedSolution, StepLines};
})();
