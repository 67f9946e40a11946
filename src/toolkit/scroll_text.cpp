// ScrollText: a hint such as "Press any key to continue..." that runs
// leftwards through a fixed window, one character every tenth of a second,
// until the user presses a key. Between two pictures the program waits in
// the platform for a key until the next step's tick boundary, so the
// marquee costs no processor time and a key ends the page the moment it
// arrives instead of at the next step.
#include "toolkit/scroll_text.h"

#include <cstdint>
#include <string>

#include "platform/tick_clock.h"
#include "toolkit/fast_print.h"
#include "toolkit/waits.h"

namespace keldrix {
namespace {

constexpr int kDefaultCentre = 40;
constexpr float kStepSeconds = 0.1f;

// centre - length / 2, a half going to the even neighbour.
int StartColumn(int centre, int length) {
  const int twice = 2 * centre - length;
  if (twice % 2 == 0) return twice / 2;
  const int below = twice >= 0 ? twice / 2 : -((1 - twice) / 2);  // the half rounded down
  return below % 2 == 0 ? below : below + 1;
}

// Waits until the seconds clock, which moves in whole ticks, shows at
// least a tenth of a second more than now, or until a key is waiting,
// whichever comes first. The ticks are counted on past midnight, so the
// step keeps its length when the clock starts again at 0.
void WaitOneStep(TextConsole& console) {
  const ClockReading now = console.ReadClock();
  const float target = SecondsClock(now) + kStepSeconds;
  const std::int64_t tick = TickCount(now);
  std::int64_t ticks = 1;
  for (; ticks < 4; ++ticks) {
    ClockReading later;
    later.nanosSinceMidnight = TimeOfDayOfTick(tick + ticks);
    if (SecondsClock(later) >= target) break;
  }
  const std::int64_t deadline = TickBoundaryDeadline(now, ticks);
  // A wait may also end for reasons of the platform's own (on the virtual
  // platform, a script's pause running out) with neither a key nor the
  // deadline reached: then it goes on to the deadline.
  while (!console.WaitForKey(deadline)) {
    if (console.ReadClock().monotonicNanos >= deadline) return;
  }
}

}  // namespace

void ScrollText(TextConsole& console, int row, int& centre, Colours colours,
                std::string_view text) {
  if (centre == 0) centre = kDefaultCentre;
  const std::size_t length = text.size();
  std::size_t position = 0;
  for (;;) {
    if (++position > length) position = 1;
    int start = StartColumn(centre, static_cast<int>(length));
    std::string shown(text.substr(position - 1));
    shown.append(text.substr(0, position - 1));
    PrintAt(console, row, start, colours, shown);
    WaitOneStep(console);
    if (!console.PollKey().empty()) return;
  }
}

}  // namespace keldrix
