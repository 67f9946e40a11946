// The menu chime: its two notes, their lengths, back to back, queued in
// background mode so that the menu goes on at once, and twice in a row
// one behind the other.
#include "effects/chime.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "toolkit/tone.h"

namespace keldrix {
namespace {

constexpr std::int64_t kNoteNanos = 62'500'000;

TEST(Chime, TwoLegatoNotesBackToBackInTheBackground) {
  VirtualPlatform platform;
  platform.Advance(1'000'000'000);
  TextConsole console(platform);
  PlayChime(console);
  PlayChime(console);
  EXPECT_EQ(platform.NowNanos(), 1'000'000'000);  // the program did not wait
  const auto& tones = platform.Tones();
  ASSERT_EQ(tones.size(), 4u);
  const int expectedHertz[] = {784, 523, 784, 523};
  std::int64_t start = 1'000'000'000;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones[i].hertz, expectedHertz[i]);
    EXPECT_EQ(tones[i].mode, ToneMode::Background);
    EXPECT_NEAR(static_cast<double>(NanosOfTicks(tones[i].ticks)), kNoteNanos, 1);
    EXPECT_NEAR(static_cast<double>(tones[i].startNanos), start, 1);
    start = tones[i].startNanos + NanosOfTicks(tones[i].ticks);
  }
}

TEST(Chime, LaterTonesNoLongerWait) {
  VirtualPlatform platform;
  TextConsole console(platform);
  PlayTone(console, 600, 5);
  PlayTone(console, 600, 5);  // foreground: waits for the first
  const std::int64_t afterForeground = platform.NowNanos();
  EXPECT_EQ(afterForeground, NanosOfTicks(5));
  PlayChime(console);
  PlayTone(console, 1000, 1);
  EXPECT_EQ(console.toneMode(), ToneMode::Background);
  EXPECT_EQ(platform.NowNanos(), afterForeground);
  EXPECT_EQ(platform.Tones().back().startNanos, NanosOfTicks(10) + 2 * kNoteNanos);
}

}  // namespace
}  // namespace keldrix
