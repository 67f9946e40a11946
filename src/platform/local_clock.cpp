// The local calendar reading shared by the real-clock platforms.
#include "platform/local_clock.h"

#include <algorithm>
#include <ctime>

#include "platform/monotonic_clock.h"

namespace keldrix {

namespace {
constexpr std::int64_t kLastSecondOfDay = 86'399;
}  // namespace

ClockReading ReadLocalClock(std::int64_t monotonicNanos) {
  ClockReading reading;
  reading.monotonicNanos = monotonicNanos;
  // Date and time come from this single reading, so they cannot fall on different sides of
  // midnight.
  timespec real{};
  clock_gettime(CLOCK_REALTIME, &real);
  tm local{};
  localtime_r(&real.tv_sec, &local);
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  // 23:59:60 adds up to 86400 and is cut to 86399; adding the nanoseconds still leaves it below a
  // full day.
  const std::int64_t seconds = std::min<std::int64_t>(
      kLastSecondOfDay, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  reading.nanosSinceMidnight = seconds * kNanosPerSecond + real.tv_nsec;
  return reading;
}

}  // namespace keldrix
