// PlayChime: the two-note chime of a refused key (784 Hz then 523 Hz,
// 62.5 ms each). It switches the tone queue to background mode for good.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void PlayChime(TextConsole& console);

}  // namespace keldrix
