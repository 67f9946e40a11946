// The menu clock and the menus' key reader on the virtual clock: when the
// ticks fall, what a pause holds back, which code a key gives, and that
// waiting costs one platform wait per tick rather than a spin.
#include "effects/menu_clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "effects/clock_text.h"
#include "flow_support.h"

namespace keldrix::testing {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr ColourScheme kColourScheme = ChooseColourScheme(false);

// The 13 cells of the time and its two tees on row 22.
std::string ClockCells(const TextConsole& console) {
  return TextOf(console.screen(), 22, 33, 15);
}

bool ClockDrawn(const TextConsole& console) {
  return ClockCells(console) != std::string(15, '\0');
}

TEST(MenuClock, FirstTickOneSecondAfterStartThenOnceASecond) {
  VirtualPlatform platform;  // 09:00:00
  TextConsole console(platform);
  MenuClock clock{kColourScheme};
  clock.Start(console);
  platform.Advance(kSecond - 1);
  EXPECT_EQ(clock.DrawDueTick(console), kSecond);
  EXPECT_FALSE(ClockDrawn(console));

  platform.Advance(1);
  EXPECT_EQ(clock.DrawDueTick(console), 2 * kSecond);
  EXPECT_EQ(ClockCells(console), Cp437("╡") + ClockTimeText(9, 0, 1) + Cp437("╞"));
  EXPECT_EQ(AttributeOf(CellOf(console.screen(), 22, 33)), 0x04);  // red tees
  EXPECT_EQ(AttributeOf(CellOf(console.screen(), 22, 47)), 0x04);
  EXPECT_TRUE(AttributeIs(console.screen(), 22, 34, 13, 0x0A));  // light green time

  platform.Advance(kSecond);
  clock.DrawDueTick(console);
  EXPECT_EQ(TextOf(console.screen(), 22, 34, 13), ClockTimeText(9, 0, 2));
}

TEST(MenuClock, StoppedOrPausedClockDrawsNothing) {
  VirtualPlatform platform;
  TextConsole console(platform);
  MenuClock clock{kColourScheme};
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(clock.DrawDueTick(console), kNever);  // never started

  clock.Start(console);
  clock.Stop();
  platform.Advance(3 * kSecond);
  EXPECT_EQ(clock.DrawDueTick(console), kNever);

  clock.Start(console);
  clock.Pause();
  platform.Advance(3 * kSecond);
  EXPECT_EQ(clock.DrawDueTick(console), kNever);
  EXPECT_FALSE(ClockDrawn(console));
}

// A pause across a due tick holds it back, and the restart draws it at
// once; a pause that no tick fell into starts the count again.
TEST(MenuClock, RestartAfterPauseDrawsTheHeldTickAtOnce) {
  struct Case {
    std::int64_t pausedAfter, pausedFor;
    bool drawnAtOnce;
  };
  for (const Case& c : {Case{0, kSecond, true}, Case{kSecond / 2, 2 * kSecond, true},
                        Case{0, kSecond / 2, false}, Case{kSecond / 4, kSecond / 2, false}}) {
    VirtualPlatform platform;
    TextConsole console(platform);
    MenuClock clock{kColourScheme};
    clock.Start(console);
    platform.Advance(c.pausedAfter);
    clock.Pause();
    platform.Advance(c.pausedFor);
    clock.Start(console);
    const std::int64_t restart = platform.NowNanos();
    const std::int64_t next = clock.DrawDueTick(console);
    EXPECT_EQ(ClockDrawn(console), c.drawnAtOnce) << c.pausedAfter << " " << c.pausedFor;
    EXPECT_EQ(next, restart + kSecond);
  }
}

TEST(ReadMenuKey, ReturnsTheCodeOfTheKeysLastCharacter) {
  struct Case {
    const char* script;
    int code;
  };
  for (const Case& c : {Case{"1", 49}, Case{";", 59}, Case{"<F1>", 59}, Case{"<A-n>", 49},
                        Case{"<A-m>", 50}, Case{"<Up>", 72}, Case{"a", 97}, Case{"<Esc>", 27}}) {
    ShellFixture fixture;
    fixture.Type(c.script);
    EXPECT_EQ(ReadMenuKey(fixture.state->console, fixture.state->clock), c.code) << c.script;
  }
}

// Two seconds of waiting with the clock running: one platform wait up to
// each tick and one up to the key, and both ticks drawn on the way.
TEST(ReadMenuKey, SleepsFromTickToTickWhileWaiting) {
  ShellFixture fixture;
  TextConsole& console = fixture.state->console;
  fixture.Type("<wait 40>7");  // 40 ticks: about 2.2 seconds
  fixture.state->clock.Start(console);
  const int presentsBefore = fixture.platform.PresentCount();
  EXPECT_EQ(ReadMenuKey(console, fixture.state->clock), '7');
  EXPECT_EQ(fixture.platform.PresentCount() - presentsBefore, 3);
  EXPECT_EQ(TextOf(console.screen(), 22, 34, 13), ClockTimeText(9, 0, 2));
}

}  // namespace
}  // namespace keldrix::testing
