// PauseTicks on the virtual clock: it counts changes of the tick byte,
// a change since the previous call counts at once, and while the byte
// stands still it sleeps to the last tick boundary in one wait instead of
// spinning or waking at each.
#include <gtest/gtest.h>

#include "effects/pause_ticks.h"
#include "effects/video_segment.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"

namespace keldrix {
namespace {

struct PauseFixture {
  explicit PauseFixture(VirtualStartTime start = {}) : platform(start), console(platform) {
    platform.Advance(20'000'000);              // part-way into a tick
    console.setPauseTickByte(Ticks() & 0xFF);  // as if a pause had just ended
  }
  std::uint32_t Ticks() { return TickCount(platform.ReadClock()); }
  VirtualPlatform platform;
  TextConsole console;
};

TEST(PauseTicks, SleepsToTheNthTickBoundaryWhenNoTickHasPassed) {
  for (int n : {1, 2, 5}) {
    SCOPED_TRACE(n);
    PauseFixture f;
    const std::uint32_t startTicks = f.Ticks();
    const ClockReading start = f.platform.ReadClock();
    PauseTicks(f.console, n);
    EXPECT_EQ(f.platform.NowNanos(), TickBoundaryDeadline(start, n));
    EXPECT_EQ(f.Ticks(), startTicks + n);
    EXPECT_EQ(f.platform.PresentCount(), 1);  // one sleep through all the boundaries
    EXPECT_EQ(f.console.pauseTickByte(), (startTicks + n) & 0xFF);
  }
}

TEST(PauseTicks, ATickSinceThePreviousCallCountsAtOnce) {
  PauseFixture f;
  f.platform.Advance(NanosOfTicks(1));  // the program was busy for a tick
  const std::int64_t before = f.platform.NowNanos();
  PauseTicks(f.console, 1);
  EXPECT_EQ(f.platform.NowNanos(), before);
  EXPECT_EQ(f.platform.PresentCount(), 0);

  // Used up: the next pause waits for a boundary of its own. With two to
  // wait for, a change found at once leaves one boundary to sleep to.
  PauseTicks(f.console, 1);
  EXPECT_EQ(f.platform.PresentCount(), 1);
  f.platform.Advance(NanosOfTicks(3));
  const ClockReading busy = f.platform.ReadClock();
  PauseTicks(f.console, 2);
  EXPECT_EQ(f.platform.NowNanos(), TickBoundaryDeadline(busy, 1));
}

TEST(PauseTicks, TheFirstPauseOfTheRunComparesWithZero) {
  // At 09:00 the tick byte is not 0, so a fresh console's first pause is over at once.
  VirtualPlatform platform;
  TextConsole console(platform);
  ASSERT_NE(TickCount(platform.ReadClock()) & 0xFF, 0u);
  PauseTicks(console, 1);
  EXPECT_EQ(platform.NowNanos(), 0);
}

TEST(PauseTicks, ZeroOrLessReturnsAtOnceAndLeavesThePendingTick) {
  PauseFixture f;
  f.platform.Advance(NanosOfTicks(1));
  const std::uint8_t byte = f.console.pauseTickByte();
  for (int n : {0, -1, -32768}) PauseTicks(f.console, n);
  EXPECT_EQ(f.console.pauseTickByte(), byte);
  EXPECT_EQ(f.platform.PresentCount(), 0);
  // The tick that passed still counts for the next real pause.
  const std::int64_t before = f.platform.NowNanos();
  PauseTicks(f.console, 1);
  EXPECT_EQ(f.platform.NowNanos(), before);
}

TEST(PauseTicks, CountsTheRestartOfTheTickCounterAtMidnight) {
  PauseFixture f({2025, 12, 31, 23, 59, 59});
  f.platform.Advance(950'000'000);  // into the second-last tick of the day
  f.console.setPauseTickByte(f.Ticks() & 0xFF);
  ASSERT_EQ(f.Ticks(), 1573039u);
  // 1573039 -> 1573040 (the day's last) -> 0 (the new day) -> 1, one sleep each.
  for (int i = 0; i < 3; ++i) PauseTicks(f.console, 1);
  EXPECT_EQ(f.platform.PresentCount(), 3);
  EXPECT_EQ(f.Ticks(), 1u);
  EXPECT_EQ(f.platform.ReadClock().day, 1);
}

TEST(PauseTicks, OneSleepAcrossMidnightEndsWhereOneSleepATickWould) {
  const auto endOf = [](bool oneAtATime) {
    PauseFixture f({2025, 12, 31, 23, 59, 59});
    f.platform.Advance(950'000'000);
    f.console.setPauseTickByte(f.Ticks() & 0xFF);
    if (oneAtATime) {
      for (int i = 0; i < 3; ++i) PauseTicks(f.console, 1);
    } else {
      PauseTicks(f.console, 3);
    }
    EXPECT_EQ(f.Ticks(), 1u);
    return std::pair(f.platform.NowNanos(), f.console.pauseTickByte());
  };
  EXPECT_EQ(endOf(false), endOf(true));
}

TEST(VideoSegment, FollowsTheDisplayKind) {
  VirtualPlatform colour({}, false), mono({}, true);
  TextConsole onColour(colour), onMono(mono);
  EXPECT_EQ(DetectVideoSegment(onColour), VideoSegment::Colour);
  EXPECT_EQ(DetectVideoSegment(onMono), VideoSegment::Monochrome);
}

}  // namespace
}  // namespace keldrix
