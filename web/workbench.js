// The workbench page: a form on the command line's engine. Every number
// on the page comes from the engine (the command line compiled to
// WebAssembly, workbench-engine.js) for the words the form makes, exactly
// as `keldrix solve ... --json` prints them; the page's scripts only read
// the form, lay the answers out and draw them. They come in parts, loaded
// in this order by workbench.html:
//
//   workbench-base.js       circuit kinds, field letters, element makers
//   workbench-calls.js      every call into the engine, numbers for people
//   workbench-schematic.js  the circuit's picture
//   workbench-chart.js      the chart over frequency
//   workbench-time.js       the chart over time (keldrix step)
//   workbench-phasor.js     the phasor diagram
//   workbench-studies.js    the design and tolerance tabs
//   workbench-steps.js      the worked solution (keldrix solve --steps)
//   workbench-form.js       the form, the results table and the address
//   workbench.js            this start-up
"use strict";
/* global workbenchCalls, workbenchForm, StartWorkbenchEngine */

(() => {
  // Packed into one file, the page stands beside keldrix.html, the program's
  // page packed the same way; served, beside the program's index.html.
  if (!document.querySelector("script[src]")) {
    document.getElementById("program-link").href = "keldrix.html";
  }

  window.workbench = StartWorkbenchEngine().then((engine) => {
    workbenchCalls.Attach(engine);
    const bench = new workbenchForm.Workbench();
    performance.mark("workbench-interactive");
    return bench;
  });
})();
