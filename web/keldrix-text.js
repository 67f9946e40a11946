// The screen as text, kept from the same cells as the canvas: a layer of
// 25 transparent lines over the canvas, in the same glyphs and cell sizes,
// so that a drag, a triple click or Ctrl+A selects what the screen shows
// and the browser's copy takes it; and a live region that tells a screen
// reader what a key brought up (a menu's choices, a field's prompt, the
// rows of a results window). Rows that change by themselves (the clock,
// the help pages' running hint) are not read out, and the lines follow
// them at most once a second: the text is brought up to date whenever the
// program waits for a key after one, or a selection begins.
"use strict";
/* exported keldrixText */

const keldrixText = (() => {
  // Frames, shading and blocks say nothing to a listener.
  const DRAWING = /[\u2500-\u259f\u25a0-\u25ff\u2190-\u21ff\u00b7\u2219]+/g;

  const text = {
    lines: [],
    stale: new Set(), // rows whose line waits for the selection to end
    unspoken: new Set(), // rows changed since the last key, not read out yet
    keyPending: true, // the first screen that waits for a key is read out
    refreshedAt: -Infinity,

    attach(renderer) {
      this.renderer = renderer;
      this.layer = document.getElementById("text");
      this.live = document.getElementById("spoken");
      for (let row = 0; row < renderer.rows; ++row) {
        const line = document.createElement("div");
        line.textContent = " ".repeat(renderer.columns);
        this.layer.append(line);
        this.lines.push(line);
      }
      renderer.listeners.push((cells) => this.cellsChanged(cells));
      (renderer.fitListeners ??= []).push(() => this.fit());
      document.addEventListener("selectionchange", () => {
        if (!this.selecting()) this.refresh();
      });
      this.layer.addEventListener("selectstart", () => this.refresh());
    },

    // The layer's glyphs take the canvas's cells: one advance per cell, one
    // line per row.
    fit() {
      const ratio = window.devicePixelRatio || 1;
      const style = this.layer.style;
      style.fontSize = `${this.renderer.fontSize / ratio}px`;
      style.lineHeight = `${this.renderer.cellHeight / ratio}px`;
    },

    cellsChanged(cells) {
      const columns = this.renderer.columns;
      for (const index of cells) {
        const row = Math.floor(index / columns);
        this.stale.add(row);
        this.unspoken.add(row);
      }
    },

    // A line under the reader's selection is left as it is until the
    // selection ends, so that the clock's tick does not undo a drag.
    selecting() {
      const selection = document.getSelection();
      return selection && !selection.isCollapsed && selection.containsNode(this.layer, true);
    },

    refresh() {
      if (this.selecting()) return;
      this.refreshedAt = performance.now();
      // Each line keeps its one text node: changing its words costs the
      // browser less than a new node would.
      for (const row of this.stale) {
        const line = this.renderer.rowText(row);
        const words = this.lines[row].firstChild;
        if (words.data !== line) words.data = line;
      }
      this.stale.clear();
    },

    // A key reached the program: what it changes is read out once the
    // program waits for the next one.
    keyTaken() {
      // A key moves the screen on: a selection of the old one ends.
      if (this.selecting()) document.getSelection().removeAllRanges();
      this.keyPending = true;
      this.unspoken.clear();
    },

    waitingForKey() {
      if (!this.keyPending) {
        if (this.stale.size > 0 && performance.now() - this.refreshedAt >= 1000) this.refresh();
        return;
      }
      this.keyPending = false;
      this.refresh();
      const spoken = [...this.unspoken]
        .sort((a, b) => a - b)
        .map((row) => this.renderer.rowText(row).replace(DRAWING, " ").replace(/\s+/g, " ").trim())
        .filter((line) => line !== "");
      this.unspoken.clear();
      if (spoken.length > 0) this.live.textContent = spoken.join("\n");
    },

    // Ctrl+A over the page selects the screen's text alone.
    selectScreen() {
      this.refresh();
      const range = document.createRange();
      range.selectNodeContents(this.layer);
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
    },

    // Puts `words` on the clipboard; the asynchronous clipboard where the
    // page may use it, the older copy command elsewhere (a page opened from
    // a file).
    async copy(words) {
      try {
        await navigator.clipboard.writeText(words);
        return true;
      } catch {
        const focused = document.activeElement;
        const holder = document.createElement("textarea");
        holder.value = words;
        holder.setAttribute("readonly", "");
        holder.style.position = "fixed";
        holder.style.opacity = "0";
        document.body.append(holder);
        holder.select();
        const done = document.execCommand("copy");
        holder.remove();
        focused?.focus?.({preventScroll: true});
        return done;
      }
    },
  };

  return text;
})();
