// PauseTicks: waits until the tick byte has changed n times, counting a
// change since the previous call at once (the byte it last read is kept in
// the console). n is taken as a 16-bit count; 0 or less returns at once
// without reading the clock.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void PauseTicks(TextConsole& console, int n);

}  // namespace keldrix
