// The terminal chart, line by line: where every glyph goes and what role
// it plays.
#include "chart/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

// A chart with one panel gets the taller height; with more, each panel gets the smaller one, so
// two panels and the joint between them take 21 lines.
constexpr int kSinglePanelRows = 18;
constexpr int kBodePanelRows = 10;

// One glyph per cell of UTF-8 text.
std::vector<std::string> GlyphsOf(const std::string& text) {
  std::vector<std::string> glyphs;
  // A glyph is one byte and the continuation bytes after it, so the two bytes of "Ω" stay
  // together. The count starts at 1, which moves the loop on even when the text begins with a
  // stray continuation byte.
  for (std::size_t b = 0; b < text.size();) {
    std::size_t n = 1;
    while (b + n < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[b + n]))) ++n;
    glyphs.push_back(text.substr(b, n));
    b += n;
  }
  return glyphs;
}

TextLine LineOf(const std::string& text, Role role) {
  TextLine line;
  for (std::string& glyph : GlyphsOf(text)) line.push_back({std::move(glyph), role});
  return line;
}

// Overwrites cells from `at` on, and lengthens the line with default cells where it is too short.
// Glyphs that would fall left of the line are dropped but still counted: "abc" at -1 puts "b" in
// cell 0 and "c" in cell 1.
void Write(TextLine& line, int at, const std::string& text, Role role) {
  for (const std::string& glyph : GlyphsOf(text)) {
    if (at >= 0) {
      if (static_cast<int>(line.size()) <= at) line.resize(static_cast<std::size_t>(at) + 1);
      line[static_cast<std::size_t>(at)] = {glyph, role};
    }
    ++at;
  }
}

// The width is in cells, not bytes. A text as wide as the width or wider gets no blanks and is
// returned uncut.
std::string RightAligned(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(std::max(0, width - CellsOf(text))), ' ') + text;
}

// The row of a value, 0 at the top; NaN has none: -1, which no cell takes.
int RowOf(const ChartAxis& axis, double value, int rows) {
  // Rows count downwards while shares grow upwards, hence 1 - share. With 18 rows a share of 1
  // gives row 0, a share of 0 gives row 17, and 0.5 gives 8.5, which rounds to 9.
  const double share = axis.Share(value);
  // Only NaN differs from itself; it has to be caught here because lround has no defined result
  // for it.
  if (share != share) return -1;
  return static_cast<int>(std::lround((1 - share) * (rows - 1)));
}

// Gives -1 for a value outside the swept range. The test is negated so that NaN, which fails both
// comparisons, is turned away too.
int ColumnOf(const ChartModel& chart, double value) {
  if (!(value >= chart.swept.low && value <= chart.swept.high)) return -1;
  const int column = static_cast<int>(std::floor(chart.swept.Share(value) * chart.columns));
  // The top end of the axis belongs to the last column: with 64 columns a share of 1 gives 64,
  // which is brought back to 63.
  return std::clamp(column, 0, chart.columns - 1);
}

// The title line's forms, longest first: names with their axes, then
// symbols with their axes, then symbols alone (whose title is cut to fit
// when even that is too long).
std::vector<std::string> TitleForms(const ChartModel& chart) {
  // The sides are named only when some curve uses the right axis; otherwise there is nothing to
  // tell apart.
  const bool twoAxes = std::any_of(chart.curves.begin(), chart.curves.end(),
                                   [](const ChartCurve& c) { return c.rightAxis; });
  auto curves = [&](bool names, bool sides, const char* gap) {
    std::string text;
    for (const ChartCurve& curve : chart.curves) {
      if (!text.empty()) text += gap;
      text += curve.glyph + " " + (names ? curve.name : curve.symbol);
      if (sides && twoAxes) text += curve.rightAxis ? " (right)" : " (left)";
    }
    return text;
  };
  // FittingTitle takes the first form that fits and cuts the last, so the order from longest to
  // shortest has to be kept.
  return {curves(true, true, "   ") + "   " + chart.title,
          curves(false, true, "   ") + "   " + chart.title,
          curves(false, false, "  ") + "  " + chart.title};
}

// Curve cells of one panel: each column from its greatest to its least
// value, joined to the column before so that a steep flank stays whole.
void DrawCurve(CellGrid& grid, const ChartCurve& curve, const ChartAxis& axis) {
  std::optional<std::pair<int, int>> previous;  // top and bottom rows
  for (int column = 0; column < grid.Columns(); ++column) {
    const auto& range = curve.columns[static_cast<std::size_t>(column)];
    // A column with no value, or with NaN as its greatest, breaks the curve. Forgetting the
    // previous span keeps the next column from being joined across the gap.
    if (!range.HasValue() || range.greatest != range.greatest) {
      previous.reset();
      continue;
    }
    int top = RowOf(axis, range.greatest, grid.Rows());
    int bottom = RowOf(axis, range.least, grid.Rows());
    const std::pair<int, int> span{top, bottom};
    // Fills the rows between two columns that do not meet. After rows 2 to 5, a column at 9 to 10
    // is drawn from row 6; after rows 12 to 14, one at 6 to 8 is drawn down to row 11.
    if (previous && previous->second < top) top = previous->second + 1;
    if (previous && previous->first > bottom) bottom = previous->first - 1;
    for (int row = top; row <= bottom; ++row) grid.Put(row, column, curve.glyph, curve.role);
    // Keeps the column's own rows without the joining ones; otherwise the next column would
    // measure its gap from rows this column's values do not reach.
    previous = span;
  }
}

// The value labels of an axis by row; a label that would stand on or next
// to a row already labelled is left out, decades first.
std::vector<std::string> ValueLabels(const ChartAxis& axis, int rows) {
  std::vector<std::string> labels(static_cast<std::size_t>(rows));
  // Major ticks go through first, so a minor label can only take room they left.
  for (const bool major : {true, false}) {
    for (const Tick& tick : axis.ticks) {
      if (tick.major != major) continue;
      const int row = RowOf(axis, tick.value, rows);
      if (row < 0) continue;
      bool crowded = false;
      // Looks at the row and its neighbours, within the panel: a label in row 5 keeps later ones
      // out of rows 4, 5 and 6.
      for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1); ++r) {
        crowded = crowded || !labels[static_cast<std::size_t>(r)].empty();
      }
      if (!crowded) labels[static_cast<std::size_t>(row)] = tick.label;
    }
  }
  return labels;
}

// Draws guides, then markers, then curves into one grid. CellGrid::Put settles who keeps a shared
// cell, and between equal priorities the later drawing wins, so the order counts.
std::vector<TextLine> Panel(const ChartModel& chart, int index, int rows) {
  const ChartPanel& panel = chart.panels[static_cast<std::size_t>(index)];
  CellGrid grid(rows, chart.columns);
  for (const double guide : panel.guides) {
    const double share = panel.left.Share(guide);
    // A guide on the panel's edge or beyond it is not drawn. One whose share is NaN passes this
    // test, but RowOf gives it row -1 and Put ignores it.
    if (share <= 0 || share >= 1) continue;
    const int row = RowOf(panel.left, guide, rows);
    for (int column = 0; column < chart.columns; ++column) grid.Put(row, column, "·", Role::Axis);
  }
  for (const ChartMarker& marker : chart.markers) {
    const int column = ColumnOf(chart, marker.at);
    if (column < 0) continue;
    for (int row = 0; row < rows; ++row) grid.Put(row, column, "┊", Role::Marker);
  }
  for (const ChartCurve& curve : chart.curves) {
    if (curve.panel != index) continue;
    DrawCurve(grid, curve, curve.rightAxis && panel.right ? *panel.right : panel.left);
  }
  const std::vector<std::string> left = ValueLabels(panel.left, rows);
  // Without a right axis there is still one empty label per row, so the loop below can index both
  // sides alike.
  const std::vector<std::string> right =
      panel.right ? ValueLabels(*panel.right, rows) : std::vector<std::string>(rows);
  std::vector<TextLine> lines;
  for (int row = 0; row < rows; ++row) {
    const std::string& leftLabel = left[static_cast<std::size_t>(row)];
    const std::string& rightLabel = right[static_cast<std::size_t>(row)];
    // The label and the frame glyph together fill the left margin when the label fits, so plot
    // column 0 stands at cell kTextLeftMargin. SweptAxisLine, SweptLabels and LayOutText count on
    // the same offset.
    TextLine line = LineOf(RightAligned(leftLabel, kTextLeftMargin - 1), Role::Plain);
    line.push_back({leftLabel.empty() ? "│" : "┤", Role::Axis});
    for (int column = 0; column < chart.columns; ++column) line.push_back(grid.At(row, column));
    line.push_back({panel.right && !rightLabel.empty() ? "├" : "│", Role::Axis});
    if (!rightLabel.empty()) {
      line.push_back({" ", Role::Plain});
      Write(line, static_cast<int>(line.size()), rightLabel, Role::Plain);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The line under (or between) the panels: the frame's corners or joints
// and a tick where the swept axis has one; markers cross it.
TextLine SweptAxisLine(const ChartModel& chart, const char* left, const char* right,
                       const char* tick) {
  TextLine line = LineOf(std::string(kTextLeftMargin - 1, ' '), Role::Plain);
  line.push_back({left, Role::Axis});
  std::vector<TextCell> cells(static_cast<std::size_t>(chart.columns), TextCell{"─", Role::Axis});
  for (const Tick& t : chart.swept.ticks) {
    const int column = ColumnOf(chart, t.value);
    // Ticks that fall in the same column share one mark.
    if (column >= 0) cells[static_cast<std::size_t>(column)].glyph = tick;
  }
  line.insert(line.end(), cells.begin(), cells.end());
  line.push_back({right, Role::Axis});
  return line;
}

// The swept axis's labels under their ticks, decades first; one that
// would touch a label already placed is left out.
TextLine SweptLabels(const ChartModel& chart, int width) {
  TextLine line;
  // One flag for each cell of the line, set where a label already stands.
  std::vector<bool> taken(static_cast<std::size_t>(width), false);
  for (const bool major : {true, false}) {
    for (const Tick& tick : chart.swept.ticks) {
      if (tick.major != major) continue;
      const int column = ColumnOf(chart, tick.value);
      if (column < 0) continue;
      const int cells = CellsOf(tick.label);
      // Centres the label on its tick, then moves it inward where it would pass either end of the
      // line. A label of 5 cells starts 2 cells left of its tick.
      const int start = std::clamp(kTextLeftMargin + column - cells / 2, 0, width - cells);
      bool free = true;
      // The test reaches one cell past each end of the label, which keeps a blank between
      // neighbours: after a label on cells 20 to 24, the next can start at 26 but not at 25.
      for (int k = std::max(0, start - 1); k < std::min(width, start + cells + 1); ++k) {
        free = free && !taken[static_cast<std::size_t>(k)];
      }
      if (!free) continue;
      for (int k = start; k < start + cells; ++k) taken[static_cast<std::size_t>(k)] = true;
      Write(line, start, tick.label, Role::Plain);
    }
  }
  return line;
}

// Legend items three blanks apart, on as many lines as the width needs.
std::vector<TextLine> MarkerLegend(const ChartModel& chart, int width) {
  std::vector<TextLine> lines;
  TextLine line;
  for (const ChartMarker& marker : chart.markers) {
    const std::string item = "┊ " + marker.text;
    const int used = static_cast<int>(line.size());
    // The 3 is the gap before the item. At width 80 with 70 cells used, an item of 7 still fits
    // and one of 8 starts a new line. An item wider than the whole line is not cut; it gets a line
    // to itself.
    if (used > 0 && used + 3 + CellsOf(item) > width) {
      lines.push_back(std::move(line));
      // A moved-from vector has no promised contents, so it is cleared before it is filled again.
      line.clear();
    }
    if (!line.empty()) Write(line, static_cast<int>(line.size()), "   ", Role::Plain);
    Write(line, static_cast<int>(line.size()), item, Role::Marker);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

int CellsOf(const std::string& text) {
  return static_cast<int>(Utf8CellCount(text));
}

std::vector<PlacedLabel> StackLabels(const std::vector<double>& centres,
                                     const std::vector<double>& widths, double length, double gap) {
  std::vector<std::size_t> order(centres.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The stable sort lets labels with equal centres keep their given order, so the earlier one gets
  // the lower line number.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return centres[a] < centres[b]; });
  std::vector<PlacedLabel> placed(centres.size());
  std::vector<double> lineEnds;  // where the last label on each line ends
  for (const std::size_t k : order) {
    // The inner maximum keeps the upper limit from falling below 0, which clamp does not allow; a
    // label longer than the line starts at 0.
    const double start =
        std::clamp(centres[k] - widths[k] / 2, 0.0, std::max(0.0, length - widths[k]));
    std::size_t line = 0;
    while (line < lineEnds.size() && start < lineEnds[line] + gap) ++line;
    if (line == lineEnds.size()) lineEnds.push_back(0);
    lineEnds[line] = start + widths[k];
    placed[k] = {start, static_cast<int>(line)};
  }
  return placed;
}

std::string FittingTitle(const std::vector<std::string>& forms, int width) {
  for (const std::string& form : forms) {
    if (CellsOf(form) <= width) return form;
  }
  if (forms.empty() || width <= 0) return "";
  std::string cut;
  const std::vector<std::string> glyphs = GlyphsOf(forms.back());
  // One cell is kept for the "…": "abcdefg" at width 5 becomes "abcd…". The last form is known to
  // be wider than the width here, so there are enough glyphs to take.
  for (int k = 0; k < width - 1; ++k) cut += glyphs[static_cast<std::size_t>(k)];
  return cut + "…";
}

// Cells are stored row after row; Put and At both find one at row * columns + column.
CellGrid::CellGrid(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

void CellGrid::Put(int row, int column, const std::string& glyph, Role role) {
  // Callers rely on this: a row of -1 from RowOf, or a curve's row outside the panel, is dropped
  // here instead of being checked at each call.
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return;
  TextCell& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
  const bool curve = role == Role::CurveA || role == Role::CurveB;
  const bool otherCurve =
      (cell.role == Role::CurveA || cell.role == Role::CurveB) && cell.role != role;
  // Where one curve crosses the other, the cell shows "#" and belongs to both. A curve drawn over
  // its own cell keeps its glyph.
  if (curve && otherCurve) {
    cell = {"#", Role::Both};
  } else if (PriorityOf(role) >= PriorityOf(cell.role)) {
    cell = {glyph, role};
  }
}

// Unlike Put, this does not check its arguments, so row and column must lie inside the grid. The
// reference is good for as long as the grid lives.
const TextCell& CellGrid::At(int row, int column) const {
  return cells_[static_cast<std::size_t>(row * columns_ + column)];
}

// Raises the width to the same minimum as LayOutText, so a model made with this many columns fits
// the lines laid out for that width. Without a right axis only the closing frame glyph needs room
// on the right.
int TextPlotColumns(int width, bool rightAxis) {
  return std::max(width, kNarrowestChart) - kTextLeftMargin - (rightAxis ? kTextRightMargin : 1);
}

std::vector<TextLine> LayOutText(const ChartModel& chart, int width) {
  width = std::max(width, kNarrowestChart);
  std::vector<TextLine> lines;
  lines.push_back(LineOf(FittingTitle(TitleForms(chart), width), Role::Plain));

  // The markers' names above their lines, stacked where they would touch.
  std::vector<double> centres, widths;
  // Markers off the swept axis are skipped, so this list, not chart.markers, matches the centres,
  // the widths and the placed labels index by index.
  std::vector<const ChartMarker*> shown;
  for (const ChartMarker& marker : chart.markers) {
    const int column = ColumnOf(chart, marker.at);
    if (column < 0) continue;
    shown.push_back(&marker);
    // A label of even width sits with its left half over the line.
    centres.push_back(kTextLeftMargin + column + 0.5);
    widths.push_back(CellsOf(marker.name));
  }
  const std::vector<PlacedLabel> placed = StackLabels(centres, widths, width, 1);
  int labelLines = 0;
  for (const PlacedLabel& p : placed) labelLines = std::max(labelLines, p.line + 1);
  std::vector<TextLine> labels(static_cast<std::size_t>(labelLines));
  for (std::size_t k = 0; k < placed.size(); ++k) {
    Write(labels[static_cast<std::size_t>(labelLines - 1 - placed[k].line)],
          static_cast<int>(std::lround(placed[k].start)), shown[k]->name, Role::Marker);
  }
  lines.insert(lines.end(), labels.begin(), labels.end());

  const int rows = chart.panels.size() > 1 ? kBodePanelRows : kSinglePanelRows;
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    if (p > 0) lines.push_back(SweptAxisLine(chart, "├", "┤", "┼"));
    const std::vector<TextLine> panel = Panel(chart, static_cast<int>(p), rows);
    lines.insert(lines.end(), panel.begin(), panel.end());
  }
  lines.push_back(SweptAxisLine(chart, "└", "┘", "┴"));
  lines.push_back(SweptLabels(chart, width));
  for (TextLine& line : MarkerLegend(chart, width)) lines.push_back(std::move(line));
  for (const std::string& note : OffAxisNotes(chart)) {
    lines.push_back(LineOf(FittingTitle({note}, width), Role::Plain));
  }
  return lines;
}

// Reports for each curve its farthest value above its axis and its farthest below, with the swept
// value where each occurs. A curve that stays on its axis adds no note.
std::vector<std::string> OffAxisNotes(const ChartModel& chart) {
  std::vector<std::string> notes;
  for (const ChartCurve& curve : chart.curves) {
    const ChartPanel& panel = chart.panels[static_cast<std::size_t>(curve.panel)];
    const ChartAxis& axis = curve.rightAxis && panel.right ? *panel.right : panel.left;
    const bool log = axis.scale == Scale::Logarithmic;
    std::optional<std::pair<double, double>> above, below;  // value, where
    for (const analysis::ColumnRange& range : curve.columns) {
      if (!range.HasValue()) continue;
      // Within a billionth of the edge is on it.
      const double slack = 1e-9 * (log ? axis.low : axis.high - axis.low);
      // The tolerance is a factor on a logarithmic axis and a part of the span on a linear one:
      // from 0 to 10 it is 1e-8. The comparison is negated, so a NaN counts as over.
      const bool over = !(range.greatest <= axis.high * (log ? 1 + 1e-9 : 1) + (log ? 0 : slack));
      // Only a strictly greater value replaces the one kept, so among equal extremes the first
      // column's place is reported.
      if (over && (!above || range.greatest > above->first)) {
        above = {{range.greatest, range.greatestAt}};
      }
      const bool under = !(range.least >= axis.low * (log ? 1 - 1e-9 : 1) - (log ? 0 : slack));
      if (under && (!below || range.least < below->first)) below = {{range.least, range.leastAt}};
    }
    const auto note = [&](const char* edge, std::pair<double, double> off) {
      notes.push_back(curve.symbol + " " + edge + " its axis: " + TickLabel(off.first, axis.unit) +
                      " at " + TickLabel(off.second, chart.swept.unit));
    };
    if (above) note("above", *above);
    if (below) note("below", *below);
  }
  return notes;
}

}  // namespace keldrix::cli
