/*
 * Works out the look of all 256 attributes once, so that each cell drawn later costs a table
 * lookup, and gives the cursor in the writer's terms.
 */
#include "platform/terminal/terminal_cells.h"

namespace keldrix {

CellLooks::CellLooks(ColourDepth depth) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const TerminalStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth);
    Rendition rendition;
    // In monochrome both colours stay -1, the terminal's own.
    if (depth != ColourDepth::Monochrome) {
      rendition.foreground = style.foreground;
      rendition.background = style.background;
    }
    rendition.bold = style.bold;
    rendition.dim = style.dim;
    rendition.blink = style.blink;
    rendition.reverse = style.reverse;
    looks_[attribute] = {rendition, style.hidden};
  }
}

void CellLooks::Fill(const ScreenState& screen, TerminalCells& cells) const {
  for (int index = 0; index < kScreenCellCount; ++index) cells[index] = Of(screen.cells[index]);
}

TerminalCursor CursorOf(const ScreenState& screen) {
  TerminalCursor cursor;
  switch (LookOf(screen)) {
    case CursorLook::Hidden:
      // Row and column stay 0, so a hidden cursor that moves does not make Present see a change.
      return cursor;
    case CursorLook::Underline:
      cursor.shape = CursorShape::Normal;
      break;
    case CursorLook::Block:
      cursor.shape = CursorShape::Strong;
      break;
  }
  // From 1-based to 0-based: row 25, column 80 becomes 24, 79.
  cursor.row = screen.cursorRow - 1;
  cursor.column = screen.cursorColumn - 1;
  return cursor;
}

}  // namespace keldrix
