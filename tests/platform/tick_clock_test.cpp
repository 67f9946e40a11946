// The tick clock: ticks from the time of day, tick boundaries as deadlines,
// and waits that keep their length across midnight.
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace keldrix {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr double kTick = 65536.0e9 / 1193180.0;  // nanoseconds

TEST(TickClockTest, TicksSinceMidnight) {
  struct Case {
    std::int64_t nanos;
    std::uint32_t ticks;
  };
  const Case cases[] = {
      {0, 0},
      {54'925'493, 0},  // the first tick begins at 54 925 493.2 ns
      {54'925'494, 1},
      {kSecond, 18},
      {3600 * kSecond, 65543},
      {43'200 * kSecond, 786'520},
      {kNanosPerDay - 1, 1'573'040},
      {-5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TicksAtTimeOfDay(c.nanos), c.ticks) << c.nanos;
}

TEST(TickClockTest, EachTickBeginsWhereTheCountChanges) {
  for (std::int64_t tick : {1, 2, 18, 19, 65'543, 1'000'000, 1'573'040}) {
    const std::int64_t start = TimeOfDayOfTick(tick);
    EXPECT_EQ(TicksAtTimeOfDay(start), tick) << tick;
    EXPECT_EQ(TicksAtTimeOfDay(start - 1), tick - 1) << tick;
  }
  EXPECT_EQ(TimeOfDayOfTick(0), 0);
  EXPECT_GT(TimeOfDayOfTick(1'573'041), kNanosPerDay);  // the count goes on past midnight
}

TEST(TickClockTest, BoundaryDeadlinesKeepTheirLengthAcrossMidnight) {
  const std::int64_t times[] = {
      0,
      TimeOfDayOfTick(100),  // exactly on a boundary
      12 * 3600 * kSecond + 12'345,
      TimeOfDayOfTick(1'573'040) - 1,
      TimeOfDayOfTick(1'573'040),
      kNanosPerDay - 1,  // the last nanosecond of the day
  };
  for (std::int64_t timeOfDay : times) {
    for (std::int64_t n : {1, 2, 18, 1000}) {
      ClockReading now;
      now.monotonicNanos = 7'000 * kSecond + 3;
      now.nanosSinceMidnight = timeOfDay;
      const std::int64_t wait = TickBoundaryDeadline(now, n) - now.monotonicNanos;
      EXPECT_GT(wait, (n - 1) * kTick) << timeOfDay << " + " << n;
      EXPECT_LE(wait, n * kTick + 1) << timeOfDay << " + " << n;
      const std::int64_t end = timeOfDay + wait;
      if (end < kNanosPerDay) {  // within the day: exactly the n-th change of the count
        EXPECT_EQ(TicksAtTimeOfDay(end), TickCount(now) + n) << timeOfDay << " + " << n;
        EXPECT_EQ(TicksAtTimeOfDay(end - 1), TickCount(now) + n - 1) << timeOfDay << " + " << n;
      }
    }
  }
}

TEST(TickClockTest, DurationsInTicks) {
  EXPECT_EQ(NanosOfTicks(0), 0);
  EXPECT_EQ(NanosOfTicks(-3), 0);
  EXPECT_EQ(NanosOfTicks(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(NanosOfTicks(1), 54'925'493);
  EXPECT_EQ(NanosOfTicks(18), std::llround(18 * kTick));
  EXPECT_EQ(NanosOfTicks(0.5), 27'462'747);
  EXPECT_EQ(NanosOfTicks(1e300), static_cast<std::int64_t>(9.0e18));
}

}  // namespace
}  // namespace keldrix
