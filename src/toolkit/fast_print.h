// FastPrint and PrintAt: the two ways text reaches the screen.
//
// FastPrint writes cells directly with an explicit attribute and touches
// neither the cursor nor the colours. PrintAt goes through the console: it
// sets the colours, places the cursor (centring the text when asked) and
// writes, storing the computed column back into the caller's variable.
#pragma once

#include <string_view>

#include "toolkit/cell_position.h"
#include "toolkit/text_console.h"

namespace keldrix {

// Writes `text` into consecutive cells from `start` in row-major order
// with the low 8 bits of `attribute`. Cells past the last one are dropped.
void FastPrint(TextConsole& console, std::string_view text, CellPosition start, int attribute);

// Column 0 centres the text on column 40; a negative column centres it on
// |column|; the start column is stored back. A text that cannot be placed
// raises the illegal-argument Fault (after the column is stored).
void PrintAt(TextConsole& console, int row, int& column, Colours colours, std::string_view text);
// The same for a column the caller does not keep.
inline void PrintAt(TextConsole& console, int row, int&& column, Colours colours,
                    std::string_view text) {
  PrintAt(console, row, column, colours, text);
}

}  // namespace keldrix
