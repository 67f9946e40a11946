// A picture as the asset compiler sees it: a rectangle of cell words.
//
// Every source file, screen image and library entry passes through this
// one shape, so the encoder, the checks and the viewer work on the same
// thing whatever the picture came from. AssetError carries the messages
// the compiler shows when it refuses something.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen_state.h"

namespace keldrix {

struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Picture {
  int rows = 0;
  int columns = 0;
  std::vector<CellWord> cells;  // row-major, rows * columns words
  std::string title;            // a short description for the table of contents

  CellWord At(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
  CellWord& At(int row, int column) { return cells[(row - 1) * columns + (column - 1)]; }
};

inline Picture BlankPicture(int rows, int columns, CellWord fill) {
  Picture picture;
  picture.rows = rows;
  picture.columns = columns;
  picture.cells.assign(static_cast<std::size_t>(rows * columns), fill);
  return picture;
}

}  // namespace keldrix
