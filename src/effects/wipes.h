// The picture transitions: nine interleaved pattern wipes and the centre wipe.
// Both paint a ScreenImage cell by cell and pause with PauseTicks(1) at the
// style's pause points; only the parity of the direction counts (-1 is odd).
// They write cells directly: the cursor and the colours stay as they were,
// and element 2000 of the image is never painted. A value that names no
// style paints nothing.
#pragma once

#include "toolkit/screen_image.h"
#include "toolkit/text_console.h"

namespace keldrix {

// The pattern wipes, by how a pass steps through the cells: one sweep of
// the whole screen, or passes that paint every Nth cell (every 80th is one
// column a pass, every 1040th the two halves of the screen side by side).
enum class WipeStyle {
  Sweep,
  Every19th,
  Every10th,
  Every20th,
  Every59th,
  Every41st,
  Columns,
  Every160th,
  Halves,
};

void PatternWipeImage(TextConsole& console, WipeStyle style, int direction,
                      const ScreenImage& image);
void CentreWipeImage(TextConsole& console, int direction, const ScreenImage& image);

}  // namespace keldrix
