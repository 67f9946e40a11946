// The timed waits. Each one turns its length into a tick-boundary deadline
// on the monotonic clock and sleeps there in one platform call, so a wait
// costs no processor time and still lasts its length when the tick counter
// starts again from 0 at midnight.
#include "toolkit/waits.h"

#include <cstdint>

#include "platform/tick_clock.h"

namespace keldrix {
namespace {

// The waits see their count as an unsigned 16-bit number, as the counter
// arithmetic they stand for did: -1 means 65535 ticks.
std::int64_t UnsignedCount(int n) {
  return static_cast<std::uint16_t>(n);
}

constexpr std::int64_t kTicksPerWaitSecond = 18;  // a round 18, not 18.2

void SleepTickBoundaries(TextConsole& console, std::int64_t ticks) {
  if (ticks == 0) return;
  console.SleepUntil(TickBoundaryDeadline(console.ReadClock(), ticks));
}

}  // namespace

void WaitTicks(TextConsole& console, int n) {
  SleepTickBoundaries(console, UnsignedCount(n));
}

void WaitSeconds(TextConsole& console, int n) {
  SleepTickBoundaries(console, kTicksPerWaitSecond * UnsignedCount(n));
}

float SecondsClock(const ClockReading& now) {
  const double secondsPerTick = 1.0 / kTicksPerSecond;
  return static_cast<float>(static_cast<double>(TickCount(now)) * secondsPerTick);
}

}  // namespace keldrix
