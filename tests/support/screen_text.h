// Reading a screen back in tests: the cells, their characters and their
// attributes by row and column (both from 1), as the program addresses them.
#pragma once

#include <string>

#include "platform/cp437.h"
#include "platform/screen_state.h"

namespace keldrix::testing {

inline CellWord CellOf(const ScreenState& screen, int row, int column) {
  return screen.cells[(row - 1) * kScreenColumnCount + (column - 1)];
}

// The characters of `length` cells from (row, column), as code page 437.
inline std::string TextOf(const ScreenState& screen, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    text += static_cast<char>(CharacterOf(CellOf(screen, row, column + i)));
  }
  return text;
}

// The same cells as UTF-8 glyphs.
inline std::string TextAt(const ScreenState& screen, int row, int column, int length) {
  return Utf8FromCp437(TextOf(screen, row, column, length));
}

inline int AttrAt(const ScreenState& screen, int row, int column) {
  return AttributeOf(CellOf(screen, row, column));
}

// True when every one of `length` cells from (row, column) has `attribute`.
inline bool AttributeIs(const ScreenState& screen, int row, int column, int length, int attribute) {
  for (int i = 0; i < length; ++i) {
    if (AttrAt(screen, row, column + i) != attribute) return false;
  }
  return true;
}

// How many cells no longer hold `mark`, the cell a test filled the screen
// with before drawing.
inline int ChangedCells(const ScreenState& screen, CellWord mark) {
  int changed = 0;
  for (CellWord cell : screen.cells) changed += cell != mark;
  return changed;
}

}  // namespace keldrix::testing
