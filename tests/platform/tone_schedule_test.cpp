// The tone schedule: back to back, and at most a second ahead.
#include "platform/tone_schedule.h"

#include <gtest/gtest.h>

namespace keldrix {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(ToneSchedule, TonesFollowEachOtherAndStartAtOnceWhenTheQueueIsDry) {
  ToneSchedule tones;
  EXPECT_EQ(tones.Queue(1000 * kMs, 60 * kMs), 1000 * kMs);
  // The first tone runs until 1060 ms, so one asked for at 1010 ms starts there and not at its own
  // time.
  EXPECT_EQ(tones.Queue(1010 * kMs, 60 * kMs), 1060 * kMs);
  EXPECT_EQ(tones.EndNanos(), 1120 * kMs);
  EXPECT_EQ(tones.Queue(5000 * kMs, 10 * kMs), 5000 * kMs) << "after a silence: at once";
}

TEST(ToneSchedule, ATonePastASecondAheadIsDroppedAndLeavesTheQueueAlone) {
  ToneSchedule tones;
  const std::int64_t now = 2000 * kMs;
  int kept = 0;
  // The time stays the same in all 30 calls, so only the kept tones move the end of the queue, by
  // 55 ms each.
  for (int i = 0; i < 30; ++i) kept += tones.Queue(now, 55 * kMs).has_value();
  EXPECT_EQ(kept, 19) << "starts at 0, 55, ... 990 ms are kept; 1045 ms is not";
  EXPECT_EQ(tones.EndNanos(), now + 19 * 55 * kMs);
  // The queue still ends at 1045 ms, now only 945 ms ahead.
  EXPECT_TRUE(tones.Queue(now + 100 * kMs, 55 * kMs).has_value()) << "room again as time passes";
}

}  // namespace
}  // namespace keldrix
