// DrawWindow and DrawDivider: framed windows and the dividers across them.
//
// Both write cells directly with attribute (background mod 8) * 16 +
// foreground, plus 16 for a blinking one. A window's shadow is one black column on its left and one
// black row below it. A divider joins the frame of a window with the same
// lines: across it from one side to the other, or down it from the top to
// the bottom.
#pragma once

#include <string_view>

#include "toolkit/box.h"
#include "toolkit/pc_colour.h"
#include "toolkit/text_console.h"

namespace keldrix {

// The window with corners `window`; the caller's title, brackets included,
// over its top border from the fourth column on. Without a frame it is a
// plain filled box, with no shadow and no title.
void DrawWindow(TextConsole& console, Box window, Frame frame, Shadow shadow, Colours colours,
                std::string_view title);

enum class DividerRun { Across, Down };

// A divider from the cell (ends.top, ends.left) to (ends.bottom,
// ends.right): its two ends are the tees that join `frame`. Across, the line
// runs along the first end's row; down, along its column between the ends.
void DrawDivider(TextConsole& console, Box ends, Frame frame, DividerRun run, Colours colours);

}  // namespace keldrix
