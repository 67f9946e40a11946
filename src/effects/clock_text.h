// The time of day and the date as the menus show them.
#pragma once

#include <string>

#include "toolkit/text_console.h"

namespace keldrix {

// " 12:15:07 AM ", " 9:05:30  AM ": always 13 characters.
std::string ClockTimeText(int hours, int minutes, int seconds);
// FastPrints the time of day at (row, column), attribute background * 16 +
// foreground.
void ShowClockTime(TextConsole& console, int row, int column, Colours colours);

// " December 10, 1995 ": the month name with its blanks, then the tail.
// A month outside 1-12 throws the illegal-argument Fault.
std::string DateText(int year, int month, int day);
// The date in the text colours with a tee on either side in the frame colours.
void ShowDate(TextConsole& console, Colours text, Colours frame, int row, int column);

}  // namespace keldrix
