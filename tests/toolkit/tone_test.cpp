// The tone operation: when a tone starts in each queueing mode, and how
// the tones that cannot be played are treated.
#include "toolkit/tone.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"

namespace keldrix {
namespace {

TEST(Tone, ForegroundWaitsForEarlierTonesBeforeQueueing) {
  VirtualPlatform platform;
  TextConsole console(platform);
  PlayTone(console, 1000, 2);
  EXPECT_EQ(platform.NowNanos(), 0);  // an empty queue: nothing to wait for
  PlayTone(console, 500, 1);
  // The second call slept until the first tone ended and the tone starts now.
  EXPECT_EQ(platform.NowNanos(), NanosOfTicks(2));
  ASSERT_EQ(platform.Tones().size(), 2u);
  EXPECT_EQ(platform.Tones()[1].startNanos, NanosOfTicks(2));
  EXPECT_EQ(platform.Tones()[1].mode, ToneMode::Foreground);
  EXPECT_EQ(platform.ToneQueueEndNanos(), NanosOfTicks(2) + NanosOfTicks(1));
}

TEST(Tone, BackgroundQueuesBackToBackWithoutWaiting) {
  VirtualPlatform platform;
  TextConsole console(platform);
  console.setToneMode(ToneMode::Background);
  PlayTone(console, 1000, 1);
  PlayTone(console, 0, 0.5);
  PlayTone(console, 600, 1);
  EXPECT_EQ(platform.NowNanos(), 0);
  const auto& tones = platform.Tones();
  ASSERT_EQ(tones.size(), 3u);
  EXPECT_EQ(tones[1].startNanos, NanosOfTicks(1));
  EXPECT_EQ(tones[2].startNanos, NanosOfTicks(1) + NanosOfTicks(0.5));
  for (const RecordedTone& tone : tones) EXPECT_EQ(tone.mode, ToneMode::Background);
}

TEST(Tone, UnplayableFrequenciesKeepTheirLengthAsSilence) {
  const struct {
    int hertz, played;
  } cases[] = {{0, 0}, {1, 0}, {36, 0}, {37, 37}, {32767, 32767}, {32768, 0}, {-440, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hertz);
    VirtualPlatform platform;
    TextConsole console(platform);
    PlayTone(console, c.hertz, 3);
    ASSERT_EQ(platform.Tones().size(), 1u);
    EXPECT_EQ(platform.Tones()[0].hertz, c.played);
    EXPECT_EQ(platform.Tones()[0].ticks, 3);
  }
}

}  // namespace
}  // namespace keldrix
