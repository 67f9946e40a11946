// The tone operation: one tone, honouring the program's queueing mode.
// Foreground: wait until every earlier tone has finished, then queue it.
// Background: queue it and go on at once.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

// hertz 0 is a silence; ticks may be fractional (0.05 ticks for a click).
void PlayTone(TextConsole& console, int hertz, double ticks);

}  // namespace keldrix
