// DrawWindow and DrawDivider: framed windows and the dividers across them.
//
// Both write cells directly with attribute (background mod 8) * 16 +
// foreground. Window styles: 0 a plain filled rectangle, 1 double lines,
// 2 double horizontals with single verticals, 3 single horizontals with
// double verticals, 4 single lines, 5-8 the same with a shadow. Divider
// styles 1-4 are horizontal and 5-8 vertical, each joining one frame style.
#pragma once

#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

void DrawWindow(TextConsole& console, int top, int left, int bottom, int right, int style,
                int foreground, int background, std::string_view title);

void DrawDivider(TextConsole& console, int row1, int column1, int row2, int column2, int style,
                 int foreground, int background);

}  // namespace keldrix
