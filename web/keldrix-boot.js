// The page's start-up and the program's side of it: loads the pictures and
// the glyph font, starts the WebAssembly program, keeps the timers of its
// waits, keeps the keys it has read in the address's "#" part, and says in
// plain words when the program cannot start.
//
// The "#" part holds the keys the program has read, in the words of a
// keldrix-replay script ("14100<Enter>10m<Enter>..."). A page opened with
// such an address, or reloaded, types them again without their waits and
// lands on the same screen; the title sequence plays on a tab's first load
// only.
"use strict";
/* global keldrixNotify, keldrixRenderer, keldrixText, keldrixInput, keldrixAudio, Module */
/* exported keldrixBoot */

const keldrixBoot = (() => {
  const PICTURES = [
    "SOLVE.BIN",
    "KELDRIX.BIN",
    "COMPLEX.BIN",
    "COMPLEX2.BIN",
    "KELDRI.BIN",
    "KELDRIX.PSL",
    "ACHELP.PSL",
  ];
  const FONT = "KeldrixGlyphs";
  const TITLE_SEEN = "keldrix-title-seen";
  const ADDRESS_PERIOD_MS = 200;
  // The most of a link's "#" part that is typed again, in characters of
  // its script: some thousands of keys, far more than a session types, and
  // replayed in well under a second.
  const MOST_LINK_CHARACTERS = 20000;

  const boot = {
    pendingWait: null,
    keys: "",
    endedShown: false,
    failed: false,

    // --- The program's waits ----------------------------------------------
    // The program is parked until `milliseconds` have passed or, when
    // `wakeOnKey`, until a key arrives; `wakeUp` resumes it.
    wait(milliseconds, wakeOnKey, wakeUp) {
      if (wakeOnKey) {
        keldrixRenderer.followChanges();
        keldrixText.waitingForKey();
      }
      const timer = setTimeout(() => this.endWait(), milliseconds);
      this.pendingWait = {wakeOnKey, wakeUp, timer};
      keldrixNotify("wait", {milliseconds, wakeOnKey});
    },

    endWait() {
      const pending = this.pendingWait;
      if (!pending) return;
      this.pendingWait = null;
      clearTimeout(pending.timer);
      pending.wakeUp(0);
    },

    // The program's answer to a key or tap (see keldrixInput.pressKey).
    deliver(answer) {
      if (answer === 0) return;
      keldrixNotify("key", {answer, at: performance.now()});
      if (answer === 1 && this.pendingWait && this.pendingWait.wakeOnKey) {
        queueMicrotask(() => this.endWait());
      }
    },

    // --- The address ------------------------------------------------------
    // The keys of the address, or null for a tab's first, plain load.
    catchUpScript() {
      const {keys, fault} = readLink(location.hash.slice(1));
      if (fault) this.linkNotice(fault);
      let seen = false;
      try {
        seen = sessionStorage.getItem(TITLE_SEEN) === "1";
        sessionStorage.setItem(TITLE_SEEN, "1");
      } catch {
        // no storage for this page: every load is a first one
      }
      // The keys come back one by one as the program reads them again.
      this.keys = "";
      return keys !== "" || seen ? keys : null;
    },

    // The address follows the keys at once, then at most five times a
    // second while they come faster (a browser ignores an address that
    // changes hundreds of times in a few seconds, as a held key would make
    // it), and once more as the page is left.
    keyTaken(scriptText) {
      this.keys += scriptText;
      keldrixRenderer.keyTaken();
      keldrixText.keyTaken();
      if (this.addressTimer) {
        this.addressStale = true;
        return;
      }
      this.writeAddress();
      this.addressTimer = setTimeout(() => {
        this.addressTimer = null;
        if (this.addressStale) this.writeAddress();
      }, ADDRESS_PERIOD_MS);
    },

    writeAddress() {
      this.addressStale = false;
      history.replaceState(null, "", `#${encodeURIComponent(this.keys)}`);
    },

    // A one-line notice about the link the page was opened with; it goes
    // at the reader's first key or tap.
    linkNotice(message) {
      const line = document.getElementById("notice");
      line.textContent = `KELDRIX started, but ${message}.`;
      line.hidden = false;
    },

    // --- The end ----------------------------------------------------------
    ended() {
      this.endedShown = true;
      this.pendingWait = null;
      this.keys = "";
      this.addressStale = false;
      history.replaceState(null, "", location.pathname + location.search);
      document.getElementById("ended").hidden = false;
    },

    // After the end, Enter or a tap starts again.
    onEndedInput(event) {
      if (!this.endedShown) return false;
      if (event === null || event.key === "Enter") location.reload();
      return true;
    },

    // --- Start ------------------------------------------------------------
    status(message) {
      const line = document.getElementById("status");
      line.textContent = message;
      line.hidden = message === "";
    },

    fail(message) {
      if (this.failed) return;
      this.failed = true;
      this.status(message);
      document.getElementById("status").classList.add("failed");
    },

    // A picture is fetched from beside the page. One the host answers
    // "not found" for is simply not there, as a missing file is for the
    // program on a terminal: it is created empty and draws black. One that
    // cannot be fetched at all stops the start with a message.
    fetchPicture(name) {
      return fetch(name).then(
        (response) => (response.ok ? response.arrayBuffer() : null),
        () => {
          throw new Error(`the picture file ${name} could not be read`);
        },
      );
    },

    // The glyph font's bytes, for a painter in a worker; null where they
    // cannot be had (the page then paints on its own thread). They are
    // fetched from where the style sheet's @font-face finds the font (beside
    // the page, or inside it as a data: address).
    fetchFontBytes() {
      for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
          if (!(rule instanceof CSSFontFaceRule)) continue;
          const found = /url\(\s*(['"]?)([^'")]+)\1\s*\)/.exec(rule.style.getPropertyValue("src"));
          if (!found) continue;
          return fetch(new URL(found[2], document.baseURI))
            .then((response) => (response.ok ? response.arrayBuffer() : null))
            .catch(() => null);
        }
      }
      return Promise.resolve(null);
    },

    start() {
      if (typeof WebAssembly !== "object") {
        this.fail("KELDRIX cannot start: this browser does not run WebAssembly.");
        return;
      }
      keldrixRenderer.attach();
      keldrixText.attach(keldrixRenderer);
      keldrixInput.attach({
        renderer: keldrixRenderer,
        text: keldrixText,
        audio: keldrixAudio,
        deliver: (answer) => this.deliver(answer),
      });
      keldrixInput.deliverEnded = (event) => this.onEndedInput(event);
      document.getElementById("ended").addEventListener("click", () => location.reload());
      window.addEventListener("pagehide", () => {
        if (this.addressStale) this.writeAddress();
      });
      const loading = () => {
        this.status("");
        keldrixRenderer.listeners.splice(keldrixRenderer.listeners.indexOf(loading), 1);
      };
      keldrixRenderer.listeners.push(loading);

      const pictures = Promise.all(
        PICTURES.map((name) => this.fetchPicture(name).then((bytes) => [name, bytes])),
      );
      const font = document.fonts.load(`16px ${FONT}`).then((faces) => {
        if (faces.length === 0) throw new Error("the glyph font could not be read");
      });
      const loaded = Promise.all([pictures, font, this.fetchFontBytes()]);
      loaded.catch((error) =>
        this.fail(
          `KELDRIX cannot start: ${error.message}. ` +
            "Open keldrix.html, or serve the page's folder.",
        ),
      );
      window.Module = {
        page: this.programSide(),
        preRun: [
          () => {
            Module.addRunDependency("pictures and font");
            loaded.then(
              ([files, , fontBytes]) => {
                for (const [name, bytes] of files) {
                  if (bytes) Module.FS.writeFile(name, new Uint8Array(bytes));
                }
                keldrixRenderer.startPainter(fontBytes);
                Module.removeRunDependency("pictures and font");
              },
              () => {},
            );
          },
        ],
        onRuntimeInitialized() {
          keldrixInput.started();
          keldrixRenderer.fitToWindow();
        },
        onAbort: () => this.fail("KELDRIX stopped: the program could not run in this browser."),
        printErr: (text) => console.error(text),
      };
    },

    // What the program calls (src/platform/browser/browser_platform.cpp).
    programSide() {
      return {
        drawCells: (words) => keldrixRenderer.drawCells(words),
        setCursor: (row, column, look) => keldrixRenderer.setCursor(row, column, look),
        wait: (milliseconds, wakeOnKey, wakeUp) => this.wait(milliseconds, wakeOnKey, wakeUp),
        playTone: (hertz, delay, seconds) => keldrixAudio.play(hertz, delay, seconds),
        ended: () => this.ended(),
        keyTaken: (scriptText) => this.keyTaken(scriptText),
        fieldKeys: (letters) => keldrixInput.fieldKeys(letters),
        catchUpScript: () => this.catchUpScript(),
        linkNotice: (message) => this.linkNotice(message),
      };
    },
  };

  // The script of a link's "#" part, and what was wrong with it, if
  // anything: escapes that are cut short or do not spell UTF-8 are left out,
  // and a script longer than MOST_LINK_CHARACTERS is cut before the key that
  // would pass it.
  function readLink(encoded) {
    let keys;
    let fault = null;
    try {
      keys = decodeURIComponent(encoded);
    } catch {
      fault = "part of its link was damaged and left out";
      const decoder = new TextDecoder("utf-8");
      // A "%" with fewer than two hexadecimal digits after it is an
      // escape cut short: it goes, with the digit it kept.
      keys = encoded.replace(/((?:%[0-9a-f]{2})+)|%[0-9a-f]?/gi, (escapes, whole) => {
        if (!whole) return "";
        const bytes = Uint8Array.from(escapes.slice(1).split("%"), (pair) => parseInt(pair, 16));
        return decoder.decode(bytes).replace(/\ufffd/g, "");
      });
    }
    if (keys.length > MOST_LINK_CHARACTERS) {
      let end = MOST_LINK_CHARACTERS;
      // Never inside a <token>, nor between the halves of a surrogate pair.
      const open = keys.lastIndexOf("<", end - 1);
      if (open > keys.lastIndexOf(">", end - 1)) end = open;
      const code = keys.charCodeAt(end - 1);
      if (code >= 0xd800 && code <= 0xdbff) --end;
      keys = keys.slice(0, end);
      fault = `its link held more keys than the ${MOST_LINK_CHARACTERS} characters typed again`;
    }
    return {keys, fault};
  }

  return boot;
})();

window.keldrixPage = {
  renderer: keldrixRenderer,
  text: keldrixText,
  input: keldrixInput,
  audio: keldrixAudio,
  boot: keldrixBoot,
};
keldrixBoot.start();
