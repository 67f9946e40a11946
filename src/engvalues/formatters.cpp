// The Print routines of the unit formatters: the texts of
// formatter_texts.h put on the screen.
//
// A template formatter writes at the cursor in its colours and ends the
// line, as every formatted print does; a digit formatter prints through
// PrintAt and leaves the cursor after its text.
#include "engvalues/formatters.h"

#include "engvalues/formatter_texts.h"
#include "toolkit/fast_print.h"

namespace keldrix {
namespace {

void PrintLine(TextConsole& console, int row, int column, int foreground, int background,
               const std::string& text) {
  console.SetTextColours(foreground, background);
  console.MoveCursor(row, column);
  console.WriteText(text, true);
}

}  // namespace

void PrintCurrent(TextConsole& console, int row, int column, int foreground, int background,
                  float value) {
  PrintLine(console, row, column, foreground, background, CurrentText(value));
}

void PrintVoltage(TextConsole& console, int row, int column, int foreground, int background,
                  float value) {
  PrintLine(console, row, column, foreground, background, VoltageText(value));
}

void PrintPower(TextConsole& console, int row, int column, int foreground, int background,
                float value) {
  PrintLine(console, row, column, foreground, background, PowerText(value));
}

void PrintPercent(TextConsole& console, int row, int column, int foreground, int background,
                  float value) {
  PrintLine(console, row, column, foreground, background, PercentText(value));
}

void PrintAngle(TextConsole& console, int row, int column, int foreground, int background,
                float value) {
  PrintLine(console, row, column, foreground, background, AngleText(value));
}

void PrintFrequency(TextConsole& console, int row, int column, int foreground, int background,
                    float value) {
  if (const auto placed = FrequencyText(value, column)) {
    int textColumn = placed->column;
    PrintAt(console, row, textColumn, foreground, background, placed->text);
  }
}

void PrintOhms(TextConsole& console, int row, int column, int foreground, int background,
               float value) {
  if (const auto text = OhmsText(value)) {
    int textColumn = column;
    PrintAt(console, row, textColumn, foreground, background, *text);
  }
}

}  // namespace keldrix
