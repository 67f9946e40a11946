// The picture transitions. A pattern wipe paints the picture in passes:
// pass p covers the cells p, p + stride, p + 2 * stride, ... in increasing
// order, and the style's rule decides after which passes the screen is
// shown for a tick. The centre wipe paints column pairs, one pair of
// columns per step, opening from the middle or closing from the edges.
// Both write cells directly and never touch the cursor or the colours.
#include "effects/wipes.h"

#include "effects/pause_ticks.h"

namespace keldrix {
namespace {

struct PatternStyle {
  int stride;        // cells between two cells of one pass
  int passCount;     // passes 0 .. passCount - 1
  int pauseDivisor;  // pause after pass p when 2p + 1 is a multiple of it
};

// Indexed by WipeStyle. The first, the single sweep,, which also pauses inside
// its one pass, so it has its own loop and its entry here is not used.
constexpr PatternStyle kPatternStyles[9] = {
    {1, 1, 1},   {19, 21, 1}, {10, 10, 1},   {20, 20, 1},       {59, 60, 3},
    {41, 41, 3}, {80, 80, 3}, {160, 160, 7}, {1040, 1040, 199},
};

// The single sweep pauses after these cells (2c + 1 a multiple of 479),
// whichever way it runs, and once more at its end.
constexpr int kSweepPauseDivisor = 479;

bool IsOdd(int direction) {
  return direction % 2 != 0;
}

void PaintCell(TextConsole& console, const ScreenImage& image, int cell) {
  console.PutCell(cell, image.cells[cell]);
}

void Sweep(TextConsole& console, bool backwards, const ScreenImage& image) {
  for (int i = 0; i < kScreenCellCount; ++i) {
    const int cell = backwards ? kScreenCellCount - 1 - i : i;
    PaintCell(console, image, cell);
    if ((2 * cell + 1) % kSweepPauseDivisor == 0) PauseTicks(console, 1);
  }
  PauseTicks(console, 1);
}

void PaintPass(TextConsole& console, const PatternStyle& style, int pass,
               const ScreenImage& image) {
  for (int cell = pass; cell < kScreenCellCount; cell += style.stride) {
    PaintCell(console, image, cell);
  }
  if ((2 * pass + 1) % style.pauseDivisor == 0) PauseTicks(console, 1);
}

int CellOf(int row, int column) {
  return (row - 1) * kScreenColumnCount + (column - 1);
}

}  // namespace

void PatternWipeImage(TextConsole& console, WipeStyle style, int direction,
                      const ScreenImage& image) {
  const int index = static_cast<int>(style);
  if (index < 0 || index > 8) return;  // no such pattern: the screen stays
  if (style == WipeStyle::Sweep) {
    Sweep(console, IsOdd(direction), image);
    return;
  }
  const PatternStyle& pattern = kPatternStyles[index];
  if (IsOdd(direction)) {
    for (int pass = 0; pass < pattern.passCount; ++pass) PaintPass(console, pattern, pass, image);
  } else {
    for (int pass = pattern.passCount - 1; pass >= 0; --pass) {
      PaintPass(console, pattern, pass, image);
    }
  }
}

void CentreWipeImage(TextConsole& console, int direction, const ScreenImage& image) {
  constexpr int kSteps = 41;
  const bool closing = IsOdd(direction);
  for (int t = 0; t < kSteps; ++t) {
    if (closing) {
      // From the edges inwards, bottom row first: column 80 - t, then t.
      for (int row = kScreenRowCount; row >= 1; --row) {
        PaintCell(console, image, CellOf(row, 80 - t));
        if (t >= 1) PaintCell(console, image, CellOf(row, t));
      }
      if ((159 - 2 * t) % 3 != 0) PauseTicks(console, 1);
    } else {
      // From the middle outwards, top row first: column 41 + t, then 41 - t.
      for (int row = 1; row <= kScreenRowCount; ++row) {
        if (t <= 39) PaintCell(console, image, CellOf(row, 41 + t));
        PaintCell(console, image, CellOf(row, 41 - t));
      }
      if ((79 + 2 * t) % 3 != 0) PauseTicks(console, 1);
    }
  }
}

}  // namespace keldrix
