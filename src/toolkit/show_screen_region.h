// ShowScreenRegion: draws a library picture into a rectangle of the screen.
#pragma once

#include "toolkit/screen_library.h"
#include "toolkit/text_console.h"

namespace keldrix {

// Fills rows top-bottom, columns left-right row by row from the picture
// whose first word is `first`. Runs are cut at the row's end; words past
// 5300 read as 0; cells outside the screen are dropped.
void ShowScreenRegion(TextConsole& console, int top, int left, int bottom, int right,
                      const ScreenLibrary& library, int first);

}  // namespace keldrix
