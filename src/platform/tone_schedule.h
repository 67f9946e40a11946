// When the platforms' tones sound: one after another, each as the one
// before it ends (or at once when none is sounding), and never more than
// about a second ahead. A tone that would start later than that is dropped,
// so that keys refused in a burst cannot leave chimes sounding long after
// the typing has stopped.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/monotonic_clock.h"

namespace keldrix {

class ToneSchedule {
 public:
  // How far ahead of now a tone may be queued to start.
  static constexpr std::int64_t kLongestWaitNanos = kNanosPerSecond;

  // The start of a tone of `durationNanos` queued at `nowNanos`, or nothing
  // when it is dropped (the schedule is then left as it was).
  std::optional<std::int64_t> Queue(std::int64_t nowNanos, std::int64_t durationNanos) {
    const std::int64_t start = std::max(nowNanos, end_);
    if (start - nowNanos > kLongestWaitNanos) return std::nullopt;
    end_ = start + durationNanos;
    return start;
  }
  // When the last queued tone ends (0 before any tone: in the past).
  std::int64_t EndNanos() const { return end_; }

 private:
  std::int64_t end_ = 0;
};

}  // namespace keldrix
