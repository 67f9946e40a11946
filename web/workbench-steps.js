// The workbench's worked solution: the steps `keldrix solve ... --steps
// --json` gives in its "steps" array, each a list item a screen reader
// reads as one: what is found, its formula, the formula with the circuit's
// numbers put in, and the result. The page writes out the command's own
// texts and works nothing out itself.
"use strict";
/* global workbenchBase, workbenchCalls */
/* exported workbenchSteps */

const workbenchSteps = (() => {
  const {Element} = workbenchBase;
  const {RunCommand} = workbenchCalls;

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
      this.request = null;
      this.pending = false;
    }

    // Follows the circuit of `words` (solve's words; null when it has no
    // results) at `digits`. The steps are asked for in the browser's next
    // idle moment, after the results and charts of a keystroke are shown,
    // and only for the last circuit typed.
    Follow(words, digits) {
      this.request = words ? [...words, "--json", "--steps", "--digits", String(digits)] : null;
      if (this.pending) return;
      this.pending = true;
      (window.requestIdleCallback ?? setTimeout)(() => {
        this.pending = false;
        const answer = this.request ? RunCommand(this.request) : null;
        const solved = answer && (answer.status === 0 || answer.status === 1);
        this.Show(solved ? JSON.parse(answer.out).steps : null);
      });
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
