// PauseTicks counts changes of the low byte of the tick counter. The byte
// it read last is kept in the console between calls, so a tick that has
// passed since the previous pause ended counts at once: a wipe that spends
// time painting between its pauses does not get slower for it. While the
// byte stands still the pause sleeps until the next tick boundary.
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
    } else {
      console.SleepUntil(TickBoundaryDeadline(now, 1));
    }
  }
}

}  // namespace keldrix
