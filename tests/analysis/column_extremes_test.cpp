// A chart's columns hold the true extremes of their spans: a resonance
// peak narrower than a column is shown at its height, whichever kind
// resonates, and an extreme between two samples is found, not rounded to
// the nearer sample.
#include "analysis/column_extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "analysis/sweep_curve.h"

namespace keldrix::analysis {
namespace {

using Q = QuantityId;

CurveSampler SamplerOf(Kind kind, Components parts, std::vector<Curve> curves) {
  return [=](std::span<const double> grid, std::span<double> values) {
    CurvesOnGrid({kind, parts, Swept::Frequency}, curves, grid, values);
  };
}

// A sampler of curves given one point at a time, over a grid.
CurveSampler PointWise(std::size_t curves,
                       std::function<void(double at, std::span<double> values)> point) {
  return [=](std::span<const double> grid, std::span<double> values) {
    std::vector<double> one(curves);
    for (std::size_t k = 0; k < grid.size(); ++k) {
      point(grid[k], one);
      for (std::size_t c = 0; c < curves; ++c) values[c * grid.size() + k] = one[c];
    }
  };
}

void SampleAt(const CurveSampler& sampler, double at, std::span<double> values) {
  sampler(std::span<const double>(&at, 1), values);
}

// Landmarks are the resonance and the two half-power frequencies, each given the bandwidth as its
// width. A frequency the kind does not have is left out, and a missing bandwidth becomes width 0.
// The order is resonance, lower, upper, so the list is not sorted by frequency.
std::vector<Landmark> LandmarksOf(Kind kind, const Components& parts) {
  const CircuitAnalysis a = Analyse(kind, parts);
  std::vector<Landmark> marks;
  const double width = a[Q::Bandwidth].HasValue() ? a[Q::Bandwidth].value : 0;
  for (const Q id : {Q::ResonantFrequency, Q::LowerHalfPower, Q::UpperHalfPower}) {
    if (a[id].HasValue()) marks.push_back({a[id].value, width});
  }
  return marks;
}

TEST(ColumnExtremes, TheParallelRlcPeakIsItsResistanceAtTheResonantColumn) {
  // R = 10 kΩ, L = 1 mH, C = 10 nF: f0 = 50.33 kHz, Q = 31.6, and the
  // impedance peaks at exactly R there.
  const Components parts{10e3, 1e-3, 10e-9, 1, 0};
  // Three decades over 64 columns make each column about 11% wide, while the peak is only f0/Q =
  // 1.59 kHz wide, about 3% of f0. Evenly placed samples could step over it, so this chart
  // exercises the landmarks.
  const ChartSampling chart{1e3, 1e6, Spacing::Logarithmic,
                            64,  1,   LandmarksOf(Kind::ParallelRLC, parts)};
  const auto ranges = SampleColumns(
      chart, SamplerOf(Kind::ParallelRLC, parts, {{Curve::Of::Quantity, Q::Impedance}}));
  const double f0 = ResonantFrequency(1e-3, 10e-9);
  const auto peak = std::max_element(ranges[0].begin(), ranges[0].end(),
                                     [](auto& a, auto& b) { return a.greatest < b.greatest; });
  // Column 36 runs from about 48.7 to 54.3 kHz and holds f0 = 50.33 kHz.
  EXPECT_EQ(peak - ranges[0].begin(), ColumnOf(chart, f0));
  // In decibels 0.1 is a ratio of about 1.0116, so the peak must reach at least some 9886 Ω. The
  // check below bounds it from above: the impedance cannot exceed R, so only rounding error is
  // allowed there.
  EXPECT_NEAR(20 * std::log10(peak->greatest / 10e3), 0, 0.1);
  EXPECT_LE(peak->greatest, 10e3 * (1 + 1e-12));
}

// The exact extremes of a span, by brute force: many evenly spread points
// plus the places where the curves peak in closed form.
ColumnRange Reference(const CurveSampler& sampler, const ChartSampling& chart, int column,
                      std::size_t curve, const std::vector<double>& peaks) {
  const double low = ColumnEdge(chart, column), high = ColumnEdge(chart, column + 1);
  std::vector<double> at;
  constexpr int kDense = 4000;
  for (int k = 0; k <= kDense; ++k) at.push_back(low + (high - low) * k / kDense);
  for (const double p : peaks) {
    if (p >= low && p <= high) at.push_back(p);
  }
  ColumnRange range{HUGE_VAL, -HUGE_VAL};
  std::vector<double> values(static_cast<std::size_t>(chart.curves));
  for (const double f : at) {
    SampleAt(sampler, f, values);
    if (std::isnan(values[curve])) continue;
    range.least = std::min(range.least, values[curve]);
    range.greatest = std::max(range.greatest, values[curve]);
  }
  return range;
}

// The checks are one-sided: a column may reach further than the brute-force reference, but may
// fall short of it by no more than 0.1 dB.
TEST(ColumnExtremes, EveryColumnHoldsItsSpansExtremesForEachResonantKind) {
  const double l = 10e-3, c = 1e-6;
  const double f0 = ResonantFrequency(l, c);
  struct Case {
    Kind kind;
    double r;  // Q = 1000 in both RLC kinds
    std::vector<Curve> curves;
    // These go only to Reference; SampleColumns gets the landmarks instead and has to find the
    // peaks from those.
    std::vector<double> peaks;
  };
  // The characteristic impedance is sqrt(10 mH / 1 µF) = 100 Ω, so Q = 1000 takes 0.1 Ω in series
  // or 100 kΩ in parallel.
  const double qualityFactor = 1000, characteristic = std::sqrt(l / c);
  // The voltage across C of a series RLC peaks a little below f0.
  const double capacitorPeak = f0 * std::sqrt(1 - 1 / (2 * qualityFactor * qualityFactor));
  const Case cases[] = {
      {Kind::SeriesRLC,
       characteristic / qualityFactor,
       {{Curve::Of::Quantity, Q::Impedance},
        {Curve::Of::Quantity, Q::TotalCurrent},
        {Curve::Of::Gain, Q::CapacitorVoltage}},
       {f0, capacitorPeak}},
      {Kind::ParallelRLC,
       characteristic * qualityFactor,
       {{Curve::Of::Quantity, Q::Impedance},
        {Curve::Of::Quantity, Q::TotalCurrent},
        {Curve::Of::Gain, Q::InductorCurrent}},
       {f0}},
      {Kind::SeriesLC,
       0,
       {{Curve::Of::Quantity, Q::Impedance}, {Curve::Of::Quantity, Q::TotalCurrent}},
       {f0}},
      {Kind::ParallelLC,
       0,
       {{Curve::Of::Quantity, Q::Impedance}, {Curve::Of::Quantity, Q::TotalCurrent}},
       {f0}},
  };
  const double tolerance = std::pow(10.0, 0.1 / 20);  // 0.1 dB
  for (const Case& k : cases) {
    const Components parts{k.r, l, c, 1, 0};
    const CurveSampler sampler = SamplerOf(k.kind, parts, k.curves);
    const ChartSampling chart{10,
                              100e3,
                              Spacing::Logarithmic,
                              60,
                              static_cast<int>(k.curves.size()),
                              LandmarksOf(k.kind, parts)};
    const auto ranges = SampleColumns(chart, sampler);
    for (std::size_t curve = 0; curve < k.curves.size(); ++curve) {
      // Gains are already in decibels, so their slack is added; the other curves are plain
      // magnitudes, so theirs is a factor of about 1.0116.
      const bool decibels = k.curves[curve].of == Curve::Of::Gain;
      for (int column = 0; column < chart.columns; ++column) {
        const ColumnRange got = ranges[curve][static_cast<std::size_t>(column)];
        const ColumnRange exact = Reference(sampler, chart, column, curve, k.peaks);
        SCOPED_TRACE(std::string(KindName(k.kind)) + " " +
                     std::string(InfoOf(k.curves[curve].id).symbol) + " column " +
                     std::to_string(column));
        if (decibels) {
          EXPECT_GE(got.greatest, exact.greatest - 0.1);
          EXPECT_LE(got.least, exact.least + 0.1);
        } else {
          // An infinite reference stays infinite after the division, so the column must be
          // unbounded too; likewise a least of exactly 0 leaves no slack.
          EXPECT_GE(got.greatest, exact.greatest / tolerance);
          EXPECT_LE(got.least, exact.least * tolerance);
        }
      }
    }
  }
}

TEST(ColumnExtremes, APeakBetweenSamplesIsFoundWithoutALandmark) {
  // A narrow bump at an arbitrary point, far narrower than the spacing of
  // the even samples, and a dip in the same column.
  const double bump = 3.7312, dip = 3.9071;
  const CurveSampler sampler = PointWise(1, [&](double x, std::span<double> values) {
    values[0] =
        1 / (1 + std::pow((x - bump) / 1e-3, 2)) - 0.5 / (1 + std::pow((x - dip) / 1e-3, 2));
  });
  const ChartSampling chart{0, 10, Spacing::Linear, 10, 1, {}};
  const auto ranges = SampleColumns(chart, sampler);
  std::vector<double> at(1);
  SampleAt(sampler, bump, at);  // the other's tail moves each extreme by a few 1e-5 only
  EXPECT_NEAR(ranges[0][3].greatest, at[0], 1e-9);
  SampleAt(sampler, dip, at);
  EXPECT_NEAR(ranges[0][3].least, at[0], 1e-9);
  EXPECT_LT(ranges[0][5].greatest, 1e-3);
}

TEST(ColumnExtremes, ColumnsSplitTheAxisEvenlyOnItsScale) {
  for (const Spacing spacing : {Spacing::Logarithmic, Spacing::Linear}) {
    const ChartSampling chart{10, 1e4, spacing, 30, 1, {}};
    // The outer edges are compared exactly: rounding in the logarithmic scale must not move the
    // ends of the axis.
    EXPECT_EQ(ColumnEdge(chart, 0), 10);
    EXPECT_EQ(ColumnEdge(chart, 30), 1e4);
    EXPECT_EQ(ColumnOf(chart, 10), 0);
    // The top end has no column of its own and belongs to the last one; a value below the axis
    // gives -1.
    EXPECT_EQ(ColumnOf(chart, 1e4), 29);
    EXPECT_EQ(ColumnOf(chart, 9.99), -1);
    for (const int column : {1, 7, 29}) {
      const double middle = (ColumnEdge(chart, column) + ColumnEdge(chart, column + 1)) / 2;
      EXPECT_EQ(ColumnOf(chart, middle), column);
    }
  }
  // Thirty columns over three decades are ten per decade, so edge 10 lies one decade up, at 100.
  const ChartSampling decades{10, 1e4, Spacing::Logarithmic, 30, 1, {}};
  EXPECT_NEAR(ColumnEdge(decades, 10), 100, 1e-9);
}

TEST(ColumnExtremes, AnUnboundedCurveStaysUnboundedAndNoValueStaysEmpty) {
  const CurveSampler sampler = PointWise(2, [](double x, std::span<double> values) {
    values[0] = x == 5 ? HUGE_VAL : x;
    values[1] = std::nan("");
  });
  const auto ranges = SampleColumns({0, 10, Spacing::Linear, 10, 2, {{5, 0}}}, sampler);
  EXPECT_EQ(ranges[0][5].greatest, HUGE_VAL);
  EXPECT_NEAR(ranges[0][5].least, 5, 1e-6);
  EXPECT_FALSE(ranges[1][5].HasValue());
}

// The columns' samples are asked for in one grid, laid out curve by curve;
// only the searches between samples ask for single points.
TEST(ColumnExtremes, EveryColumnsSamplesAreTakenInOneGrid) {
  std::vector<std::size_t> asked;
  const CurveSampler sampler = [&](std::span<const double> grid, std::span<double> values) {
    asked.push_back(grid.size());
    for (std::size_t k = 0; k < grid.size(); ++k) {
      values[k] = -(grid[k] - 4.5) * (grid[k] - 4.5);  // one peak, inside column 4
      values[grid.size() + k] = grid[k];
    }
  };
  const auto ranges = SampleColumns({0, 10, Spacing::Linear, 10, 2, {}}, sampler);
  ASSERT_FALSE(asked.empty());
  EXPECT_GE(asked[0], 10u * 13u);
  EXPECT_TRUE(std::all_of(asked.begin() + 1, asked.end(), [](std::size_t n) { return n == 1; }));
  EXPECT_NEAR(ranges[0][4].greatest, 0, 1e-9);
  EXPECT_EQ(ranges[1][0].least, 0);  // the second curve read from its own place
  EXPECT_EQ(ranges[1][9].greatest, 10);
}

}  // namespace
}  // namespace keldrix::analysis
