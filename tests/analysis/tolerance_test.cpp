// Tolerance studies against what can be worked out by hand: the spread of
// a resonant frequency when one part varies, the corners of the box, and
// the same answer on any number of threads.
#include "analysis/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace keldrix::analysis {
namespace {

using Q = QuantityId;

const QuantitySpread& SpreadOf(const ToleranceResult& result, QuantityId id) {
  for (const QuantitySpread& s : result.quantities) {
    if (s.id == id) return s;
  }
  throw std::runtime_error("no such quantity");
}

// An LC whose C alone varies by ±10%: f0 = f0nom / √(C/C0) falls as C
// rises, so P(f0 ≤ x) = P(C/C0 ≥ (f0nom/x)²), which the law gives.
double ChanceBelow(double f0, double nominal, double tolerance, ToleranceLaw law) {
  const double ratio = (nominal / f0) * (nominal / f0);  // C/C0 at f0
  if (law == ToleranceLaw::Uniform) {
    return std::clamp(1 - (ratio - (1 - tolerance)) / (2 * tolerance), 0.0, 1.0);
  }
  const double sigma = tolerance / 3;
  return 1 - 0.5 * std::erfc(-(ratio - 1) / sigma / std::sqrt(2.0));
}

TEST(Tolerance, ResonanceOfAnLcWithOnePartMatchesTheClosedForm) {
  for (ToleranceLaw law : {ToleranceLaw::Uniform, ToleranceLaw::Normal}) {
    SCOPED_TRACE(law == ToleranceLaw::Uniform ? "uniform" : "normal");
    ToleranceStudy study;
    study.kind = Kind::SeriesLC;
    study.nominal = {0, 10e-3, 1e-6, 1, 1000};
    study.ToleranceOf(ToleratedValue::C) = 0.10;
    study.law = law;
    study.runs = 200000;
    study.seed = 11;
    study.threads = 4;
    const ToleranceResult result = RunTolerance(study);
    const QuantitySpread& f0 = SpreadOf(result, Q::ResonantFrequency);
    const double nominal = ResonantFrequency(10e-3, 1e-6);
    ASSERT_EQ(f0.withValue, study.runs);
    EXPECT_DOUBLE_EQ(*f0.nominal, nominal);
    // The empirical p-th percentile is where the law puts p, within five
    // standard errors √(p(1−p)/n) of a quantile's rank.
    const double n = static_cast<double>(study.runs);
    for (std::size_t k = 0; k < kSpreadPercents.size(); ++k) {
      const double p = kSpreadPercents[k] / 100;
      SCOPED_TRACE(kSpreadPercents[k]);
      EXPECT_NEAR(ChanceBelow(f0.order.*kOrderFields[k + 1].value, nominal, 0.10, law), p,
                  5 * std::sqrt(p * (1 - p) / n) + 1 / n);
    }
    EXPECT_LE(ChanceBelow(f0.order.minimum, nominal, 0.10, law), 5 / n);
    EXPECT_GE(ChanceBelow(f0.order.maximum, nominal, 0.10, law), 1 - 5 / n);
    // The corners are C at ±10%.
    EXPECT_DOUBLE_EQ(*f0.cornerLowest, ResonantFrequency(10e-3, 1.1e-6));
    EXPECT_DOUBLE_EQ(*f0.cornerHighest, ResonantFrequency(10e-3, 0.9e-6));
    EXPECT_EQ(result.corners, 2u);
    if (law == ToleranceLaw::Uniform) {
      // Uniform draws stay inside the box.
      EXPECT_GE(f0.order.minimum, *f0.cornerLowest);
      EXPECT_LE(f0.order.maximum, *f0.cornerHighest);
    }
    // L has no tolerance: XL is one value.
    const QuantitySpread& xl = SpreadOf(result, Q::InductiveReactance);
    EXPECT_EQ(xl.order.minimum, xl.order.maximum);
  }
}

ToleranceStudy SeriesRlcStudy() {
  ToleranceStudy study;
  study.kind = Kind::SeriesRLC;
  study.nominal = {100, 10e-3, 1e-6, 10, 1500};
  study.ToleranceOf(ToleratedValue::R) = 0.05;
  study.ToleranceOf(ToleratedValue::L) = 0.10;
  study.ToleranceOf(ToleratedValue::C) = 0.10;
  study.runs = 150000;
  study.seed = 42;
  return study;
}

TEST(Tolerance, TheSameSeedGivesTheSameResultOnOneThreadAndOnEight) {
  ToleranceStudy study = SeriesRlcStudy();
  study.threads = 1;
  const ToleranceResult one = RunTolerance(study);
  study.threads = 8;
  const ToleranceResult eight = RunTolerance(study);
  ASSERT_EQ(one.quantities.size(), eight.quantities.size());
  for (std::size_t k = 0; k < one.quantities.size(); ++k) {
    SCOPED_TRACE(InfoOf(one.quantities[k].id).key);
    EXPECT_EQ(one.quantities[k].order, eight.quantities[k].order);  // to the bit
    EXPECT_EQ(one.quantities[k].withValue, eight.quantities[k].withValue);
    // The worst case starts from the runs' extremes: every run must have
    // been seen, whichever thread took it.
    EXPECT_EQ(one.quantities[k].worstLowest, eight.quantities[k].worstLowest);
    EXPECT_EQ(one.quantities[k].worstHighest, eight.quantities[k].worstHighest);
    EXPECT_LE(*one.quantities[k].worstLowest, one.quantities[k].order.minimum);
    EXPECT_GE(*one.quantities[k].worstHighest, one.quantities[k].order.maximum);
  }
  study.seed = 43;
  const ToleranceResult other = RunTolerance(study);
  EXPECT_NE(SpreadOf(other, Q::Impedance).order.median, SpreadOf(one, Q::Impedance).order.median);
  EXPECT_EQ(one.corners, 8u);
}

TEST(Tolerance, CornersBoundAMonotoneQuantityAndPercentilesAreOrdered) {
  ToleranceStudy study = SeriesRlcStudy();
  study.threads = 2;
  const ToleranceResult result = RunTolerance(study);
  for (const QuantitySpread& s : result.quantities) {
    SCOPED_TRACE(InfoOf(s.id).key);
    const std::array<double, 7> order = InOrder(s.order);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  }
  // f0 depends on L and C alone and falls with both: the corners are its
  // exact bounds.
  const QuantitySpread& f0 = SpreadOf(result, Q::ResonantFrequency);
  EXPECT_DOUBLE_EQ(*f0.cornerLowest, ResonantFrequency(11e-3, 1.1e-6));
  EXPECT_DOUBLE_EQ(*f0.cornerHighest, ResonantFrequency(9e-3, 0.9e-6));
  EXPECT_GT(f0.order.minimum, *f0.cornerLowest);
  EXPECT_LT(f0.order.maximum, *f0.cornerHighest);
}

TEST(Tolerance, RefusesWhatCannotBeDrawn) {
  struct Case {
    ToleratedValue value;
    double tolerance;
    ToleranceLaw law;
    const char* refusal;
  };
  const Case cases[] = {
      {ToleratedValue::L, 0.1, ToleranceLaw::Uniform, "series-rc has no L to give a tolerance"},
      {ToleratedValue::C, 1.0, ToleranceLaw::Uniform,
       "the tolerance of C must be above 0% and below 100%"},
      {ToleratedValue::R, 0.4, ToleranceLaw::Normal,
       "the tolerance of R must be above 0% and at most 33% for a normal law"},
      {ToleratedValue::F, -0.1, ToleranceLaw::Uniform,
       "the tolerance of F must be above 0% and below 100%"},
  };
  for (const Case& c : cases) {
    ToleranceStudy study;
    study.kind = Kind::SeriesRC;
    study.nominal = {100, 0, 1e-6, 1, 1000};
    study.ToleranceOf(c.value) = c.tolerance;
    study.law = c.law;
    EXPECT_EQ(RefusalOf(study).value_or(""), c.refusal);
  }
  ToleranceStudy none;
  none.kind = Kind::SeriesRC;
  none.nominal = {100, 0, 1e-6, 1, 1000};
  none.runs = 0;
  EXPECT_EQ(RefusalOf(none).value_or(""), "the number of runs must be at least 1");
  ToleranceStudy asked = none;
  asked.runs = 10;
  asked.ToleranceOf(ToleratedValue::R) = 0.05;
  asked.outputs = {Q::Impedance, Q::InductorVoltage};  // a series RC has no coil
  EXPECT_EQ(RefusalOf(asked).value_or(""), "VL is not a quantity of this series-rc study");
  asked.outputs = {Q::Impedance, Q::TotalCurrent, Q::Impedance};
  EXPECT_EQ(RefusalOf(asked).value_or(""), "Z is asked for twice");
}

TEST(Tolerance, HistogramOfAQuantityHoldsEveryRun) {
  ToleranceStudy study = SeriesRlcStudy();
  study.runs = 50000;
  study.threads = 3;
  const ToleranceResult result = RunTolerance(study);
  const ToleranceHistogram h = HistogramOf(study, SpreadOf(result, Q::Impedance), 40);
  ASSERT_EQ(h.counts.size(), 40u);
  std::uint64_t total = 0;
  for (std::uint64_t count : h.counts) total += count;
  EXPECT_EQ(total, study.runs);
  EXPECT_GT(h.counts.front(), 0u);  // the minimum's bin
  EXPECT_GT(h.counts.back(), 0u);   // the maximum's
}

// A study asked to keep a quantity draws its histograms from the values
// of its own pass, bin for bin the same as a pass of their own.
TEST(Tolerance, AKeptQuantitysHistogramNeedsNoPassOfItsOwn) {
  ToleranceStudy study = SeriesRlcStudy();
  study.runs = 30000;
  study.threads = 4;
  EXPECT_TRUE(RunTolerance(study).kept.empty());
  study.keep = Q::ResonantFrequency;
  const ToleranceResult result = RunTolerance(study);
  ASSERT_EQ(result.kept.size(), study.runs);
  const QuantitySpread& f0 = SpreadOf(result, Q::ResonantFrequency);
  for (const std::size_t bins : {1u, 7u, 64u, 397u}) {
    const ToleranceHistogram kept = HistogramOf(study, result, f0, bins);
    const ToleranceHistogram passed = HistogramOf(study, f0, bins);
    EXPECT_EQ(kept.counts, passed.counts) << bins;
    EXPECT_EQ(kept.low, f0.order.minimum);
    EXPECT_EQ(kept.high, f0.order.maximum);
  }
  // Another quantity was not kept: its histogram takes its own pass.
  const QuantitySpread& z = SpreadOf(result, Q::Impedance);
  EXPECT_EQ(HistogramOf(study, result, z, 40).counts, HistogramOf(study, z, 40).counts);
}

}  // namespace
}  // namespace keldrix::analysis

namespace keldrix::analysis {
namespace {

// The lowest and highest value of each of the study's quantities over a
// dense grid on its whole tolerance box.
struct GridRange {
  std::vector<double> low, high;
};
GridRange RangeOverTheGrid(const ToleranceStudy& study, int pointsPerAxis) {
  const std::vector<QuantityId> columns = StudyColumns(study);
  std::vector<std::size_t> axes;
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    if (study.tolerance[k] != 0) axes.push_back(k);
  }
  const auto valueOf = [](Components& p, std::size_t k) -> double& {
    double* values[] = {
        &p.resistance, &p.inductance,     &p.capacitance,         &p.voltage,
        &p.frequency,  &p.coilResistance, &p.capacitorResistance, &p.sourceResistance};
    return *values[k];
  };
  std::vector<double> low(columns.size(), INFINITY), high(columns.size(), -INFINITY);
  std::vector<int> index(axes.size(), 0);
  for (bool more = true; more;) {
    Components parts = study.nominal;
    for (std::size_t a = 0; a < axes.size(); ++a) {
      const double t = study.tolerance[axes[a]];
      valueOf(parts, axes[a]) *= 1 - t + 2 * t * index[a] / (pointsPerAxis - 1);
    }
    std::array<double, kQuantityCount> values{};
    AnalyseValuesWithoutSearches(study.kind, parts, values);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const double v = values[static_cast<std::size_t>(columns[c])];
      if (std::isnan(v)) continue;
      low[c] = std::min(low[c], v);
      high[c] = std::max(high[c], v);
    }
    more = false;
    for (std::size_t a = 0; a < axes.size() && !more; ++a) {
      if (++index[a] < pointsPerAxis) {
        more = true;
      } else {
        index[a] = 0;
      }
    }
  }
  return {low, high};
}

// The worst case must reach at least as far as the grid, each way: a line
// per quantity and end that falls short.
std::vector<std::string> ShortOfTheGrid(const ToleranceResult& result, const GridRange& grid) {
  const std::vector<double>&low = grid.low, &high = grid.high;
  std::vector<std::string> short_;
  for (std::size_t c = 0; c < result.quantities.size(); ++c) {
    const QuantitySpread& s = result.quantities[c];
    const std::string key(InfoOf(s.id).key);
    const double slack = 1e-9 * std::max(std::abs(low[c]), std::abs(high[c]));
    if (!s.worstLowestUnbounded && !(s.worstLowest && *s.worstLowest <= low[c] + slack)) {
      short_.push_back(key + " lowest " + std::to_string(s.worstLowest.value_or(NAN)) +
                       " above the grid's " + std::to_string(low[c]));
    }
    if (!s.worstHighestUnbounded && !(s.worstHighest && *s.worstHighest >= high[c] - slack)) {
      short_.push_back(key + " highest " + std::to_string(s.worstHighest.value_or(NAN)) +
                       " below the grid's " + std::to_string(high[c]));
    }
  }
  return short_;
}

ToleranceStudy StudyOf(Kind kind, Components nominal,
                       std::initializer_list<std::pair<ToleratedValue, double>> tolerances) {
  ToleranceStudy study;
  study.kind = kind;
  study.nominal = nominal;
  for (const auto& [value, t] : tolerances) study.ToleranceOf(value) = t;
  study.runs = 2000;
  return study;
}

// Resonance inside the box puts the extremes at no corner: a parallel LC's
// |Z| has no bound there, a series RLC's current peaks at V/R inside, a
// tank with a toleranced coil resistance peaks between its corners. The
// corners alone fall short of the grid in each (the check has teeth).
TEST(Tolerance, TheWorstCaseCoversTheWholeBox) {
  Components tank{0, 10e-3, 1e-6, 1, 1600};
  tank.coilResistance = 5;
  tank.sourceResistance = 50;
  const struct {
    const char* what;
    ToleranceStudy study;
    int points;
  } cases[] = {
      {"parallel LC",
       StudyOf(Kind::ParallelLC, {0, 10e-3, 1e-6, 1, 1600},
               {{ToleratedValue::L, 0.1}, {ToleratedValue::C, 0.1}}),
       401},
      {"series RLC",
       StudyOf(Kind::SeriesRLC, {100, 10e-3, 1e-6, 1, 1600},
               {{ToleratedValue::R, 0.05}, {ToleratedValue::L, 0.1}, {ToleratedValue::C, 0.1}}),
       61},
      {"tank with DCR",
       StudyOf(Kind::ParallelLC, tank,
               {{ToleratedValue::L, 0.1}, {ToleratedValue::C, 0.1}, {ToleratedValue::DCR, 0.2}}),
       61},
  };
  for (const auto& c : cases) {
    const GridRange grid = RangeOverTheGrid(c.study, c.points);
    const std::vector<std::string> full = ShortOfTheGrid(RunTolerance(c.study), grid);
    EXPECT_TRUE(full.empty()) << c.what << ": " << full.front();
    EXPECT_FALSE(ShortOfTheGrid(RunTolerance(c.study, WorstCaseSearch::CornersOnly), grid).empty())
        << c.what;
  }
  // A lossless tank's |Z| has no bound at its resonance, and its current
  // none but zero.
  const ToleranceResult lc = RunTolerance(cases[0].study);
  EXPECT_TRUE(SpreadOf(lc, Q::Impedance).worstHighestUnbounded);
  EXPECT_EQ(SpreadOf(lc, Q::TotalCurrent).worstLowest, 0.0);
  // The series RLC: the current's highest value is V/R at the lowest R.
  const ToleranceResult rlc = RunTolerance(cases[1].study);
  EXPECT_NEAR(*SpreadOf(rlc, Q::TotalCurrent).worstHighest, 1 / 95.0, 1e-12);
}

// The real parts' resistances draw from a stream of their own: a study
// without them draws what it always drew, and with them keeps its other
// draws.
TEST(Tolerance, RealPartTolerancesLeaveTheOtherDrawsAsTheyWere) {
  Components nominal{100, 10e-3, 1e-6, 1, 1000};
  nominal.coilResistance = 5;
  ToleranceStudy without = StudyOf(Kind::SeriesRLC, nominal, {{ToleratedValue::L, 0.1}});
  ToleranceStudy with = without;
  with.ToleranceOf(ToleratedValue::DCR) = 0.2;
  for (std::uint64_t run : {0u, 1u, 999u}) {
    const Components a = DrawParts(without, run), b = DrawParts(with, run);
    EXPECT_EQ(a.inductance, b.inductance);
    EXPECT_EQ(a.coilResistance, 5);
    EXPECT_NE(b.coilResistance, 5);
    EXPECT_LE(std::abs(b.coilResistance / 5 - 1), 0.2);
  }
  EXPECT_EQ(ToleratedOfName("dcr"), ToleratedValue::DCR);
  EXPECT_EQ(ToleratedOfName("Rs"), ToleratedValue::RS);
}

}  // namespace
}  // namespace keldrix::analysis
