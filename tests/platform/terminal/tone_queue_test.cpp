// The tone queue's timing and the bell that stands in for a sound device.
#include "platform/terminal/tone_queue.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"

namespace keldrix {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
const std::int64_t kTick = NanosOfTicks(1);
// The chime: two notes of 62.5 ms, in ticks.
constexpr double kChimeNoteTicks = 0.0625 * 1193180.0 / 65536.0;

int Bells(ToneQueue& queue, std::int64_t now, std::initializer_list<std::pair<int, double>> tones) {
  int bells = 0;
  for (const auto& [hertz, ticks] : tones) bells += queue.Queue(now, hertz, ticks).ringsBell;
  return bells;
}

TEST(ToneQueue, TonesStartWhenTheQueueEnds) {
  ToneQueue queue;
  const std::int64_t now = 100 * kSecond;
  EXPECT_LT(queue.EndNanos(), now);
  const QueuedTone first = queue.Queue(now, 784, kChimeNoteTicks);
  const QueuedTone second = queue.Queue(now + 1000, 523, kChimeNoteTicks);
  EXPECT_EQ(first.startNanos, now);
  EXPECT_EQ(first.durationNanos, 62'500'000);
  EXPECT_EQ(second.startNanos, now + 62'500'000);  // queued behind the first
  EXPECT_EQ(queue.EndNanos(), now + 125'000'000);
  // Once the queue has run dry, a tone starts at once.
  EXPECT_EQ(queue.Queue(now + kSecond, 1000, 1).startNanos, now + kSecond);
  EXPECT_EQ(queue.Queue(now + 3 * kSecond, 0, -2).durationNanos, 0);  // nonsense: no time
}

TEST(ToneQueue, HoldsAboutASecondOfSoundAndDropsWhatWouldStartLater) {
  ToneQueue queue;
  const std::int64_t now = 100 * kSecond;
  int played = 0;
  for (int chime = 0; chime < 300; ++chime) {  // a flood of refused keys
    for (int hertz : {784, 523}) {
      const QueuedTone tone = queue.Queue(now, hertz, kChimeNoteTicks);
      if (!tone.dropped) {
        ++played;
        EXPECT_LE(tone.startNanos, now + kSecond);
      }
    }
  }
  EXPECT_EQ(played, 17);  // starts at 0, 62.5 ms, ... 1000 ms
  EXPECT_EQ(queue.EndNanos(), now + 17 * 62'500'000);
  // Half a second later half a second has played: room for as much again
  // (tones of a tick starting from 1062.5 ms to 1447 ms).
  int playedLater = 0;
  for (int k = 0; k < 100; ++k) playedLater += !queue.Queue(now + kSecond / 2, 784, 1).dropped;
  EXPECT_EQ(playedLater, 8);
}

TEST(ToneQueue, BellRingsOncePerChimeOrRefusalAndNeverForClicks) {
  const std::int64_t now = 100 * kSecond;
  {
    ToneQueue queue;  // the chime, then the refusal sound queued behind it
    EXPECT_EQ(Bells(queue, now, {{784, kChimeNoteTicks}, {523, kChimeNoteTicks}}), 1);
    EXPECT_EQ(Bells(queue, now, {{1000, 1}, {1500, 1}, {600, 1}}), 0);
  }
  {
    ToneQueue queue;  // the refusal sound in foreground mode: each tone after the last ended
    std::int64_t at = now;
    int bells = 0;
    for (int hertz : {1000, 1500, 600}) {
      bells += queue.Queue(at, hertz, 1).ringsBell;
      at = queue.EndNanos();
    }
    EXPECT_EQ(bells, 1);
  }
  {
    ToneQueue queue;  // the title's clicks: a silence and a 600 Hz tone of 0.05 tick
    std::int64_t at = now;
    int bells = 0;
    for (int letter = 0; letter < 20; ++letter, at += 2 * kTick) {
      bells += Bells(queue, at, {{0, 0.05}, {600, 0.05}});
    }
    EXPECT_EQ(bells, 0);
  }
  {
    ToneQueue queue;  // two chimes with a pause between: two bells
    EXPECT_EQ(Bells(queue, now, {{784, kChimeNoteTicks}, {523, kChimeNoteTicks}}), 1);
    EXPECT_EQ(Bells(queue, now + kSecond, {{784, kChimeNoteTicks}, {523, kChimeNoteTicks}}), 1);
  }
  {
    ToneQueue queue;  // a burst that opens with a silence rings at its first sounding tone
    EXPECT_EQ(Bells(queue, now, {{0, 1}, {784, 1}, {523, 1}}), 1);
  }
}

}  // namespace
}  // namespace keldrix
