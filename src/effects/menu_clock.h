// MenuClock and ReadMenuKey: the menus' key reader and their live clock.
//
// While a menu waits for a key the clock draws the time of day on row 22
// once a second (tees at columns 33 and 47, the time from column 34). It is
// drawn only here, between steps, never inside a toolkit routine.
#pragma once

#include <cstdint>

#include "toolkit/colour_scheme.h"
#include "toolkit/text_console.h"

namespace keldrix {

class MenuClock {
 public:
  // The clock draws in the scheme's clock colours; the scheme outlives it.
  explicit MenuClock(const ColourScheme& scheme) : scheme_(scheme) {}

  // Runs the tick every second from now on, the first one a second from
  // now. A tick held back while paused is due at once instead: ReadMenuKey
  // draws it before it first waits, that is as soon as the menu is drawn.
  void Start(TextConsole& console);
  void Stop();
  // Ticks falling due while paused are held back (one is kept). Pausing a
  // clock that is not running changes nothing.
  void Pause();
  // Draws the tick if one is due; returns the monotonic deadline of the
  // next one (INT64_MAX when the clock is not running).
  std::int64_t DrawDueTick(TextConsole& console);

  enum class State { Stopped, Running, Paused };
  State state() const { return state_; }

 private:
  const ColourScheme& scheme_;
  State state_ = State::Stopped;
  std::int64_t nextTickNanos_ = 0;
};

// Waits for a key, letting the clock tick meanwhile, and returns the code
// of the key's last character (the scan code of an extended key).
int ReadMenuKey(TextConsole& console, MenuClock& clock);

}  // namespace keldrix
