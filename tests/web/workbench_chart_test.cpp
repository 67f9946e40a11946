// The workbench chart: what a request may hold, and the drawing the page
// makes its elements from, which is the chart room's own.
#include "web/workbench_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/chart_json.h"
#include "chart/svg_chart.h"
#include "support/json_value.h"

namespace keldrix::web {
namespace {

TEST(WorkbenchChartRequest, RefusesWhatCannotBeDrawnWithTheReason) {
  const struct {
    const char* lines;
    const char* reason;  // part of the refusal
  } cases[] = {
      {"kind=series-rlx", "unknown kind"},
      {"kind=series-rc\nR=1x5\nC=1u\nV=1\nF=1k\nfrom=1\nto=10", "R: "},
      {"kind=series-rc\nR=1\nC=1uH\nV=1\nF=1k\nfrom=1\nto=10", "C: "},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\nbode=QQ", "unknown quantity"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\nbode=IL", "no transfer ratio"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=ten\nto=10", "from"},
      {"kind=series-rc\nR=1\nC=0\nV=1\nF=1k\nfrom=1\nto=10", "capacitance"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=10\nto=1", ""},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\npoints=10", "unknown request line"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    EXPECT_FALSE(ReadChartRequest(c.lines, refusal)) << c.lines;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.lines << " -> " << refusal;
    EXPECT_FALSE(refusal.empty()) << c.lines;
  }
}

TEST(WorkbenchChartRequest, ReadsTheCircuitInTheCommandLinesValueSyntax) {
  std::string refusal;
  const auto request = ReadChartRequest(
      "kind=series-rlc\nR=4k7\nL=10 mH\nC=2.2e-6\nV=230 V\nF=1.5kHz\nDCR=2R2\nfrom=10\nto=1e5\n"
      "bode=vc\nmark=F",
      refusal);
  ASSERT_TRUE(request) << refusal;
  EXPECT_EQ(request->kind, analysis::Kind::SeriesRLC);
  EXPECT_DOUBLE_EQ(request->parts.resistance, 4700);
  EXPECT_DOUBLE_EQ(request->parts.inductance, 0.01);
  EXPECT_DOUBLE_EQ(request->parts.capacitance, 2.2e-6);
  EXPECT_DOUBLE_EQ(request->parts.voltage, 230);
  EXPECT_DOUBLE_EQ(request->parts.frequency, 1500);
  EXPECT_DOUBLE_EQ(request->parts.coilResistance, 2.2);
  EXPECT_EQ(request->bode, analysis::QuantityId::CapacitorVoltage);
  ASSERT_EQ(request->marks.size(), 1u);
  EXPECT_EQ(request->marks[0].name, "F");
  EXPECT_EQ(request->marks[0].at, 1500);
}

// The page's drawing is the SVG document's layout at the page's width:
// the same texts in the same places, the curves through the same points,
// and the values under the pointer the analysis's own.
TEST(WorkbenchChart, TheDrawingIsTheSvgLayoutOfTheChartRoomsModel) {
  std::string refusal;
  const auto request = ReadChartRequest(
      "kind=parallel-rlc\nR=10meg\nL=10m\nC=1u\nV=1\nF=1k\nfrom=100\nto=10000\nmark=F", refusal);
  ASSERT_TRUE(request) << refusal;
  for (const int width : {360, 800, 1280}) {
    SCOPED_TRACE(width);
    bool faulted = false;
    const testing::Json drawing = testing::JsonOf(ChartDrawing(*request, width, faulted));
    const cli::ChartModel model =
        cli::ResponseChart(*request, cli::SvgPlotColumns(true, width), faulted);
    const cli::SvgDrawing layout = cli::LayOutSvg(model, width);
    EXPECT_EQ(drawing["width"].number(), width);
    const auto& elements = drawing["elements"].items();
    ASSERT_EQ(elements.size(), layout.elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
      const cli::SvgElement& e = layout.elements[k];
      EXPECT_EQ(elements[k]["part"], testing::Json{e.part});
      if (e.kind == cli::SvgElement::Kind::Text) {
        EXPECT_EQ(elements[k]["text"], testing::Json{e.text});
        EXPECT_NEAR(elements[k]["x"].number(), e.x1, 0.005);
      }
    }
    // The true peak, 10 MΩ at f0, is inside the left axis, and F is marked.
    const cli::ChartAxis& left = model.panels[0].left;
    EXPECT_GE(left.high, 10e6 * (1 - 1e-9));
    EXPECT_NE(std::find_if(model.markers.begin(), model.markers.end(),
                           [](const cli::ChartMarker& m) { return m.name == "F"; }),
              model.markers.end());
  }
  const std::vector<double> at = CurvesAt(*request, 1000);
  const analysis::CircuitAnalysis direct = analysis::Analyse(request->kind, request->parts);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], direct[analysis::QuantityId::Impedance].value);
  EXPECT_EQ(at[1], direct[analysis::QuantityId::TotalCurrent].value);
}

}  // namespace
}  // namespace keldrix::web
