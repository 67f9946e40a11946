// PauseTicks: waits until the tick byte has changed n times, counting a
// change since the previous call at once (the byte it last read is kept in
// the console).
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void PauseTicks(TextConsole& console, int n);

}  // namespace keldrix
