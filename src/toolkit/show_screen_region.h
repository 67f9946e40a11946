// ShowScreenRegion: draws a library picture into a rectangle of the screen.
#pragma once

#include "toolkit/box.h"
#include "toolkit/screen_library.h"
#include "toolkit/text_console.h"

namespace keldrix {

// Fills `region` row by row from the picture whose first word is `first`.
// Runs are cut at the row's end; words past 5300 read as 0; cells outside
// the screen are dropped.
void ShowScreenRegion(TextConsole& console, Box region, const ScreenLibrary& library, int first);

}  // namespace keldrix
