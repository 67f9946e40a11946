// FastPrint and PrintAt.
//
// FastPrint stores straight into the cells, in row-major order from the
// start cell, so a text that runs past column 80 goes on at column 1 of the
// next row; cells past the end of the screen are dropped by the console.
// PrintAt is the console path: colours, cursor, then the text.
#include "toolkit/fast_print.h"

#include <cstdlib>

namespace keldrix {

void FastPrint(TextConsole& console, std::string_view text, CellPosition start, int attribute) {
  if (text.empty()) return;
  const auto attr = static_cast<std::uint8_t>(attribute & 0xFF);
  long index = (start.row - 1L) * kScreenColumnCount + (start.column - 1L);
  for (char c : text)
    console.PutTextCell(index++, MakeCellWord(static_cast<std::uint8_t>(c), attr));
}

void PrintAt(TextConsole& console, int row, int& column, Colours colours, std::string_view text) {
  console.SetTextColours(colours);
  const int halfLength = static_cast<int>(text.size() / 2);
  // Column 0 centres on column 40: the middle character (odd length) or the
  // right one of the two middle characters (even length) lands on 40.
  if (column == 0) column = 40 - halfLength;
  // A negative column centres the same way on column |column|.
  if (column < 0) column = std::abs(column) - halfLength;
  // A text too long to centre has a column of 0 or less by now, which the
  // cursor refuses; the caller's variable already holds it.
  console.MoveCursor(row, column);
  console.WriteText(text, false);
}

}  // namespace keldrix
