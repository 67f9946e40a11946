// PauseTicks counts changes of the low byte of the tick counter. The byte
// it read last is kept in the console between calls, so a tick that has
// passed since the previous pause ended counts at once: a wipe that spends
// time painting between its pauses does not get slower for it. While the
// byte stands still the pause sleeps until the last tick boundary it waits for.
#include "effects/pause_ticks.h"

#include <cstdint>

#include "platform/tick_clock.h"

namespace keldrix {

void PauseTicks(TextConsole& console, int n) {
  const int wanted = static_cast<std::int16_t>(n);  // a 16-bit count
  int seen = 0;
  while (seen < wanted) {
    const ClockReading now = console.ReadClock();
    const std::uint8_t previous = console.pauseTickByte();
    const auto current = static_cast<std::uint8_t>(TickCount(now) & 0xFF);
    console.setPauseTickByte(current);
    if (current != previous) {
      ++seen;
      continue;
    }
    // The byte stands still: each boundary still to come is one change, so
    // the pause sleeps through all of them in one wait. The boundaries are
    // found one from the other, as waking at each would find them (the
    // day's last tick is short), so that the pause ends where it would
    // have, with one wake-up instead of one a tick.
    ClockReading at = now;
    std::int64_t deadline = now.monotonicNanos;
    for (int boundary = seen; boundary < wanted; ++boundary) {
      deadline = TickBoundaryDeadline(at, 1);
      at.nanosSinceMidnight += deadline - at.monotonicNanos;
      if (at.nanosSinceMidnight >= kNanosPerDay) at.nanosSinceMidnight -= kNanosPerDay;
      at.monotonicNanos = deadline;
    }
    while (console.ReadClock().monotonicNanos < deadline) console.SleepUntil(deadline);
    console.setPauseTickByte(static_cast<std::uint8_t>(TickCount(console.ReadClock()) & 0xFF));
    seen = wanted;
  }
}

}  // namespace keldrix
