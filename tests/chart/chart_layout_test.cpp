// The terminal chart's layout: what may cover what in the plot, labels
// stacked rather than dropped, and a title shortened rather than wrapped.
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldrix::cli {
namespace {

TEST(ChartLayout, CellsKeepTheHigherRole) {
  const struct {
    Role first, second;
    Role result;
    const char* glyph;
  } cases[] = {
      {Role::Axis, Role::Marker, Role::Marker, "m"},
      {Role::Marker, Role::Axis, Role::Marker, "m"},
      {Role::Marker, Role::CurveA, Role::CurveA, "a"},
      {Role::CurveA, Role::Marker, Role::CurveA, "a"},
      {Role::CurveA, Role::CurveB, Role::Both, "#"},
      {Role::CurveB, Role::CurveA, Role::Both, "#"},
      {Role::CurveA, Role::CurveA, Role::CurveA, "a"},
      {Role::Both, Role::CurveB, Role::Both, "#"},
      {Role::Both, Role::Marker, Role::Both, "#"},
      {Role::Plain, Role::Axis, Role::Axis, "x"},
  };
  const auto glyphOf = [](Role role) -> std::string {
    switch (role) {
      case Role::Axis:
        return "x";
      case Role::Marker:
        return "m";
      case Role::CurveA:
        return "a";
      case Role::CurveB:
        return "b";
      default:
        return "#";
    }
  };
  for (const auto& c : cases) {
    CellGrid grid(1, 1);
    grid.Put(0, 0, glyphOf(c.first), c.first);
    grid.Put(0, 0, glyphOf(c.second), c.second);
    EXPECT_EQ(grid.At(0, 0).role, c.result)
        << static_cast<int>(c.first) << static_cast<int>(c.second);
    EXPECT_EQ(grid.At(0, 0).glyph, c.glyph);
  }
  CellGrid grid(2, 2);
  grid.Put(5, 0, "a", Role::CurveA);  // outside: ignored
  EXPECT_EQ(grid.At(1, 0).role, Role::Plain);
}

TEST(ChartLayout, LabelsThatWouldTouchAreStacked) {
  const struct {
    std::vector<double> centres;
    std::vector<int> lines;
    std::vector<double> starts;
  } cases[] = {
      {{10, 20, 30}, {0, 0, 0}, {9, 19, 29}},  // apart: one line
      {{10, 11, 12}, {0, 1, 2}, {9, 10, 11}},  // adjacent columns: three lines
      {{12, 10, 20}, {1, 0, 0}, {11, 9, 19}},  // placed left to right whatever the order given
      {{10, 13, 11}, {0, 0, 1}, {9, 12, 10}},  // a gap of one is enough
      {{0, 39.5}, {0, 0}, {0, 38}},            // kept inside the line
  };
  for (const auto& c : cases) {
    const std::vector<double> widths(c.centres.size(), 2);
    const auto placed = StackLabels(c.centres, widths, 40, 1);
    for (std::size_t k = 0; k < placed.size(); ++k) {
      EXPECT_EQ(placed[k].line, c.lines[k]) << "label " << k << " centred at " << c.centres[k];
      EXPECT_EQ(placed[k].start, c.starts[k]) << "label " << k;
    }
  }
}

TEST(ChartLayout, TitlesAreShortenedToFit) {
  const std::vector<std::string> forms = {"* |Z| impedance (left)   parallel-rlc",
                                          "* |Z| (left)   parallel-rlc", "* |Z|  parallel-rlc"};
  EXPECT_EQ(FittingTitle(forms, 80), forms[0]);
  EXPECT_EQ(FittingTitle(forms, 30), forms[1]);
  EXPECT_EQ(FittingTitle(forms, 20), forms[2]);
  EXPECT_EQ(FittingTitle(forms, 12), "* |Z|  para…");
  EXPECT_EQ(CellsOf("10kΩ µA 45°"), 11);
}

// A chart of one flat curve whose three markers fall in adjacent
// columns, as a high-Q resonance does on a wide sweep.
ChartModel CrowdedChart(int columns) {
  ChartModel chart;
  chart.title = "series-rlc R=1Ω L=10mH C=1µF V=1V";
  chart.swept = SweptAxis(10, 100e3, Scale::Logarithmic, "Hz");
  chart.columns = columns;
  const auto at = [&](int column) { return 10 * std::pow(10.0, 4.0 * (column + 0.5) / columns); };
  for (const auto& [name, column] : {std::pair{"f1", columns / 2 - 1}, std::pair{"f0", columns / 2},
                                     std::pair{"f2", columns / 2 + 1}}) {
    chart.markers.push_back({name, at(column), std::string(name) + " somewhere"});
  }
  chart.panels.push_back({SweptAxis(1, 1000, Scale::Logarithmic, "Ω"),
                          SweptAxis(1e-3, 1, Scale::Logarithmic, "A"),
                          {}});
  // 10 Ω and 10 mA stand a third of the way up their axes.
  const auto flat = [&](double value) {
    return std::vector<analysis::ColumnRange>(static_cast<std::size_t>(columns), {value, value});
  };
  chart.curves = {{"|Z| impedance", "|Z|", "*", Role::CurveA, 0, false, flat(10)},
                  {"I total current", "I", "+", Role::CurveB, 0, true, flat(0.01)}};
  return chart;
}

std::string Text(const TextLine& line) {
  std::string text;
  for (const TextCell& cell : line) text += cell.glyph;
  return text;
}

TEST(ChartLayout, EveryMarkerKeepsItsLabelAtAnyWidth) {
  for (const int width : {40, 50, 64, 80, 132}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const ChartModel chart = CrowdedChart(TextPlotColumns(width, true));
    const std::vector<TextLine> lines = LayOutText(chart, width);
    for (const TextLine& line : lines)
      EXPECT_LE(static_cast<int>(line.size()), width) << Text(line);
    // The title is one line, and the three labels stand on the next three.
    EXPECT_NE(Text(lines[0]).find("series-rlc"), std::string::npos) << Text(lines[0]);
    for (const char* name : {"f1", "f0", "f2"}) {
      int found = 0;
      for (int k = 1; k <= 3; ++k)
        found += Text(lines[static_cast<std::size_t>(k)]).find(name) != std::string::npos;
      EXPECT_EQ(found, 1) << name;
    }
    // Both curves share their rows: the cells of both are drawn as such.
    int both = 0;
    for (const TextLine& line : lines) {
      for (const TextCell& cell : line) both += cell.role == Role::Both;
    }
    EXPECT_GT(both, 0);
  }
  // Wide enough, the title gives every curve's name and axis.
  EXPECT_NE(Text(LayOutText(CrowdedChart(TextPlotColumns(100, true)), 100)[0]).find("(right)"),
            std::string::npos);
}

TEST(ChartLayout, CurvesStayJoinedAndMarkersGoUnderThem) {
  ChartModel chart = CrowdedChart(TextPlotColumns(60, true));  // f0 in column 22
  // A step from the bottom to the top between two columns.
  auto& steep = chart.curves[0].columns;
  for (std::size_t k = 0; k < steep.size(); ++k)
    steep[k] = k < 22 ? analysis::ColumnRange{1, 1} : analysis::ColumnRange{1000, 1000};
  chart.curves.pop_back();
  const std::vector<TextLine> lines = LayOutText(chart, 60);
  // Rows 4 to 21 are the plot (title, three label lines); column 22 of the
  // plot is the marker f0's, and the curve climbs it from the row above
  // column 21's to the top.
  for (int row = 4; row < 4 + 17; ++row) {
    const TextCell& cell = lines[static_cast<std::size_t>(row)][kTextLeftMargin + 22];
    EXPECT_EQ(cell.role, Role::CurveA) << "row " << row;
  }
  EXPECT_EQ(lines[5][kTextLeftMargin + 21].role, Role::Marker);  // f1's line, above the low part
}

}  // namespace
}  // namespace keldrix::cli
