/*
 * Converts between nanoseconds and ticks by an exact integer ratio, in 128 bits because the
 * products outgrow 64. A time rounds down to its tick and a tick rounds up to its first whole
 * nanosecond, so the two directions agree at each boundary. Only NanosOfTicks, which takes
 * fractional ticks, works in floating point.
 */
#include "platform/tick_clock.h"

#include <cmath>

namespace keldrix {
namespace {
__extension__ typedef __int128 Wide;  // products of nanoseconds and tick rates
// One tick is kTickNumerator / kTickDenominator nanoseconds, exactly.
constexpr Wide kTickNumerator = 65536LL * 1'000'000'000LL;
constexpr Wide kTickDenominator = 1193180;
}  // namespace

std::uint32_t TicksAtTimeOfDay(std::int64_t nanosSinceMidnight) {
  if (nanosSinceMidnight < 0) nanosSinceMidnight = 0;
  return static_cast<std::uint32_t>(static_cast<Wide>(nanosSinceMidnight) * kTickDenominator /
                                    kTickNumerator);
}

std::int64_t TimeOfDayOfTick(std::int64_t tick) {
  const Wide scaled = static_cast<Wide>(tick) * kTickNumerator;
  // Rounding down could name a moment still inside the tick before: tick 1 begins at about 54 925
  // 493.22 ns, so the result is 54 925 494.
  return static_cast<std::int64_t>((scaled + kTickDenominator - 1) / kTickDenominator);
}

std::int64_t TickBoundaryDeadline(const ClockReading& now, std::int64_t n) {
  const std::int64_t target = TimeOfDayOfTick(TickCount(now) + n);
  return now.monotonicNanos + (target - now.nanosSinceMidnight);
}

std::int64_t NanosOfTicks(double ticks) {
  // Written as a negation so that NaN gives 0 too.
  if (!(ticks > 0)) return 0;
  const double nanos = ticks * kNanosPerTick;
  // Clamped before rounding, as llround has no defined result beyond 64 bits.
  if (nanos > 9.0e18) return static_cast<std::int64_t>(9.0e18);
  return std::llround(nanos);
}

}  // namespace keldrix
