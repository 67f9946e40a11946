#include "platform/terminal/tone_queue.h"

#include <algorithm>

#include "platform/tick_clock.h"

namespace keldrix {
namespace {

// A gap longer than this between two tones starts a new burst.
constexpr double kBurstGapTicks = 1.0;
// Tones shorter than this are clicks, which never ring the bell.
constexpr double kShortestBellTicks = 0.5;

}  // namespace

QueuedTone ToneQueue::Queue(std::int64_t nowNanos, int hertz, double ticks) {
  if (nowNanos > end_ + NanosOfTicks(kBurstGapTicks)) burstHasRung_ = false;
  QueuedTone tone;
  tone.startNanos = std::max(nowNanos, end_);
  tone.durationNanos = NanosOfTicks(ticks);
  if (tone.startNanos - nowNanos > kLongestToneWaitNanos) {
    tone.dropped = true;
    return tone;
  }
  end_ = tone.startNanos + tone.durationNanos;
  if (hertz > 0 && ticks >= kShortestBellTicks && !burstHasRung_) {
    tone.ringsBell = true;
    burstHasRung_ = true;
  }
  return tone;
}

}  // namespace keldrix
