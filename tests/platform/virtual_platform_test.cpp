// The virtual platform: its calendar clock, scripted keys and waits,
// snapshots and the tone queue.
#include "platform/virtual_platform.h"

#include <gtest/gtest.h>

#include "platform/keyboard_buffer.h"
#include "platform/replay_script.h"
#include "platform/tick_clock.h"

namespace keldrix {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(VirtualPlatformTest, ClockStartsAtTheGivenTimeAndRollsOverDates) {
  struct Case {
    VirtualStartTime start;
    std::int64_t after;  // nanoseconds
    int year, month, day;
    std::int64_t timeOfDay;
  };
  const Case cases[] = {
      {{2026, 1, 5, 9, 0, 0}, 0, 2026, 1, 5, 9 * 3600 * kSecond},
      {{2026, 12, 31, 23, 59, 59}, 2 * kSecond, 2027, 1, 1, kSecond},
      {{2028, 2, 28, 23, 59, 59}, kSecond, 2028, 2, 29, 0},
      {{2027, 2, 28, 23, 59, 59}, kSecond, 2027, 3, 1, 0},
      {{2100, 2, 28, 12, 0, 0}, 12 * 3600 * kSecond, 2100, 3, 1, 0},
      {{2000, 2, 28, 12, 0, 0}, 12 * 3600 * kSecond, 2000, 2, 29, 0},
      {{2026, 4, 30, 0, 0, 0}, 3 * 86'400 * kSecond + 5, 2026, 5, 3, 5},
  };
  for (const Case& c : cases) {
    VirtualPlatform platform(c.start);
    platform.Advance(c.after);
    const ClockReading now = platform.ReadClock();
    EXPECT_EQ(now.monotonicNanos, c.after);
    EXPECT_EQ(now.year, c.year);
    EXPECT_EQ(now.month, c.month);
    EXPECT_EQ(now.day, c.day) << c.year << "-" << c.month;
    EXPECT_EQ(now.nanosSinceMidnight, c.timeOfDay);
  }
  EXPECT_TRUE(VirtualPlatform({}, true).IsMonochrome());
  EXPECT_FALSE(VirtualPlatform().IsMonochrome());
}

TEST(VirtualPlatformTest, KeysComeInOrderOnlyWhenAskedFor) {
  VirtualPlatform platform;
  platform.AppendKeys("ab");
  platform.AppendKey(ExtendedKey(59));
  EXPECT_TRUE(platform.WaitForKey(5 * kSecond));  // a key is waiting: no time passes
  EXPECT_EQ(platform.NowNanos(), 0);
  EXPECT_EQ(platform.PollKey(), "a");
  EXPECT_EQ(platform.PollKey(), "b");
  EXPECT_EQ(platform.PollKey(), ExtendedKey(59));
  EXPECT_TRUE(platform.ScriptDone());
  EXPECT_THROW(platform.PollKey(), ScriptExhausted);
  EXPECT_THROW(platform.WaitForKey(kSecond), ScriptExhausted);
}

TEST(VirtualPlatformTest, WaitTokenHoldsBackTheNextKey) {
  VirtualPlatform platform;
  platform.AppendEvents(ParseReplayScript("<wait 18>x").events);
  EXPECT_EQ(platform.PollKey(), "");  // still waiting, not exhausted
  // A deadline before the wait ends: no key, the clock at the deadline.
  EXPECT_FALSE(platform.WaitForKey(kSecond / 2));
  EXPECT_EQ(platform.NowNanos(), kSecond / 2);
  EXPECT_EQ(platform.PollKey(), "");
  // A later deadline: the key arrives when the 18 ticks are over.
  EXPECT_TRUE(platform.WaitForKey(10 * kSecond));
  EXPECT_EQ(platform.NowNanos(), NanosOfTicks(18));
  EXPECT_EQ(platform.PollKey(), "x");
}

TEST(VirtualPlatformTest, SleepingMovesTheClockAndKeepsKeys) {
  VirtualPlatform platform;
  platform.AppendKeys("k");
  const int presents = platform.PresentCount();
  platform.SleepUntil(3 * kSecond);
  platform.SleepUntil(kSecond);  // a deadline already past changes nothing
  EXPECT_EQ(platform.NowNanos(), 3 * kSecond);
  EXPECT_EQ(platform.PresentCount(), presents + 2);  // the screen is shown before each wait
  EXPECT_EQ(platform.PollKey(), "k");
  // Running on for more than a day without asking for a key is a runaway.
  EXPECT_THROW(platform.SleepUntil(3 * kSecond + 86'401 * kSecond), VirtualTimeout);
}

TEST(VirtualPlatformTest, SnapshotsAreTakenWhenTheProgramAsksForAKey) {
  VirtualPlatform platform;
  ScreenState screen;
  platform.AttachScreen(&screen);
  std::vector<CellWord> snapped;
  platform.OnSnap([&](const ScreenState& shown) { snapped.push_back(shown.cells[0]); });
  platform.AppendEvents(ParseReplayScript("a<snap>b<snap>").events);
  screen.cells[0] = 1;
  EXPECT_EQ(platform.PollKey(), "a");
  EXPECT_TRUE(snapped.empty());
  screen.cells[0] = 2;
  EXPECT_EQ(platform.PollKey(), "b");
  EXPECT_EQ(snapped, std::vector<CellWord>{2});
  screen.cells[0] = 3;
  EXPECT_THROW(platform.PollKey(), ScriptExhausted);  // the last snap still shows
  EXPECT_EQ(snapped, (std::vector<CellWord>{2, 3}));
}

TEST(VirtualPlatformTest, TonesQueueBehindEachOther) {
  VirtualPlatform platform;
  platform.AppendKeys("k");
  platform.QueueTone(440, 18, ToneMode::Foreground);
  platform.QueueTone(0, 9, ToneMode::Background);
  EXPECT_EQ(platform.ToneQueueEndNanos(), NanosOfTicks(18) + NanosOfTicks(9));
  platform.SleepUntil(5 * kSecond);  // the queue runs dry
  platform.QueueTone(600, 1, ToneMode::Background);
  ASSERT_EQ(platform.Tones().size(), 3u);
  const RecordedTone& first = platform.Tones()[0];
  EXPECT_EQ(first.startNanos, 0);
  EXPECT_EQ(first.hertz, 440);
  EXPECT_EQ(first.ticks, 18);
  EXPECT_EQ(first.mode, ToneMode::Foreground);
  EXPECT_EQ(platform.Tones()[1].startNanos, NanosOfTicks(18));
  EXPECT_EQ(platform.Tones()[1].mode, ToneMode::Background);
  EXPECT_EQ(platform.Tones()[2].startNanos, 5 * kSecond);
  EXPECT_EQ(platform.ToneQueueEndNanos(), 5 * kSecond + NanosOfTicks(1));
}

// Keys lost in a flood against the program's tones on the virtual
// platform: a chime only in the program's silence, one at a time, and the
// program's queue never lengthened by it.
TEST(LostKeyChimeTest, AFloodIsAnsweredOnlyInSilencesOneChimeAtATime) {
  struct Case {
    std::int64_t everyNanos;  // one key lost this often
    int chimes;               // chimes in the second of silence after the tone
  };
  // A tone of 2 ticks (110 ms), then silence up to 1.11 s: 8 chimes fit
  // however fast the keys come; keys 300 ms apart each get their own (at 0.3, 0.6 and 0.9 s).
  const Case cases[] = {
      {1'000, 8}, {1'000'000, 8}, {33'000'000, 8}, {125'000'000, 8}, {300'000'000, 3}};
  for (const Case& c : cases) {
    VirtualPlatform platform;
    platform.QueueTone(600, 2, ToneMode::Foreground);
    const std::int64_t programEnd = platform.ToneQueueEndNanos();
    LostKeyChime chime;
    std::vector<std::int64_t> starts;
    for (std::int64_t at = 0; at < programEnd + kSecond; at += c.everyNanos) {
      if (chime.Due(at, platform.ToneQueueEndNanos())) starts.push_back(at);
    }
    ASSERT_EQ(static_cast<int>(starts.size()), c.chimes) << c.everyNanos;
    EXPECT_GE(starts.front(), programEnd) << c.everyNanos;
    for (std::size_t k = 1; k < starts.size(); ++k) {
      EXPECT_GE(starts[k] - starts[k - 1], kLostKeySoundNanos) << c.everyNanos;
    }
    EXPECT_EQ(platform.ToneQueueEndNanos(), programEnd);
    EXPECT_EQ(chime.EndNanos(), starts.back() + kLostKeySoundNanos);
  }
  // A tone the program queues while a chime sounds starts at once, and
  // the next chime waits for its end, not just the first chime's.
  VirtualPlatform platform;
  LostKeyChime chime;
  ASSERT_TRUE(chime.Due(0, platform.ToneQueueEndNanos()));
  platform.Advance(kLostKeySoundNanos / 2);
  platform.QueueTone(600, 3, ToneMode::Foreground);
  EXPECT_EQ(platform.Tones().back().startNanos, kLostKeySoundNanos / 2);
  EXPECT_FALSE(chime.Due(kLostKeySoundNanos, platform.ToneQueueEndNanos()));
  EXPECT_TRUE(chime.Due(platform.ToneQueueEndNanos(), platform.ToneQueueEndNanos()));
}

}  // namespace
}  // namespace keldrix
