// Sweep ranges and transfer ratios, held against the closed forms of the
// classic filter responses: VC/V = 1/(1 − ω²LC + jωRC) for the series RLC
// and IX/I = YX/Y for the branches of the parallel RLC.
#include "analysis/frequency_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "analysis/sweep_curve.h"

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;
using Q = QuantityId;
constexpr Complex kJ{0, 1};

TEST(SweepRange, EndsAreExactAndTheMiddleFollowsTheSpacing) {
  const SweepRange log{10, 1e5, 5, Spacing::Logarithmic};
  EXPECT_EQ(SweptValueAt(log, 0), 10);
  EXPECT_EQ(SweptValueAt(log, 4), 1e5);
  EXPECT_NEAR(SweptValueAt(log, 1), 100, 1e-12);
  EXPECT_NEAR(SweptValueAt(log, 3), 1e4, 1e-9);
  const SweepRange linear{0, 10, 11, Spacing::Linear};
  EXPECT_EQ(SweptValueAt(linear, 0), 0);
  EXPECT_NEAR(SweptValueAt(linear, 3), 3, 1e-12);
  EXPECT_EQ(SweptValueAt(linear, 10), 10);
  for (const Spacing spacing : {Spacing::Logarithmic, Spacing::Linear}) {
    EXPECT_NEAR(AxisShare(2, 200, spacing, ValueAtShare(2, 200, spacing, 0.3)), 0.3, 1e-12);
  }
}

TEST(SweepRange, EndsFurtherApartThanTheLargestRatioStayFinite) {
  // 1n to 1e300 is 309 decades, a ratio beyond the largest double.
  const double middle = ValueAtShare(1e-9, 1e300, Spacing::Logarithmic, 0.5);
  EXPECT_NEAR(std::log10(middle), 145.5, 1e-9);
  EXPECT_NEAR(AxisShare(1e-9, 1e300, Spacing::Logarithmic, 1e145), 154.0 / 309, 1e-12);
  const SweepRange wide{1e-9, 1e300, 310, Spacing::Logarithmic};
  EXPECT_NEAR(std::log10(SweptValueAt(wide, 300)), 291, 1e-9);
}

TEST(SweepRange, RefusalsNameWhatIsWrong) {
  struct Case {
    Swept swept;
    SweepRange range;
    const char* refusal;  // nullptr: accepted
  };
  const Case cases[] = {
      {Swept::Frequency, {10, 1e5, 61, Spacing::Logarithmic}, nullptr},
      {Swept::Frequency, {1e5, 10, 61, Spacing::Logarithmic}, "--from must be below --to"},
      {Swept::Frequency, {0, 10, 61, Spacing::Linear}, "the frequency must be above zero"},
      {Swept::Resistance, {0, 10, 61, Spacing::Linear}, nullptr},
      {Swept::Resistance,
       {0, 10, 61, Spacing::Logarithmic},
       "a logarithmic sweep needs ends above zero (or use --linear)"},
      {Swept::Voltage, {-1, 10, 61, Spacing::Linear}, "the voltage must be at least zero"},
      {Swept::Capacitance, {0, 1e-6, 61, Spacing::Linear}, "the capacitance must be above zero"},
      {Swept::Inductance, {1e-3, HUGE_VAL, 61, Spacing::Linear}, "the ends must be finite"},
  };
  for (const Case& c : cases) {
    const auto refusal = RangeRefusal(c.swept, c.range);
    if (c.refusal) {
      EXPECT_EQ(refusal.value_or("accepted"), c.refusal) << SweptKey(c.swept);
    } else {
      EXPECT_FALSE(refusal) << *refusal;
    }
  }
}

TEST(SweptValue, VaryReplacesOnePart) {
  const Components parts{100, 10e-3, 1e-6, 1, 1000};
  EXPECT_EQ(WithSwept(parts, Swept::Capacitance, 2e-6).capacitance, 2e-6);
  EXPECT_EQ(WithSwept(parts, Swept::Capacitance, 2e-6).inductance, 10e-3);
  EXPECT_EQ(SweptValueOf(WithSwept(parts, Swept::Resistance, 47), Swept::Resistance), 47);
  EXPECT_EQ(SweptOfSymbol("l"), Swept::Inductance);
  EXPECT_FALSE(SweptOfSymbol("X"));
  EXPECT_FALSE(KindHas(Kind::SeriesRC, Swept::Inductance));
  EXPECT_TRUE(KindHas(Kind::SeriesRC, Swept::Voltage));
}

// The transfer ratio of each voltage drop of the series RLC and of each
// branch current of the parallel RLC, at frequencies below, at and above
// resonance, against the ratio worked from its closed form.
TEST(Transfer, MatchesTheClosedFormsOfTheFilterResponses) {
  const double r = 100, l = 10e-3, c = 1e-6;
  for (const double f : {10.0, 500.0, 1591.5494309189535, 3000.0, 1e5}) {
    const double w = kTwoPi * f;
    const Complex series = 1.0 - w * w * l * c + kJ * w * r * c;
    const Complex parallel = 1 / r + kJ * (w * c - 1 / (w * l));
    const struct {
      Kind kind;
      QuantityId id;
      Complex ratio;
    } cases[] = {
        {Kind::SeriesRLC, Q::CapacitorVoltage, 1.0 / series},
        {Kind::SeriesRLC, Q::ResistorVoltage, kJ * w * r * c / series},
        {Kind::SeriesRLC, Q::InductorVoltage, -w * w * l * c / series},
        {Kind::ParallelRLC, Q::ResistorCurrent, (1 / r) / parallel},
        {Kind::ParallelRLC, Q::InductorCurrent, -kJ / (w * l) / parallel},
        {Kind::ParallelRLC, Q::CapacitorCurrent, kJ * w * c / parallel},
    };
    for (const auto& k : cases) {
      for (const double v : {2.5, 0.0}) {  // the ratio does not depend on the source
        const Transfer t = TransferOf(Analyse(k.kind, {r, l, c, v, f}), k.id);
        ASSERT_TRUE(t.HasValue());
        EXPECT_NEAR(t.decibels, 20 * std::log10(std::abs(k.ratio)), 1e-9)
            << InfoOf(k.id).symbol << " at " << f << " Hz";
        EXPECT_NEAR(t.degrees, std::arg(k.ratio) * 180 / M_PI, 1e-9)
            << InfoOf(k.id).symbol << " at " << f << " Hz";
      }
    }
  }
}

TEST(Transfer, WithoutANumberItNamesItsFault) {
  // No resistance: no drop across it, a gain of −∞ dB.
  const Transfer none =
      TransferOf(Analyse(Kind::SeriesRLC, {0, 1e-3, 1e-6, 1, 100}), Q::ResistorVoltage);
  EXPECT_EQ(none.fault, Fault::Unbounded);
  EXPECT_EQ(none.decibels, -HUGE_VAL);
  // A parallel R of zero shorts the source: there is no total current to
  // compare the branches with.
  EXPECT_EQ(
      TransferOf(Analyse(Kind::ParallelRLC, {0, 1e-3, 1e-6, 1, 100}), Q::InductorCurrent).fault,
      Fault::ZeroImpedance);
  // A series kind has no branch currents.
  EXPECT_FALSE(HasTransfer(Kind::SeriesRLC, Q::CapacitorCurrent));
  EXPECT_FALSE(HasTransfer(Kind::ParallelRC, Q::CapacitorVoltage));
}

TEST(Curve, FaultsAreUnboundedMagnitudesOrNoValue) {
  // A parallel R of zero: the current has no bound, the angle no value.
  const CircuitAnalysis shorted = Analyse(Kind::ParallelRC, {0, 0, 1e-6, 1, 100});
  EXPECT_EQ(CurveValue(shorted, {Curve::Of::Quantity, Q::TotalCurrent}), HUGE_VAL);
  EXPECT_TRUE(std::isnan(CurveValue(shorted, {Curve::Of::Quantity, Q::PhaseAngle})));
  EXPECT_TRUE(std::isnan(CurveValue(shorted, {Curve::Of::Quantity, Q::InductiveReactance})));
  const CircuitAnalysis rc = Analyse(Kind::SeriesRC, {100, 0, 1e-6, 1, 1591.5494309189535});
  EXPECT_NEAR(CurveValue(rc, {Curve::Of::Gain, Q::CapacitorVoltage}),
              -20 * std::log10(std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(CurveValue(rc, {Curve::Of::Phase, Q::CapacitorVoltage}), -45, 1e-9);
}

// The one response step: each curve at each grid value, laid out curve by
// curve, the same numbers as analysing each point, real parts included.
TEST(CurvesOnGrid, EachCurveAtEachValueAsItsPointAnalysed) {
  Components parts{10, 10e-3, 1e-6, 1, 0};
  parts.coilResistance = 5;
  const SweptCircuit circuit{Kind::SeriesRLC, parts, Swept::Frequency};
  const std::vector<Curve> curves = {{Curve::Of::Quantity, QuantityId::TotalCurrent},
                                     {Curve::Of::Gain, QuantityId::CapacitorVoltage},
                                     {Curve::Of::Phase, QuantityId::CapacitorVoltage}};
  const std::vector<double> grid = {100, 1591.5, 20e3};
  std::vector<double> out(curves.size() * grid.size());
  CurvesOnGrid(circuit, curves, grid, out);
  for (std::size_t c = 0; c < curves.size(); ++c) {
    for (std::size_t k = 0; k < grid.size(); ++k) {
      const CircuitAnalysis point =
          Analyse(Kind::SeriesRLC, WithSwept(parts, Swept::Frequency, grid[k]));
      EXPECT_EQ(out[c * grid.size() + k], CurveValue(point, curves[c])) << c << " " << k;
    }
  }
  // The coil's resistance is in the circuit: at f0 the current is V/(R + DCR).
  EXPECT_NEAR(out[1], 1.0 / 15, 1e-4);
}

}  // namespace
}  // namespace keldrix::analysis
