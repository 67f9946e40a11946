// PrintOhms: the ohms formatter on the screen. Its text (formatter_texts.h)
// is built from the value's decimal digits, cutting what does not fit, and
// printed with PrintAt, which leaves the cursor after it. A value outside
// the formatter's digit table prints nothing.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void PrintOhms(TextConsole& console, int row, int column, Colours colours, float value);

}  // namespace keldrix
