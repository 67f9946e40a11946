// The tables of preferred values and the search for neighbours.
#include "analysis/standard_series.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldrix::analysis {
namespace {

TEST(StandardSeries, EachSeriesHoldsTheNextCoarserOne) {
  const StandardSeries all[] = {StandardSeries::E6,  StandardSeries::E12, StandardSeries::E24,
                                StandardSeries::E48, StandardSeries::E96, StandardSeries::E192};
  const std::size_t sizes[] = {6, 12, 24, 48, 96, 192};
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(SeriesName(all[k]));
    const std::span<const int> digits = SeriesDigits(all[k]);
    ASSERT_EQ(digits.size(), sizes[k]);
    EXPECT_TRUE(std::is_sorted(digits.begin(), digits.end()));
    EXPECT_EQ(SeriesOfName(SeriesName(all[k])), all[k]);
    // E12 is every other E24 value, and so on; E24 and E48 start a new
    // table of three digits, so the step holds only within each family.
    if (k + 1 < 6 && k != 2) {
      const std::span<const int> finer = SeriesDigits(all[k + 1]);
      for (std::size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(finer[2 * i], digits[i]);
    }
  }
  EXPECT_EQ(SeriesOfName("e96"), StandardSeries::E96);
  EXPECT_FALSE(SeriesOfName("E10"));
}

TEST(StandardSeries, ThePublishedTablesWhereTheyLeaveTheFormula) {
  // The three-digit tables are the rounded geometric series but for 920
  // in E192; the two-digit ones leave it in eight places (27, 30, ... 82).
  for (StandardSeries series :
       {StandardSeries::E24, StandardSeries::E48, StandardSeries::E96, StandardSeries::E192}) {
    const std::span<const int> digits = SeriesDigits(series);
    const double n = static_cast<double>(digits.size());
    const double scale = series == StandardSeries::E24 ? 10 : 100;
    std::vector<int> departures;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const long formula = std::lround(scale * std::pow(10.0, static_cast<double>(i) / n));
      if (formula != digits[i]) departures.push_back(digits[i]);
    }
    if (series == StandardSeries::E24) {
      EXPECT_EQ(departures, (std::vector<int>{27, 30, 33, 36, 39, 43, 47, 82}));
    } else if (series == StandardSeries::E192) {
      EXPECT_EQ(departures, std::vector<int>{920});
    } else {
      EXPECT_TRUE(departures.empty()) << SeriesName(series);
    }
  }
}

TEST(StandardSeries, NeighboursAcrossDecadesAndNearestByRatio) {
  struct Case {
    StandardSeries series;
    double value;
    std::vector<double> around;  // one each side
    double nearest;
  };
  const Case cases[] = {
      {StandardSeries::E12, 4.7e3, {4.7e3, 5.6e3}, 4.7e3},  // a series value is "at or below"
      {StandardSeries::E12, 9.5e3, {8.2e3, 10e3}, 10e3},    // across into the next decade
      {StandardSeries::E12, 1.05e-9, {1e-9, 1.2e-9}, 1e-9},
      {StandardSeries::E6, 0.99, {0.68, 1}, 1},
      // The ratio, not the difference: 8.2 and 10 meet at √82 ≈ 9.055.
      {StandardSeries::E12, 9.06, {8.2, 10}, 10},
      {StandardSeries::E12, 9.05, {8.2, 10}, 8.2},
      {StandardSeries::E192, 9.2e-6, {9.2e-6, 9.31e-6}, 9.2e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<double> around = NeighbouringValues(c.series, c.value, 1);
    ASSERT_EQ(around.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_DOUBLE_EQ(around[k], c.around[k]);
    EXPECT_DOUBLE_EQ(NearestValue(c.series, c.value), c.nearest);
  }
  // A value written as a series value is that double exactly, so that it
  // reads back from text unchanged.
  EXPECT_EQ(NeighbouringValues(StandardSeries::E12, 4.7e-6, 1)[0], 4.7e-6);
  EXPECT_EQ(NeighbouringValues(StandardSeries::E96, 12.1e3, 1)[0], 12.1e3);
  EXPECT_TRUE(NeighbouringValues(StandardSeries::E12, 0, 1).empty());
  EXPECT_TRUE(NeighbouringValues(StandardSeries::E12, INFINITY, 1).empty());
}

}  // namespace
}  // namespace keldrix::analysis
