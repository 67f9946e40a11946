// The picture transitions: nine interleaved pattern wipes and the centre wipe.
// Both paint a ScreenImage cell by cell and pause with PauseTicks(1) at the
// style's pause points; only the parity of the direction counts.
#pragma once

#include "toolkit/screen_image.h"
#include "toolkit/text_console.h"

namespace keldrix {

void PatternWipeImage(TextConsole& console, int style, int direction, const ScreenImage& image);
void CentreWipeImage(TextConsole& console, int direction, const ScreenImage& image);

}  // namespace keldrix
