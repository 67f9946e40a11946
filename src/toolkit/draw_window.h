// DrawWindow and DrawDivider: framed windows and the dividers across them.
//
// Both write cells directly with attribute (background mod 8) * 16 +
// foreground. A window's style is one of WindowFrame; 5-8 draw the same
// frames with a shadow. A divider across a window takes the WindowFrame
// style of the window (1-4); styles 5-8 run down a window instead, joining
// in turn double lines, single horizontals, double horizontals and single
// lines.
#pragma once

#include <string_view>

#include "toolkit/pc_colour.h"
#include "toolkit/text_console.h"

namespace keldrix {

namespace WindowFrame {
enum : int {
  None = 0,  // a plain filled rectangle
  DoubleLines = 1,
  DoubleHorizontals = 2,  // with single verticals
  DoubleVerticals = 3,    // with single horizontals
  SingleLines = 4,
};
}  // namespace WindowFrame

void DrawWindow(TextConsole& console, int top, int left, int bottom, int right, int style,
                int foreground, int background, std::string_view title);

void DrawDivider(TextConsole& console, int row1, int column1, int row2, int column2, int style,
                 int foreground, int background);

}  // namespace keldrix
