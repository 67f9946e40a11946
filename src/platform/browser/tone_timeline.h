// When the page's tones sound: one after another, each as the one before
// it ends (or at once when none is sounding), and never more than about a
// second ahead. A tone that would start later than that is dropped, so
// that keys refused in a burst cannot leave chimes sounding long after.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace keldrix {

class ToneTimeline {
 public:
  static constexpr std::int64_t kLongestBacklogNanos = 1'000'000'000;

  // The start of a tone of `durationNanos` queued at `nowNanos`, or nothing
  // when it is dropped.
  std::optional<std::int64_t> Queue(std::int64_t nowNanos, std::int64_t durationNanos) {
    const std::int64_t start = std::max(nowNanos, end_);
    if (start - nowNanos > kLongestBacklogNanos) return std::nullopt;
    end_ = start + durationNanos;
    return start;
  }
  // When the last queued tone ends (in the past when none is sounding).
  std::int64_t EndNanos() const { return end_; }

 private:
  std::int64_t end_ = 0;
};

}  // namespace keldrix
