// The picture transitions: nine interleaved pattern wipes and the centre wipe.
// Both paint a ScreenImage cell by cell and pause with PauseTicks(1) at the
// style's pause points; only the parity of the direction counts (-1 is odd).
// They write cells directly: the cursor and the colours stay as they were,
// and element 2000 of the image is never painted. A style outside 0-8
// paints nothing.
#pragma once

#include "toolkit/screen_image.h"
#include "toolkit/text_console.h"

namespace keldrix {

void PatternWipeImage(TextConsole& console, int style, int direction, const ScreenImage& image);
void CentreWipeImage(TextConsole& console, int direction, const ScreenImage& image);

}  // namespace keldrix
