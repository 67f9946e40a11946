#include "platform/terminal/tone_queue.h"

#include <optional>

#include "platform/tick_clock.h"

namespace keldrix {
namespace {

// A gap longer than this between two tones starts a new burst.
constexpr double kBurstGapTicks = 1.0;
// Tones shorter than this are clicks, which never ring the bell.
constexpr double kShortestBellTicks = 0.5;

}  // namespace

QueuedTone ToneQueue::Queue(std::int64_t nowNanos, int hertz, double ticks) {
  if (nowNanos > schedule_.EndNanos() + NanosOfTicks(kBurstGapTicks)) burstHasRung_ = false;
  QueuedTone tone;
  tone.durationNanos = NanosOfTicks(ticks);
  const std::optional<std::int64_t> start = schedule_.Queue(nowNanos, tone.durationNanos);
  if (!start) {
    tone.dropped = true;
    return tone;
  }
  tone.startNanos = *start;
  if (hertz > 0 && ticks >= kShortestBellTicks && !burstHasRung_) {
    tone.ringsBell = true;
    burstHasRung_ = true;
  }
  return tone;
}

}  // namespace keldrix
