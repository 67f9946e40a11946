// A cell of the 80 by 25 text screen by its row and column (both 1-based).
#pragma once

namespace keldrix {

struct CellPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CellPosition&) const = default;
};

}  // namespace keldrix
