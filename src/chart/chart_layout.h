// Laying out a sweep's chart for the terminal: every cell's glyph and
// role, decided before anything is written. The plot area is a grid in
// which what lies above wins (axis < marker < curve < both curves); the
// marked frequencies' labels stand above the plot, stacked onto further
// lines where neighbours would touch, never left out; the title line is
// shortened, step by step, to fit the width rather than wrap.
//
// The stacking of labels and the shortening of titles are shared with the
// SVG drawing, which measures in pixels instead of cells.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_model.h"

namespace keldrix::cli {

// Labels centred on positions along a line, placed left to right: each
// on the first line (0 nearest the plot) where it keeps `gap` clear of
// every label already there, and kept inside 0 to `length`.
struct PlacedLabel {
  double start = 0;
  int line = 0;
};
std::vector<PlacedLabel> StackLabels(const std::vector<double>& centres,
                                     const std::vector<double>& widths, double length, double gap);

// The first of the forms (longest first) that fits `width` cells; else
// the last, cut to fit and ended with "…".
std::string FittingTitle(const std::vector<std::string>& forms, int width);

// Display cells of UTF-8 text (Ω, µ and ° are one cell each).
int CellsOf(const std::string& text);

struct TextCell {
  std::string glyph = " ";
  Role role = Role::Plain;
};
using TextLine = std::vector<TextCell>;

// The plot area: rows of cells where a glyph replaces another only when
// its role lies at least as high; two different curves in one cell make
// a cell of both.
class CellGrid {
 public:
  CellGrid(int rows, int columns);
  void Put(int row, int column, const std::string& glyph, Role role);
  const TextCell& At(int row, int column) const;
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  int rows_, columns_;
  std::vector<TextCell> cells_;
};

inline constexpr int kTextLeftMargin = 8;   // "100kΩ  ┤"
inline constexpr int kTextRightMargin = 8;  // "├ 10mA"
inline constexpr int kNarrowestChart = 40;

// What a curve takes that its axis cannot show (an infinity, no value
// above zero on a log axis, a value past the doubles' decades), one note
// per curve and edge with the most extreme such value and where it is
// taken: "I above its axis: inf A at 1.592kHz". The curve is drawn at
// that edge; the note gives its true value.
std::vector<std::string> OffAxisNotes(const ChartModel& chart);

// The plot columns of a chart `width` cells wide (the columns to sample).
int TextPlotColumns(int width, bool rightAxis);

// The whole chart: title, marker labels, the panels, the swept axis with
// its labels, and the markers' legend; each line at most `width` cells.
std::vector<TextLine> LayOutText(const ChartModel& chart, int width);

}  // namespace keldrix::cli
