// Showing the 80 x 25 screen on the terminal.
//
// Each code page 437 code is drawn as its Unicode glyph, code 0 as a
// blank, in the colours of colour_map.h. The bytes come from the screen
// writer (screen_writer.h), which sends only what changed and keeps the
// terminal's rendition from one update to the next; the display writes
// them to standard output itself, and the clearing, the notice that
// replaces the grid while the terminal is smaller than 80 x 25 and the
// bell too. The curses library owns the terminal's modes, the keys and
// the full-screen mode, and writes only when it starts, suspends and hands
// the terminal back. The grid is anchored at the top left of a larger
// terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_state.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_cells.h"

namespace keldrix {

class TerminalDisplay {
 public:
  // Reads the output capabilities of the current curses screen and maps
  // the attributes for `depth`.
  // `glyphs` says what the locale can write of the glyphs (nothing under
  // UTF-8).
  TerminalDisplay(ColourDepth depth, const LocaleGlyphs& glyphs);

  // Sends the cells whose look changed since the last presentation and
  // places or hides the cursor.
  void Present(const ScreenState& screen);
  // The terminal's contents are unknown (after a suspension): the next
  // presentation clears it and draws every cell.
  void Invalidate();
  // Takes the terminal's new size; shows the notice while it is too small,
  // and invalidates the screen otherwise.
  void Resize(int rows, int columns);
  bool TooSmall() const { return tooSmall_; }
  // Rings the terminal's bell.
  void Ring();
  // Puts the terminal's normal rendition and cursor back before it is
  // handed back or suspended; the next presentation draws everything.
  void Release();
  // After a Release and endwin for a suspension: the library sets the
  // terminal up for full-screen use again, as when it started.
  void Resume();

  // The bytes that take the terminal out of full-screen mode (attributes,
  // colours, cursor, keypad, alternate screen), for the emergency restore.
  std::string ExitSequence() const;

 private:
  void ClearTerminal();
  void ShowNotice();

  ColourDepth depth_;
  ScreenWriter writer_;
  CellLooks looks_;
  TerminalCells cells_{};
  // What was last presented, while shownValid_.
  std::array<CellWord, kScreenCellCount> presented_{};
  std::vector<int> changed_;  // the cells that differ from it, for the writer
  TerminalCursor cursor_;
  bool shownValid_ = false;
  bool tooSmall_ = false;
  int rows_ = kScreenRowCount;
  int columns_ = kScreenColumnCount;
};

// The notice shown while the terminal is smaller than the screen, broken
// into lines no wider than the terminal (words longer than that are cut).
std::vector<std::string> TooSmallNotice(int rows, int columns);

}  // namespace keldrix
