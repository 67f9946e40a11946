// What a sweep's chart shows, before it is laid out: the swept axis, one
// or two panels with their value axes, the curves as the least and
// greatest value of every column, and the marked frequencies. The
// terminal and the SVG drawing both start from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/column_extremes.h"
#include "chart/chart_scale.h"

namespace keldrix::cli {

// What a cell or a stroke of the chart is, which also says what may
// cover what: the axis and its grid lie under everything, a marker under
// the curves, a curve under the cell where two curves meet.
enum class Role { Plain, Axis, Marker, CurveA, CurveB, Both };

constexpr int PriorityOf(Role role) {
  switch (role) {
    case Role::Plain:
      return 0;
    case Role::Axis:
      return 1;
    case Role::Marker:
      return 2;
    case Role::CurveA:
    case Role::CurveB:
      return 3;
    case Role::Both:
      break;
  }
  return 4;
}

struct ChartCurve {
  std::string name;    // "|Z| impedance"
  std::string symbol;  // "|Z|"
  std::string glyph;   // "*": the curve's cells in the terminal
  Role role = Role::CurveA;
  int panel = 0;
  bool rightAxis = false;
  std::vector<analysis::ColumnRange> columns;  // one range per plot column
};

struct ChartPanel {
  ChartAxis left;
  std::optional<ChartAxis> right;
  std::vector<double> guides;  // values on the left axis drawn as dotted lines (−3 dB)
};

struct ChartMarker {
  std::string name;  // "f0"
  double at = 0;     // on the swept axis
  std::string text;  // "f0 1.592kHz", for the legend
};

struct ChartModel {
  std::string title;  // the circuit: "series-rlc R=100Ω L=10mH C=1µF V=1V"
  ChartAxis swept;
  std::string sweptCaption;  // "frequency (Hz)"
  int columns = 0;
  std::vector<ChartPanel> panels;
  std::vector<ChartCurve> curves;
  std::vector<ChartMarker> markers;
  // The label of the panels' guide lines; empty: the value and "(half power)".
  std::string guideText;
};

}  // namespace keldrix::cli
