// The charts a sweep draws, from the circuit to the cells: the true peak
// of a resonance, and the Bode plot of a second-order low-pass.
#include "chart/response_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace keldrix::cli {
namespace {

using analysis::Kind;
using analysis::QuantityId;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The cell `cell` of a UTF-8 line.
std::string CellAt(const std::string& line, int cell) {
  int at = 0;
  for (std::size_t b = 0; b < line.size();) {
    std::size_t n = 1;
    while (b + n < line.size() && (static_cast<unsigned char>(line[b + n]) & 0xC0) == 0x80) ++n;
    if (at++ == cell) return line.substr(b, n);
    b += n;
  }
  return " ";
}

TEST(SweepPlot, TheParallelRlcPeaksAtItsResistanceAtF0) {
  // R = 10 kΩ, L = 1 mH, C = 10 nF: the impedance peaks at exactly 10 kΩ
  // at f0 = 50.33 kHz, in a resonance a third as wide as a column.
  ChartRequest request{Kind::ParallelRLC,
                       {10e3, 1e-3, 10e-9, 1, 0},
                       analysis::Swept::Frequency,
                       1e3,
                       1e6,
                       analysis::Spacing::Logarithmic,
                       {},
                       {}};
  bool faulted = true;
  const int columns = TextPlotColumns(80, true);
  const ChartModel chart = ResponseChart(request, columns, faulted);
  EXPECT_FALSE(faulted);
  const double f0 = analysis::ResonantFrequency(1e-3, 10e-9);
  const int column = static_cast<int>(std::floor(chart.swept.Share(f0) * columns));
  const double peak = chart.curves[0].columns[static_cast<std::size_t>(column)].greatest;
  EXPECT_NEAR(20 * std::log10(peak / 10e3), 0, 0.1);

  // On the terminal: the row labelled 10kΩ holds the curve in f0's column.
  const std::vector<std::string> lines =
      LinesOf(ChartText(request, 80, ColourDepth::Monochrome, faulted));
  const auto top = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("   10kΩ┤", 0) == 0; });
  ASSERT_NE(top, lines.end());
  EXPECT_EQ(CellAt(*top, kTextLeftMargin + column), "*") << *top;
  // And the marker names the frequency in the legend.
  EXPECT_NE(lines.back().find("f0 50.33kHz"), std::string::npos) << lines.back();
}

TEST(SweepPlot, TheSeriesRlcCapacitorVoltageIsASecondOrderLowPass) {
  // R = 100 Ω, L = 10 mH, C = 1 µF: Q = 1, f0 = 1.592 kHz.
  ChartRequest request{
      Kind::SeriesRLC, {100, 10e-3, 1e-6, 1, 0},       analysis::Swept::Frequency,   10,
      100e3,           analysis::Spacing::Logarithmic, QuantityId::CapacitorVoltage, {}};
  bool faulted = true;
  const ChartModel chart = ResponseChart(request, 200, faulted);
  const auto& gain = chart.curves[0].columns;
  const auto& phase = chart.curves[1].columns;
  const auto columnOf = [&](double f) {
    return static_cast<std::size_t>(std::floor(chart.swept.Share(f) * 200));
  };
  EXPECT_NEAR(gain[0].greatest, 0, 1e-3);  // flat well below f0
  EXPECT_NEAR(phase[0].greatest, 0, 1);
  // The peak: Q / √(1 − 1/(4Q²)) = 1.25 dB, a little below f0.
  double peak = -HUGE_VAL;
  for (const auto& range : gain) peak = std::max(peak, range.greatest);
  EXPECT_NEAR(peak, 20 * std::log10(1 / std::sqrt(0.75)), 1e-6);
  // −40 dB a decade far above f0, and the phase near −180°.
  EXPECT_NEAR(gain[columnOf(10e3)].least - gain[columnOf(99e3)].least, 40, 0.5);
  EXPECT_NEAR(phase[199].least, -180, 2);
  // The guide at −3 dB and the three marked frequencies.
  EXPECT_EQ(chart.panels[0].guides.size(), 1u);
  EXPECT_EQ(chart.markers.size(), 3u);
}

}  // namespace
}  // namespace keldrix::cli
