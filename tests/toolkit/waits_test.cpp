// The timed waits on the virtual clock: how many tick boundaries they
// sleep over, that zero returns at once, and that a wait across midnight
// still lasts its length.
#include "toolkit/waits.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "toolkit/wait_key.h"

namespace keldrix {
namespace {

struct WaitFixture {
  explicit WaitFixture(VirtualStartTime start = {}) : platform(start), console(platform) {
    platform.Advance(12'345'678);  // start part-way into a tick
  }
  std::int64_t Ticks() { return TickCount(platform.ReadClock()); }
  VirtualPlatform platform;
  TextConsole console;
};

TEST(Waits, ZeroReturnsAtOnce) {
  WaitFixture f;
  const std::int64_t before = f.platform.NowNanos();
  WaitTicks(f.console, 0);
  WaitSeconds(f.console, 0);
  EXPECT_EQ(f.platform.NowNanos(), before);
}

// Each wait must end exactly on a tick boundary, n boundaries on, having
// lasted more than n - 1 and at most n tick periods.
void ExpectEndsOnBoundary(WaitFixture& f, std::int64_t startTicks, std::int64_t startNanos,
                          std::int64_t boundaries) {
  const ClockReading end = f.platform.ReadClock();
  EXPECT_EQ(f.Ticks() - startTicks, boundaries);
  EXPECT_EQ(end.nanosSinceMidnight, TimeOfDayOfTick(TickCount(end)) % kNanosPerDay);
  const double periods = (f.platform.NowNanos() - startNanos) / kNanosPerTick;
  EXPECT_GT(periods, boundaries - 1.0);
  EXPECT_LE(periods, boundaries + 1e-6);
}

TEST(Waits, TicksAndSecondsCountTickBoundaries) {
  struct Case {
    bool seconds;
    int n;
    std::int64_t boundaries;
  };
  const Case cases[] = {
      {false, 1, 1}, {false, 7, 7},   {false, -1, 65535},  // -1 is 65535 as unsigned 16-bit
      {true, 1, 18}, {true, 10, 180},                      // 18 a second, not 18.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.seconds ? "WaitSeconds " : "WaitTicks ") << c.n);
    WaitFixture f;
    const std::int64_t startTicks = f.Ticks();
    const std::int64_t startNanos = f.platform.NowNanos();
    if (c.seconds) {
      WaitSeconds(f.console, c.n);
    } else {
      WaitTicks(f.console, c.n);
    }
    ExpectEndsOnBoundary(f, startTicks, startNanos, c.boundaries);
  }
}

// The counter starts again from 0 at midnight, and the day's last tick is
// a short one, so a wait that crosses midnight cannot be pinned to counter
// values: it must end, within about a period of its length.
TEST(Waits, LastTheirLengthAcrossMidnight) {
  const struct {
    VirtualStartTime start;
    bool seconds;
    int n;
    double periods;
  } cases[] = {
      {{2026, 1, 5, 23, 59, 59}, true, 2, 36},
      {{2026, 12, 31, 23, 59, 59}, false, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    WaitFixture f(c.start);
    const std::int64_t startNanos = f.platform.NowNanos();
    if (c.seconds) {
      WaitSeconds(f.console, c.n);
    } else {
      WaitTicks(f.console, c.n);
    }
    const double periods = (f.platform.NowNanos() - startNanos) / kNanosPerTick;
    EXPECT_GT(periods, c.periods - 2);
    EXPECT_LE(periods, c.periods + 1e-6);
    EXPECT_NE(f.platform.ReadClock().day, c.start.day);  // it did cross midnight
  }
}

TEST(Waits, SecondsClockStepsOncePerTick) {
  VirtualPlatform platform({2026, 1, 5, 0, 0, 10});
  const ClockReading start = platform.ReadClock();
  const std::int64_t tick = TickCount(start);
  const std::int64_t tickStart = TimeOfDayOfTick(tick) - start.nanosSinceMidnight;
  const std::int64_t nextTick = TimeOfDayOfTick(tick + 1) - start.nanosSinceMidnight;

  platform.Advance(tickStart);  // tickStart <= 0: back to where the tick began
  const float atTickStart = SecondsClock(platform.ReadClock());
  platform.Advance(nextTick - tickStart - 1);
  EXPECT_EQ(SecondsClock(platform.ReadClock()), atTickStart);  // still the same tick
  platform.Advance(1);
  EXPECT_NEAR(SecondsClock(platform.ReadClock()) - atTickStart, 65536.0 / 1193180.0, 1e-5);
  EXPECT_NEAR(atTickStart, 10.0, 0.055);
}

// The key wait sleeps until a key comes and hands an extended key back
// whole, so its scan code is never read as a key of its own.
TEST(WaitForKeyPress, SleepsUntilTheKeyAndTakesExtendedKeysWhole) {
  VirtualPlatform platform;
  TextConsole console(platform);
  platform.AppendWait(5);
  platform.AppendKey(std::string("\0;", 2));  // F1
  platform.AppendKeys("x");
  EXPECT_EQ(WaitForKeyPress(console), std::string("\0;", 2));
  EXPECT_EQ(platform.NowNanos(), NanosOfTicks(5));
  EXPECT_GE(platform.PresentCount(), 1);  // the screen was shown before the wait
  EXPECT_EQ(WaitForKeyPress(console), "x");
  EXPECT_TRUE(platform.ScriptDone());
}

}  // namespace
}  // namespace keldrix
