// A study's histogram: its bins by the Freedman–Diaconis width and never
// more than the plot shows, and its bars over plot columns wider than its
// bins.
#include "chart/tolerance_chart.h"

#include <gtest/gtest.h>

namespace keldrix::cli {
namespace {

// A spread with the 5% and 95% points of a normal law of σ = 1 about 0.
analysis::QuantitySpread NormalSpread(std::uint64_t runs, double low, double high) {
  analysis::QuantitySpread spread;
  spread.id = analysis::QuantityId::Impedance;
  spread.withValue = runs;
  spread.order.minimum = low;
  spread.order.maximum = high;
  spread.order.p5 = -1.645;
  spread.order.p95 = 1.645;
  return spread;
}

TEST(HistogramBins, FreedmanDiaconisWidthCappedByThePlot) {
  struct Case {
    std::uint64_t runs;
    double low, high;
    int places, placesPerBin;
    std::size_t bins;
  };
  // The quartiles of σ = 1 lie 1.349 apart, so a bin is 2·1.349/∛n wide.
  const Case cases[] = {
      {1000, -4, 4, 1000, 1, 30},      // 8 / 0.2698 = 29.7
      {8000, -4, 4, 1000, 1, 60},      // a twice narrower bin: 59.3
      {1000000, -4, 4, 1000, 1, 297},  // 8 / 0.02698 = 296.5
      {1000000, -4, 4, 326, 4, 81},    // a phone's plot: 326 px, 4 px a bin
      {1000000, -4, 4, 70, 1, 70},     // a terminal: a cell a bin at the most
      {1000, -40, 40, 100, 1, 100},    // far outliers: as many as it shows
      {1000, 2, 2, 300, 4, 1},         // one value only
      {1, -4, 4, 300, 4, 1},           // one run
      {1000, -4, 4, 2, 4, 1},          // a plot too narrow for a bin: still one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runs << " runs over " << c.places);
    EXPECT_EQ(HistogramBinCount(NormalSpread(c.runs, c.low, c.high), c.places, c.placesPerBin),
              c.bins);
  }
  // Most runs at one value (no spread between the quartiles): as many bins
  // as the plot shows, so that the few others stand apart.
  analysis::QuantitySpread spike = NormalSpread(1000, 0, 10);
  spike.order.p5 = spike.order.p95 = 0;
  EXPECT_EQ(HistogramBinCount(spike, 200, 4), 50u);
}

TEST(HistogramChart, EachColumnShowsTheBinItsMiddleFallsIn) {
  analysis::ToleranceStudy study;
  study.kind = analysis::Kind::SeriesRLC;
  study.runs = 10;
  const analysis::QuantitySpread spread = NormalSpread(10, 0, 3);
  const analysis::ToleranceHistogram histogram{0, 3, {2, 5, 3}};
  const ChartModel chart = HistogramChart(study, spread, histogram, 7);
  ASSERT_EQ(chart.columns, 7);
  std::vector<double> bars;
  for (const analysis::ColumnRange& column : chart.curves[0].columns) {
    bars.push_back(column.greatest);
  }
  // Column c's middle lies in bin ⌊(c + 0.5)·3/7⌋: 0 0 1 1 1 2 2.
  EXPECT_EQ(bars, (std::vector<double>{2, 2, 5, 5, 5, 3, 3}));
  // By default one column a bin, as a page wants it.
  EXPECT_EQ(HistogramChart(study, spread, histogram).columns, 3);
}

}  // namespace
}  // namespace keldrix::cli
