// The platforms' monotonic clock: nanoseconds from an arbitrary start that
// never step back and ignore changes of the wall clock. Waits, tones and
// key timings are all measured on it.
#pragma once

#include <cstdint>

namespace keldrix {

inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// The clock's reading now.
std::int64_t MonotonicNow();

}  // namespace keldrix
