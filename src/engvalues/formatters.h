// The seven auto-scaling unit formatters of the results screens.
//
// Template formatters (current, voltage, power, percent, angle) print
// FormatUsing text at the cursor and end the line; digit formatters
// (frequency, ohms) build their text from the value's decimal digits,
// cutting what does not fit, and print it with PrintAt. A value outside a
// digit table prints nothing.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

void PrintCurrent(TextConsole& console, int row, int column, int foreground, int background,
                  float value);
void PrintVoltage(TextConsole& console, int row, int column, int foreground, int background,
                  float value);
void PrintPower(TextConsole& console, int row, int column, int foreground, int background,
                float value);
void PrintPercent(TextConsole& console, int row, int column, int foreground, int background,
                  float value);
void PrintAngle(TextConsole& console, int row, int column, int foreground, int background,
                float value);
void PrintFrequency(TextConsole& console, int row, int column, int foreground, int background,
                    float value);
void PrintOhms(TextConsole& console, int row, int column, int foreground, int background,
               float value);

}  // namespace keldrix
