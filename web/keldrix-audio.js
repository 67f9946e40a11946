// The page's sound: the program's tones as square waves on the Web Audio
// clock. Browsers let a page sound only after the user has done something,
// so the audio starts with the first key or touch.
"use strict";
/* global keldrixNotify */
/* exported keldrixAudio */

const keldrixAudio = (() => {
  const TONE_VOLUME = 0.08; // square waves are loud
  const LOWEST_HERTZ = 37; // below this the PC's speaker made no tone
  // A running audio clock keeps a thread of the browser busy rendering
  // silence, so the clock is suspended once it has been quiet this long
  // (long enough that the tones of one chime or one screen share a run).
  const REST_AFTER_MS = 2000;

  return {
    context: null,
    muted: false,
    sounding: 0, // tones scheduled that have not ended yet
    resting: false, // suspended by the page itself, not by the browser
    restTimer: 0,

    start() {
      if (!this.context && window.AudioContext) this.context = new AudioContext();
      if (this.context && this.context.state === "suspended" && !this.resting)
        this.context.resume();
      if (this.context && this.sounding === 0) this.restLater(); // a clock no tone used
    },

    // A tone `delaySeconds` from now, `seconds` long.
    play(hertz, delaySeconds, seconds) {
      keldrixNotify("tone", {hertz, delaySeconds, seconds, at: performance.now()});
      const audio = this.context;
      if (this.muted || !audio || hertz < LOWEST_HERTZ) return;
      if (audio.state !== "running" && !this.resting) return; // not allowed to sound yet
      this.wake();
      // A suspended clock stands still, so a tone scheduled on it keeps its
      // delay from the moment the clock runs again.
      const start = audio.currentTime + delaySeconds;
      const oscillator = new OscillatorNode(audio, {type: "square", frequency: hertz});
      const volume = new GainNode(audio, {gain: TONE_VOLUME});
      oscillator.connect(volume).connect(audio.destination);
      ++this.sounding;
      oscillator.onended = () => {
        if (--this.sounding === 0) this.restLater();
      };
      oscillator.start(start);
      oscillator.stop(start + seconds);
    },

    wake() {
      clearTimeout(this.restTimer);
      if (this.resting) {
        this.resting = false;
        this.context.resume();
      }
    },

    restLater() {
      clearTimeout(this.restTimer);
      this.restTimer = setTimeout(() => {
        if (this.sounding > 0 || this.context.state !== "running") return;
        this.resting = true;
        this.context.suspend();
      }, REST_AFTER_MS);
    },

    toggleMuted(button) {
      this.muted = !this.muted;
      button.textContent = this.muted ? "Sound off" : "Sound on";
      button.setAttribute("aria-pressed", String(this.muted));
    },
  };
})();
