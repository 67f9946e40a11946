// EnterMultipleValue and EnterSubmultipleValue: a typed value with its
// multiplier letter, edited in a field until the text is acceptable.
//
// Multiple: k/K kilo, M/m mega; refuses "0" and the empty text.
// Submultiple: p/P pico, n/N nano, u/U micro, m/M milli; leading blanks
// trimmed, a leading "-" unscaled, a leading "." with no letter at the end
// divided by a million, anything else not starting with a digit refused.
// A value beyond the single range throws the overflow Fault.
#pragma once

#include <string>

#include "toolkit/text_console.h"

namespace keldrix {

void EnterMultipleValue(TextConsole& console, std::string& text, int row, int column, int width,
                        Colours colours, float& value);
void EnterSubmultipleValue(TextConsole& console, std::string& text, int row, int column, int width,
                           Colours colours, float& value);

}  // namespace keldrix
