// The console: console writes at the cursor, the cell store every direct
// write goes through, and the cursor state a platform shows.
#include "toolkit/text_console.h"

#include "toolkit/fault.h"

namespace keldrix {

TextConsole::TextConsole(Platform& platform) : platform_(platform) {
  // The platform keeps a pointer to this object's own screen, so the destructor must detach it
  // before the member goes away.
  platform_.AttachScreen(&screen_);
}

TextConsole::~TextConsole() {
  platform_.AttachScreen(nullptr);
}

void TextConsole::ClearScreen() {
  const CellWord blank = MakeCellWord(' ', attribute_);
  // Stops at index 1920 (24 * 80), which leaves cells 1920-1999, row 25, untouched.
  for (int i = 0; i < (kScreenRowCount - 1) * kScreenColumnCount; ++i) {
    screen_.cells[i] = blank;
    screen_.textCells[i] = false;
  }
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
}

void TextConsole::SetTextColours(Colours colours) {
  attribute_ = TextAttrOf(colours);
}

void TextConsole::MoveCursor(int row, int column) {
  // Checked before either coordinate is stored, so a refused position leaves the cursor where it
  // was.
  if (row < 1 || row > kScreenRowCount || column < 1 || column > kScreenColumnCount) {
    throw Fault(FaultKind::IllegalArgument);
  }
  screen_.cursorRow = row;
  screen_.cursorColumn = column;
}

void TextConsole::SetCursorShape(bool visible, CursorLines lines) {
  screen_.cursorVisible = visible;
  screen_.cursorFirstLine = lines.first;
  screen_.cursorLastLine = lines.last;
}

void TextConsole::WriteText(std::string_view text, bool lineEnd) {
  for (char c : text) {
    const long index = (screen_.cursorRow - 1L) * kScreenColumnCount + (screen_.cursorColumn - 1);
    PutTextCell(index, MakeCellWord(static_cast<std::uint8_t>(c), attribute_));
    // Filling row 25 leaves the cursor at row 26, column 1; it stays there, dropping further text,
    // until MoveCursor or ClearScreen.
    if (screen_.cursorRow > kScreenRowCount) continue;  // off the screen: dropped
    if (++screen_.cursorColumn > kScreenColumnCount) {
      screen_.cursorColumn = 1;
      ++screen_.cursorRow;
    }
  }
  // A text ending in column 80 has already wrapped, so this moves down once more: 80 characters
  // from row 5, column 1 end at row 7.
  if (lineEnd && screen_.cursorRow <= kScreenRowCount) {
    screen_.cursorColumn = 1;
    ++screen_.cursorRow;
  }
}

std::string TextConsole::PollKey() {
  return platform_.PollKey();
}

void TextConsole::PutCell(long index, CellWord cell) {
  // Only the linear index is checked: column 81 of row 1 is index 80, the first cell of row 2.
  if (index < 0 || index >= kScreenCellCount) return;
  screen_.cells[index] = cell;
  // Clears the mark an earlier PutTextCell may have left here.
  screen_.textCells[index] = false;
}

void TextConsole::PutTextCell(long index, CellWord cell) {
  if (index < 0 || index >= kScreenCellCount) return;
  screen_.cells[index] = cell;
  screen_.textCells[index] = true;
}

CellWord TextConsole::CellAt(int row, int column) const {
  if (row < 1 || row > kScreenRowCount || column < 1 || column > kScreenColumnCount) return 0;
  return screen_.cells[(row - 1) * kScreenColumnCount + (column - 1)];
}

}  // namespace keldrix
