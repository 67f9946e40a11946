/*
 * Prints an ohms value in one step: OhmsText makes the text or nothing, and only a text reaches
 * PrintAt.
 */
#include "engvalues/formatters.h"

#include "engvalues/formatter_texts.h"
#include "toolkit/fast_print.h"

namespace keldrix {

void PrintOhms(TextConsole& console, int row, int column, Colours colours, float value) {
  if (const auto text = OhmsText(value)) {
    int textColumn = column;
    PrintAt(console, row, textColumn, colours, *text);
  }
}

}  // namespace keldrix
