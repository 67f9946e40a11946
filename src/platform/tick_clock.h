// The PC tick clock, derived from the time of day.
//
// The program measures its pauses in ticks of 1193180 / 65536 (about 18.2)
// per second, counted from midnight and starting again there. These pure
// functions turn clock readings into ticks and tick boundaries back into
// monotonic deadlines, so that a wait across midnight still lasts its
// length.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace keldrix {

inline constexpr std::int64_t kNanosPerDay = 86'400'000'000'000;
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
inline constexpr double kNanosPerTick = 65536.0e9 / 1193180.0;

// Ticks since midnight at `nanosSinceMidnight` (0 to 1 573 040).
std::uint32_t TicksAtTimeOfDay(std::int64_t nanosSinceMidnight);

// The time of day, in nanoseconds since midnight, at which tick `tick`
// begins. Ticks past the end of the day continue the same count, so the
// result may exceed one day.
std::int64_t TimeOfDayOfTick(std::int64_t tick);

inline std::uint32_t TickCount(const ClockReading& now) {
  return TicksAtTimeOfDay(now.nanosSinceMidnight);
}

// The monotonic deadline of the `n`-th tick boundary after `now` (n >= 1):
// the moment at which the tick counter has advanced n times.
std::int64_t TickBoundaryDeadline(const ClockReading& now, std::int64_t n);

// A duration in ticks as nanoseconds, rounded to the nearest nanosecond.
std::int64_t NanosOfTicks(double ticks);

}  // namespace keldrix
