// The page's input: key presses, taps on the screen, the rows of touch
// keys and the hidden field a touch screen's own keyboard types into. Each
// becomes a key for the program (src/platform/browser), which answers
// whether it took it; what a key or a tap means is the program's business.
"use strict";
/* global Module */
/* exported keldrixInput */

const keldrixInput = (() => {
  const KEY_TEXT_BYTES = 64;
  const TAP_SLOP = 10; // CSS pixels a finger may slide and still tap
  // The page's own controls, which keep the keys that work them.
  const CONTROLS = "#controls button, #controls a";
  const FIELD_KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "-"];

  const input = {
    ready: false,
    fieldOpen: false,
    keyText: 0,
    codeText: 0,

    // `deliver(answer)` hands the program's answer to a key or tap to the
    // boot part, which wakes the program when it took one.
    attach({renderer, text, audio, deliver}) {
      Object.assign(this, {renderer, text, audio, deliver});
      this.typing = document.getElementById("typing");
      this.notice = document.getElementById("notice");
      this.keyRow = document.getElementById("keys");
      this.fieldRow = document.getElementById("field-keys");
      window.addEventListener("keydown", (event) => this.onKeyDown(event));
      window.addEventListener("pointerdown", () => audio.start());
      this.attachTaps(document.getElementById("screen"));
      for (const button of this.keyRow.querySelectorAll("button[data-key]")) {
        this.attachButton(button, () => this.pressKey(button.dataset.key));
      }
      this.attachButton(document.getElementById("typing-key"), () => this.typing.focus());
      const sound = document.getElementById("sound");
      this.attachButton(sound, () => audio.toggleMuted(sound));
      this.attachButton(document.getElementById("copy"), () => text.copy(renderer.text()));
      this.attachButton(document.getElementById("link"), () => text.copy(location.href));
      // A touch screen's own keyboard types into the hidden field; what it
      // types is passed on character by character.
      this.typing.addEventListener("input", (event) => this.onTyping(event));
    },

    started() {
      this.keyText = Module._malloc(KEY_TEXT_BYTES);
      this.codeText = Module._malloc(KEY_TEXT_BYTES);
      this.ready = true;
    },

    // The page's own buttons leave the focus where it was, so that a
    // touch screen's keyboard stays up while its field has the focus.
    attachButton(button, action) {
      const keepFocus = (event) => event.preventDefault();
      button.addEventListener("pointerdown", keepFocus);
      button.addEventListener("mousedown", keepFocus);
      button.addEventListener("click", () => {
        const typing = document.activeElement === this.typing;
        action();
        if (typing && document.activeElement !== this.typing) this.typing.focus();
      });
    },

    // Answers: 0 the program left the key to the browser, 1 it took it, 2
    // it refused it because its keyboard buffer was full.
    pressKey(key, code = "", ctrl = false, alt = false, shift = false) {
      this.audio.start();
      this.notice.hidden = true;
      if (!this.ready) return 0;
      Module.stringToUTF8(key, this.keyText, KEY_TEXT_BYTES);
      Module.stringToUTF8(code, this.codeText, KEY_TEXT_BYTES);
      const answer = Module._keldrix_key_press(
        this.keyText,
        this.codeText,
        (ctrl ? 1 : 0) | (alt ? 2 : 0) | (shift ? 4 : 0),
      );
      this.deliver(answer);
      return answer;
    },

    onKeyDown(event) {
      if (event.metaKey) return; // the system's own shortcuts
      // Tab and Shift+Tab move among the screen and the page's controls (the
      // program reads no Tab); Enter and Space work the focused control.
      if (event.key === "Tab") return;
      if ((event.key === "Enter" || event.key === " ") && event.target.closest?.(CONTROLS)) return;
      if (event.ctrlKey && !event.altKey && this.forTheBrowser(event)) return;
      if (this.deliverEnded?.(event)) return;
      if (this.pressKey(event.key, event.code, event.ctrlKey, event.altKey, event.shiftKey)) {
        event.preventDefault();
      }
    },

    // Selecting and copying the screen's text: Ctrl+A selects the screen
    // while no field is open (a field's editor has its own Ctrl+A), and
    // Ctrl+C copies whenever something is selected.
    forTheBrowser(event) {
      const letter = event.key.toLowerCase();
      if (letter === "a" && !this.fieldOpen) {
        event.preventDefault();
        this.text.selectScreen();
        return true;
      }
      return letter === "c" && document.getSelection().toString() !== "";
    },

    onTyping(event) {
      if (event.inputType === "deleteContentBackward") {
        this.pressKey("Backspace", "Backspace");
      } else if (event.inputType === "insertLineBreak") {
        this.pressKey("Enter", "Enter");
      } else {
        for (const character of event.data ?? "") this.pressKey(character);
      }
      this.typing.value = "";
    },

    // A finger's tap on a choice the program drew presses its key; a slide
    // (panning the screen, selecting) presses nothing. Mice select text.
    attachTaps(screen) {
      let down = null;
      screen.addEventListener("pointerdown", (event) => {
        down = event.pointerType === "mouse" ? null : {x: event.clientX, y: event.clientY};
      });
      screen.addEventListener("pointerup", (event) => {
        const start = down;
        down = null;
        if (!start || Math.hypot(event.clientX - start.x, event.clientY - start.y) > TAP_SLOP)
          return;
        const cell = this.renderer.cellAt(event.clientX, event.clientY);
        if (!cell || !this.ready) return;
        this.audio.start();
        if (this.deliverEnded?.(null)) return;
        this.notice.hidden = true;
        this.deliver(Module._keldrix_tap(cell.row, cell.column));
      });
      screen.addEventListener("pointercancel", () => (down = null));
    },

    // The field's own row of keys while one is open: the digits, the
    // point, the minus, the multiplier letters its prompt lists,
    // Backspace, Enter and Esc. `letters` is null when no field is open.
    fieldKeys(letters) {
      this.fieldOpen = letters !== null;
      this.fieldRow.hidden = !this.fieldOpen;
      this.keyRow.hidden = this.fieldOpen;
      if (!this.fieldOpen) return;
      this.fieldRow.replaceChildren();
      const add = (label, key, name) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = label;
        button.dataset.key = key;
        if (name) button.setAttribute("aria-label", name);
        this.attachButton(button, () => this.pressKey(key));
        this.fieldRow.append(button);
      };
      for (const key of FIELD_KEYS) add(key, key);
      for (const letter of letters) add(letter, letter);
      add("\u232b", "Backspace", "Backspace");
      add("Enter", "Enter");
      add("Esc", "Escape");
    },
  };

  return input;
})();
