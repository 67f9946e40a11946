// ShowScreenRegion: decodes one run-length coded picture into a rectangle.
//
// The picture's items fill the rectangle row by row. A run that is longer
// than what is left of its row is cut at the row's end (the rest of it is
// not carried over); reading past word 5300 yields 0 words, which draw as
// black blanks; cells outside the screen are not drawn.
#include "toolkit/show_screen_region.h"

#include <algorithm>

namespace keldrix {
namespace {

// Counts of 1-80 are runs; anything else in the count word ends the picture.
constexpr int kLongestRun = 80;

void PutScreenCell(TextConsole& console, int row, int column, CellWord cell) {
  if (row < 1 || row > kScreenRowCount || column < 1 || column > kScreenColumnCount) return;
  console.PutCell((row - 1) * kScreenColumnCount + (column - 1), cell);
}

}  // namespace

void ShowScreenRegion(TextConsole& console, Box region, const ScreenLibrary& library, int first) {
  const auto [top, left, bottom, right] = region;
  const int width = right - left + 1;
  long position = first;
  for (int row = top; row <= bottom; ++row) {
    int column = left;
    int remaining = width;
    while (remaining > 0) {
      const std::uint16_t word = library.Word(position);
      if (word != kRunMarker) {
        PutScreenCell(console, row, column++, word);
        --remaining;
        ++position;
        continue;
      }
      const int count = library.Word(position + 1) & 0xFF;
      if (count == 0 || count > kLongestRun) return;  // the end item
      const CellWord value = library.Word(position + 2);
      const int drawn = std::min(count, remaining);
      for (int k = 0; k < drawn; ++k) PutScreenCell(console, row, column++, value);
      remaining -= drawn;
      position += 3;
    }
  }
}

}  // namespace keldrix
