#include "platform/monotonic_clock.h"

#include <time.h>

namespace keldrix {

// In a web page the C library answers from the page's own monotonic clock.
std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

}  // namespace keldrix
