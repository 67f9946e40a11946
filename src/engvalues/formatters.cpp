#include "engvalues/formatters.h"

#include "engvalues/formatter_texts.h"
#include "toolkit/fast_print.h"

namespace keldrix {

void PrintOhms(TextConsole& console, int row, int column, int foreground, int background,
               float value) {
  if (const auto text = OhmsText(value)) {
    int textColumn = column;
    PrintAt(console, row, textColumn, foreground, background, *text);
  }
}

}  // namespace keldrix
