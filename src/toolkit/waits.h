// The timed waits: WaitTicks, WaitSeconds and the seconds clock.
// Each sleeps in the platform until its deadline (nothing spins) and lasts
// its length even across midnight.
#pragma once

#include "platform/platform.h"
#include "toolkit/text_console.h"

namespace keldrix {

// Ends on the n-th tick boundary from now (n taken as unsigned 16-bit).
void WaitTicks(TextConsole& console, int n);
// Waits 18 * n ticks (18 per second, not 18.2).
void WaitSeconds(TextConsole& console, int n);
// Seconds since midnight as a single-precision value, in steps of a tick.
float SecondsClock(const ClockReading& now);

}  // namespace keldrix
