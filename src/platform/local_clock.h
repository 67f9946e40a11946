// The calendar date and time of day as the machine's own clock and time zone
// give them, for the platforms that run on a real clock (the terminal and
// the web page).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace keldrix {

// Reads the local date and time of day now and pairs them with
// `monotonicNanos`, the platform's own monotonic reading taken just before.
// A leap second (second 60) is held at the day's last second, so the time of
// day never reaches 24:00:00.
ClockReading ReadLocalClock(std::int64_t monotonicNanos);

}  // namespace keldrix
