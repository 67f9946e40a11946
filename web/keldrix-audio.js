// The page's sound: the program's tones as square waves on the Web Audio
// clock. Browsers let a page sound only after the user has done something,
// so the audio starts with the first key or touch.
"use strict";

const keldrixAudio = (() => {
  const TONE_VOLUME = 0.08;  // square waves are loud
  const LOWEST_HERTZ = 37;   // below this the PC's speaker made no tone

  return {
    context: null,
    muted: false,

    start() {
      if (!this.context && window.AudioContext) this.context = new AudioContext();
      if (this.context && this.context.state === "suspended") this.context.resume();
    },

    // A tone `delaySeconds` from now, `seconds` long.
    play(hertz, delaySeconds, seconds) {
      keldrixNotify("tone", {hertz, delaySeconds, seconds, at: performance.now()});
      const audio = this.context;
      if (this.muted || !audio || audio.state !== "running" || hertz < LOWEST_HERTZ) return;
      const start = audio.currentTime + delaySeconds;
      const oscillator = new OscillatorNode(audio, {type: "square", frequency: hertz});
      const volume = new GainNode(audio, {gain: TONE_VOLUME});
      oscillator.connect(volume).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(start + seconds);
    },

    toggleMuted(button) {
      this.muted = !this.muted;
      button.textContent = this.muted ? "Sound off" : "Sound on";
      button.setAttribute("aria-pressed", String(this.muted));
    },
  };
})();
