// Showing the 80 x 25 screen on the curses screen.
//
// The display keeps a copy of the cells it last presented and writes only
// the cells that changed since (the library then sends only what differs
// from the terminal's contents). Each code page 437 code is drawn as its
// Unicode glyph, code 0 as a blank, in the colours of colour_map.h. The
// grid is anchored at the top left of a larger terminal; while the terminal
// is smaller than 80 x 25 a notice saying so replaces it, and the whole
// screen is drawn again once it is large enough.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_state.h"
#include "platform/terminal/colour_map.h"

namespace keldrix {

class TerminalDisplay {
 public:
  // Sets up the colours of the current curses screen for `depth`.
  explicit TerminalDisplay(ColourDepth depth);

  // Draws the cells that changed since the last presentation, places or
  // hides the cursor, and sends the result to the terminal.
  void Present(const ScreenState& screen);
  // The terminal's contents are unknown (after a suspension): the next
  // presentation clears it and draws every cell.
  void Invalidate();
  // Takes the terminal's new size; shows the notice while it is too small,
  // and invalidates the screen otherwise.
  void Resize(int rows, int columns);
  bool TooSmall() const { return tooSmall_; }

  // The bytes that take the terminal out of full-screen mode (attributes,
  // colours, cursor, keypad, alternate screen), for the emergency restore.
  std::string ExitSequence() const;

 private:
  struct CellLook {
    std::uint32_t attributes = 0;  // the library's attribute bits
    short pair = 0;
    bool hidden = false;
  };

  void DrawCell(int index, CellWord cell);
  void PlaceCursor(const ScreenState& screen);
  void ShowNotice();

  ColourDepth depth_;
  std::array<CellLook, 256> looks_{};
  std::array<CellWord, kScreenCellCount> shown_{};
  bool shownValid_ = false;
  bool tooSmall_ = false;
  int rows_ = kScreenRowCount;
  int columns_ = kScreenColumnCount;
  int cursorState_ = -1;  // what curs_set was last given
};

// The notice shown while the terminal is smaller than the screen, broken
// into lines no wider than the terminal (words longer than that are cut).
std::vector<std::string> TooSmallNotice(int rows, int columns);

}  // namespace keldrix
