// Circuits worked by hand: each uses the frequency 1/(2π) Hz, where ω = 1,
// so a reactance is L or 1/C and the triangles are the textbook 3-4-5 ones.
// The table holds the signs (+ inductive, − capacitive), the leading and
// lagging sense and the power in W, var and VA for every kind.
#include "analysis/circuit_analysis.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace keldrix::analysis {
namespace {

constexpr double kOmegaOne = 1 / kTwoPi;                     // the frequency at which ω = 1
const double kAngle345 = std::atan2(4.0, 3.0) * 180 / M_PI;  // 53.13°
const double kAngle435 = std::atan2(3.0, 4.0) * 180 / M_PI;  // 36.87°

using Q = QuantityId;

// One circuit and the results worked for it. The expected map may be partial: a quantity left out
// is not checked, so the second circuit of a kind can list just what changes with the sign of its
// reactance.
struct HandWorked {
  const char* what;
  Kind kind;
  // A 0 marks a part the kind does not have, such as C for series RL. With ω = 1 the L slot is the
  // reactance itself and the C slot its reciprocal, so C = 0.25 F gives 4 Ω.
  Components parts;  // R, L, C, V, F
  // Reactances, voltages and currents of single parts are positive magnitudes. The sign sits in
  // the imaginary part, the phase angle and the reactive power: the series RC circuit expects a
  // reactance of 4 but an imaginary part of -4 and -16 var.
  std::map<QuantityId, double> expected;
  PowerFactorSense sense;
};

// Series rows start from the impedance, parallel rows from the branch currents. For 4 + j6 - j3
// the net reactance is 3, so Z = √(16 + 9) = 5, I = 10 / 5 = 2 A, and the powers are 2²·4 = 16 W,
// 2²·3 = 12 var and 10·2 = 20 VA. For 3 Ω beside j2 beside -j4 at 12 V the currents are 4, 6 and 3
// A, the total is √(4² + (6 - 3)²) = 5 A, and Z = 12 / 5 = 2.4 Ω.
const HandWorked kHandWorked[] = {
    {"series RL, 3 + j4",
     Kind::SeriesRL,
     {3, 4, 0, 10, kOmegaOne},
     {{Q::InductiveReactance, 4},
      {Q::Impedance, 5},
      {Q::PhaseAngle, kAngle345},
      {Q::TotalCurrent, 2},
      {Q::ResistorVoltage, 6},
      {Q::InductorVoltage, 8},
      {Q::TruePower, 12},
      {Q::ReactivePower, 16},
      {Q::ApparentPower, 20},
      {Q::PowerFactor, 0.6}},
     PowerFactorSense::Lagging},
    {"series RC, 3 - j4",
     Kind::SeriesRC,
     {3, 0, 0.25, 10, kOmegaOne},
     {{Q::CapacitiveReactance, 4},
      {Q::Impedance, 5},
      {Q::ImpedanceImaginary, -4},
      {Q::PhaseAngle, -kAngle345},
      {Q::TotalCurrent, 2},
      {Q::ResistorVoltage, 6},
      {Q::CapacitorVoltage, 8},
      {Q::TruePower, 12},
      {Q::ReactivePower, -16},
      {Q::ApparentPower, 20},
      {Q::PowerFactor, 0.6}},
     PowerFactorSense::Leading},
    {"series LC, capacitive: j1 - j3",
     Kind::SeriesLC,
     {0, 1, 1.0 / 3, 10, kOmegaOne},
     {{Q::Impedance, 2},
      {Q::PhaseAngle, -90},
      {Q::TotalCurrent, 5},
      {Q::InductorVoltage, 5},
      {Q::CapacitorVoltage, 15},
      {Q::TruePower, 0},
      {Q::ReactivePower, -50},
      {Q::ApparentPower, 50},
      {Q::PowerFactor, 0},
      {Q::ResonantFrequency, std::sqrt(3.0) / kTwoPi}},
     PowerFactorSense::Leading},
    {"series RLC, inductive: 4 + j6 - j3",
     Kind::SeriesRLC,
     {4, 6, 1.0 / 3, 10, kOmegaOne},
     {{Q::Impedance, 5},
      {Q::ImpedanceReal, 4},
      {Q::ImpedanceImaginary, 3},
      {Q::PhaseAngle, kAngle435},
      {Q::TotalCurrent, 2},
      {Q::ResistorVoltage, 8},
      {Q::InductorVoltage, 12},
      {Q::CapacitorVoltage, 6},
      {Q::TruePower, 16},
      {Q::ReactivePower, 12},
      {Q::ApparentPower, 20},
      {Q::PowerFactor, 0.8},
      {Q::ResonantFrequency, 1 / (kTwoPi * std::sqrt(2.0))},
      {Q::QualityFactor, std::sqrt(18.0) / 4},
      {Q::DampingRatio, 2 / std::sqrt(18.0)},
      {Q::Bandwidth, 4 / (6 * kTwoPi)}},
     PowerFactorSense::Lagging},
    {"series RLC, capacitive: 4 + j3 - j6",
     Kind::SeriesRLC,
     {4, 3, 1.0 / 6, 10, kOmegaOne},
     {{Q::Impedance, 5},
      {Q::PhaseAngle, -kAngle435},
      {Q::ReactivePower, -12},
      {Q::PowerFactor, 0.8}},
     PowerFactorSense::Leading},
    {"parallel RL, 4 Ω beside j3",
     Kind::ParallelRL,
     {4, 3, 0, 12, kOmegaOne},
     {{Q::Impedance, 2.4},
      {Q::PhaseAngle, kAngle345},
      {Q::ResistorCurrent, 3},
      {Q::InductorCurrent, 4},
      {Q::TotalCurrent, 5},
      {Q::TruePower, 36},
      {Q::ReactivePower, 48},
      {Q::ApparentPower, 60},
      {Q::PowerFactor, 0.6}},
     PowerFactorSense::Lagging},
    {"parallel RC, 4 Ω beside -j3",
     Kind::ParallelRC,
     {4, 0, 1.0 / 3, 12, kOmegaOne},
     {{Q::Impedance, 2.4},
      {Q::PhaseAngle, -kAngle345},
      {Q::ResistorCurrent, 3},
      {Q::CapacitorCurrent, 4},
      {Q::TotalCurrent, 5},
      {Q::ReactivePower, -48},
      {Q::PowerFactor, 0.6}},
     PowerFactorSense::Leading},
    {"parallel LC, inductive: j2 beside -j4",
     Kind::ParallelLC,
     {0, 2, 0.25, 8, kOmegaOne},
     {{Q::InductorCurrent, 4},
      {Q::CapacitorCurrent, 2},
      {Q::TotalCurrent, 2},
      {Q::Impedance, 4},
      {Q::PhaseAngle, 90},
      {Q::TruePower, 0},
      {Q::ReactivePower, 16},
      {Q::ApparentPower, 16},
      {Q::PowerFactor, 0},
      {Q::ResonantFrequency, 1 / (kTwoPi * std::sqrt(0.5))}},
     PowerFactorSense::Lagging},
    {"parallel LC, capacitive: j4 beside -j2",
     Kind::ParallelLC,
     {0, 4, 0.5, 8, kOmegaOne},
     {{Q::InductorCurrent, 2},
      {Q::CapacitorCurrent, 4},
      {Q::Impedance, 4},
      {Q::PhaseAngle, -90},
      {Q::ReactivePower, -16}},
     PowerFactorSense::Leading},
    {"parallel RLC, inductive: 3 Ω beside j2 beside -j4",
     Kind::ParallelRLC,
     {3, 2, 0.25, 12, kOmegaOne},
     {{Q::ResistorCurrent, 4},
      {Q::InductorCurrent, 6},
      {Q::CapacitorCurrent, 3},
      {Q::TotalCurrent, 5},
      {Q::Impedance, 2.4},
      {Q::PhaseAngle, kAngle435},
      {Q::TruePower, 48},
      {Q::ReactivePower, 36},
      {Q::ApparentPower, 60},
      {Q::PowerFactor, 0.8},
      {Q::QualityFactor, 3 * std::sqrt(0.125)},
      {Q::DampingRatio, 1 / (6 * std::sqrt(0.125))},
      {Q::Bandwidth, 1 / (kTwoPi * 3 * 0.25)}},
     PowerFactorSense::Lagging},
    {"parallel RLC, capacitive: 3 Ω beside j4 beside -j2",
     Kind::ParallelRLC,
     {3, 4, 0.5, 12, kOmegaOne},
     {{Q::TotalCurrent, 5}, {Q::PhaseAngle, -kAngle435}, {Q::ReactivePower, -36}},
     PowerFactorSense::Leading},
};

TEST(CircuitAnalysis, HandWorkedCircuitsOfEveryKind) {
  for (const HandWorked& c : kHandWorked) {
    SCOPED_TRACE(c.what);
    const CircuitAnalysis a = Analyse(c.kind, c.parts);
    for (const auto& [id, value] : c.expected) {
      SCOPED_TRACE(InfoOf(id).key);
      // A missing value ends the whole test here, because the number read on the next line would
      // mean nothing without it; a wrong value merely fails and the loop goes on.
      ASSERT_TRUE(a[id].HasValue());
      // The tolerance is relative above 1 and absolute below it. An expected 60 may be off by
      // 6e-11, while an expected 0, such as the true power of an LC pair, still has 1e-12 to
      // spare.
      EXPECT_NEAR(a[id].value, value, 1e-12 * std::max(1.0, std::abs(value)));
    }
    // The power factor carries no sign, 0.6 for both series RL and series RC, so the sense has to
    // be checked separately.
    EXPECT_EQ(a.sense, c.sense);
  }
}

TEST(CircuitAnalysis, HalfPowerPointsBracketResonanceAndSpanTheBandwidth) {
  for (Kind kind : {Kind::SeriesRLC, Kind::ParallelRLC}) {
    // Here √(L/C) = 100 Ω, so the series Q is 100/r, from 200 down to 0.01. The parallel Q is
    // r/100, so there the same values run the other way, from 0.005 up to 100.
    for (double r : {0.5, 10.0, 1e4}) {  // high Q to heavily overdamped
      const CircuitAnalysis a = Analyse(kind, {r, 10e-3, 1e-6, 1, 1000});
      const double f0 = a[Q::ResonantFrequency].value;
      const double f1 = a[Q::LowerHalfPower].value, f2 = a[Q::UpperHalfPower].value;
      EXPECT_NEAR(f1 * f2, f0 * f0, 1e-12 * f0 * f0);  // geometric symmetry
      // The tolerance scales with f0, not with the bandwidth, since at high Q this subtracts two
      // nearly equal frequencies. In the series circuit with r = 0.5 the bandwidth is about 8 Hz
      // beside an f0 of about 1592 Hz.
      EXPECT_NEAR(f2 - f1, a[Q::Bandwidth].value, 1e-9 * f0);
      EXPECT_NEAR(a[Q::Bandwidth].value, f0 / a[Q::QualityFactor].value, 1e-9 * f0);
      // At each half-power point a series circuit takes half the power it
      // takes at f0 from the voltage source; a parallel one, fed by a
      // current, would: its impedance is down by √2.
      const Components at0{r, 10e-3, 1e-6, 1, f0};
      const double p0 = Analyse(kind, at0)[Q::TruePower].value;
      const double z0 = Analyse(kind, at0)[Q::Impedance].value;
      for (double f : {f1, f2}) {
        const CircuitAnalysis half = Analyse(kind, {r, 10e-3, 1e-6, 1, f});
        // In the series circuit the current falls by √2 and I²R halves. Across a parallel circuit
        // the source voltage is fixed, so the resistor's V²/R is the same at f1, f0 and f2 and
        // shows nothing; the impedance is compared instead.
        if (IsSeries(kind)) {
          EXPECT_NEAR(half[Q::TruePower].value, p0 / 2, 1e-9 * p0);
        } else {
          EXPECT_NEAR(half[Q::Impedance].value, z0 / std::sqrt(2.0), 1e-9 * z0);
        }
      }
    }
  }
}

TEST(CircuitAnalysis, DampingRegimeFollowsTheDampingRatio) {
  // Series: ζ = (R/2)√(C/L); with L = 1 H and C = 1 F, ζ = R/2.
  EXPECT_EQ(Analyse(Kind::SeriesRLC, {1, 1, 1, 1, 1}).regime, DampingRegime::Underdamped);
  // With L = C = 1 and R = 2 the ratio comes to 1 without rounding, so this case sits exactly on
  // the boundary between the regimes.
  EXPECT_EQ(Analyse(Kind::SeriesRLC, {2, 1, 1, 1, 1}).regime, DampingRegime::CriticallyDamped);
  EXPECT_EQ(Analyse(Kind::SeriesRLC, {3, 1, 1, 1, 1}).regime, DampingRegime::Overdamped);
  // Parallel: ζ = √(L/C)/(2R).
  EXPECT_EQ(Analyse(Kind::ParallelRLC, {0.5, 1, 1, 1, 1}).regime, DampingRegime::CriticallyDamped);
  // ζ = 1 / (2 · 0.1) = 5: in parallel a smaller resistance damps more, the reverse of the series
  // case.
  EXPECT_EQ(Analyse(Kind::ParallelRLC, {0.1, 1, 1, 1, 1}).regime, DampingRegime::Overdamped);
  // An LC pair has no resistor, so its regime is empty and not reported as underdamped.
  EXPECT_FALSE(Analyse(Kind::SeriesLC, {0, 1, 1, 1, 1}).regime.has_value());
}

// A quantity that does not apply differs from one that applies but holds a fault: the first has no
// meaning for the kind, the second could not be computed from these parts.
TEST(CircuitAnalysis, QuantitiesAKindLacksAreAbsentNotZero) {
  const CircuitAnalysis rl = Analyse(Kind::SeriesRL, {1, 1, 0, 1, 1});
  EXPECT_FALSE(rl[Q::CapacitiveReactance].applies);
  EXPECT_FALSE(rl[Q::CapacitorVoltage].applies);
  EXPECT_FALSE(rl[Q::ResistorCurrent].applies);
  EXPECT_FALSE(rl[Q::ResonantFrequency].applies);
  EXPECT_FALSE(rl.Phasor(Q::CapacitorVoltage).has_value());
  const CircuitAnalysis lc = Analyse(Kind::ParallelLC, {0, 1, 1, 1, 1});
  EXPECT_TRUE(lc[Q::ResonantFrequency].applies);
  EXPECT_FALSE(lc[Q::QualityFactor].applies);
  EXPECT_FALSE(lc[Q::ResistorCurrent].applies);
}

// A resistance of 0 in parallel makes the impedance 0, which is itself a valid value. What would
// have to divide by it carries ZeroImpedance as the cause and has no phasor.
TEST(CircuitAnalysis, AShortAcrossTheSourceNamesItsFaultDownstream) {
  const CircuitAnalysis a = Analyse(Kind::ParallelRLC, {0, 1e-3, 1e-6, 10, 1000});
  EXPECT_EQ(a[Q::Impedance].value, 0);
  EXPECT_TRUE(a[Q::Impedance].HasValue());
  for (Q id : {Q::TotalCurrent, Q::ResistorCurrent, Q::PhaseAngle, Q::PowerFactor, Q::TruePower,
               Q::ApparentPower}) {
    EXPECT_EQ(a[id].fault, Fault::ZeroImpedance) << InfoOf(id).key;
    EXPECT_FALSE(a.Phasor(id).has_value());
  }
  // The inductor current depends only on the source and its own reactance: 10 V over 2π·1000·1e-3
  // ≈ 6.28 Ω is about 1.59 A.
  EXPECT_TRUE(a[Q::InductorCurrent].HasValue());  // the branch still sees the source
  // The parallel damping ratio divides by 2R, so R = 0 sends it beyond all bounds; its fault is
  // therefore Unbounded and not the impedance fault.
  EXPECT_EQ(a[Q::DampingRatio].fault, Fault::Unbounded);
}

TEST(CircuitAnalysis, ExactResonanceOfAnLcPairIsAFaultNotANumber) {
  // ω = 1 exactly at F = 1/(2π) needs 2π·F to round to 1; with L = C = 1
  // the two reactances are then the same double.
  const double f = kOmegaOne;
  // Guards the premise of the test: if rounding left the two reactances even one bit apart, the
  // circuit would have a tiny or huge impedance instead of a fault.
  ASSERT_EQ(kTwoPi * f * 1.0, 1 / (kTwoPi * f * 1.0)) << "choose another frequency";
  const CircuitAnalysis series = Analyse(Kind::SeriesLC, {0, 1, 1, 5, f});
  EXPECT_EQ(series[Q::TotalCurrent].fault, Fault::ZeroImpedance);
  // The fault travels on: this voltage is the current times the reactance, and the current has no
  // value.
  EXPECT_EQ(series[Q::CapacitorVoltage].fault, Fault::ZeroImpedance);
  const CircuitAnalysis parallel = Analyse(Kind::ParallelLC, {0, 1, 1, 5, f});
  EXPECT_FALSE(parallel.impedance.has_value());
  EXPECT_EQ(parallel[Q::Impedance].fault, Fault::InfiniteImpedance);
  EXPECT_EQ(parallel[Q::PhaseAngle].fault, Fault::InfiniteImpedance);
  // In parallel the 5 A branch currents cancel, so the total is a genuine 0. Only the impedance, V
  // over that 0, and the angle derived from it are faults.
  EXPECT_TRUE(parallel[Q::TotalCurrent].HasValue());
  EXPECT_EQ(parallel[Q::TotalCurrent].value, 0);
  EXPECT_NEAR(parallel[Q::InductorCurrent].value, 5, 1e-12);
}

TEST(CircuitAnalysis, OverflowBecomesUnboundedRatherThanInfinity) {
  // 2π·1e300·1e300 exceeds the largest double, about 1.8e308, and would otherwise come out as
  // infinity.
  const CircuitAnalysis a = Analyse(Kind::SeriesRL, {1, 1e300, 0, 1, 1e300});
  EXPECT_EQ(a[Q::InductiveReactance].fault, Fault::Unbounded);
}

TEST(CircuitAnalysis, RefusesPartsOutsideTheirRange) {
  // Zero is accepted for the resistance and the voltage, but refused below for L, C and F.
  EXPECT_FALSE(RefusalOf(Kind::SeriesRLC, {0, 1, 1, 0, 1}).has_value());
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {-1, 1, 1, 1, 1}).has_value());
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {1, 0, 1, 1, 1}).has_value());
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {1, 1, 0, 1, 1}).has_value());
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {1, 1, 1, 1, 0}).has_value());
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {1, 1, 1, INFINITY, 1}).has_value());
  // NaN compares false with every bound, so it needs its own case beside the out-of-range numbers.
  EXPECT_TRUE(RefusalOf(Kind::SeriesRLC, {1, 1, 1, 1, NAN}).has_value());
  // A part the kind lacks is not looked at.
  EXPECT_FALSE(RefusalOf(Kind::SeriesRL, {1, 1, -5, 1, 1}).has_value());
}

TEST(CircuitAnalysis, QuantityNamesReadBackByKeyAndSymbol) {
  // Reading back to the same id also proves that no key or symbol is shared with another quantity.
  for (const QuantityInfo& info : AllQuantities()) {
    EXPECT_EQ(QuantityOfName(info.key), info.id);
    EXPECT_EQ(QuantityOfName(info.symbol), info.id);
  }
  EXPECT_EQ(QuantityOfName("vc"), Q::CapacitorVoltage);
  EXPECT_FALSE(QuantityOfName("volts").has_value());
  for (Kind kind : kAllKinds) EXPECT_EQ(KindOfName(KindName(kind)), kind);
}

// The numbers-only path against the full analysis, to the bit, on every
// kind: the hand-worked circuits, the faults (a short, exact resonance,
// overflow, no damping), no voltage, and a spread of ordinary parts.
TEST(CircuitAnalysis, ValuesAloneAreTheFullAnalysisToTheBit) {
  std::vector<Components> cases = {{0, 1e-3, 1e-6, 10, 1000},
                                   {0, 1, 1, 5, kOmegaOne},
                                   {1, 1e300, 1e-300, 1, 1e300},
                                   {100, 10e-3, 1e-6, 0, 1e3},
                                   {50, 10e-3, 1e-6, 1, 1591.5494309189535},
                                   {1e-9, 1e9, 1e-12, 1e6, 1e9},
                                   // with the real parts' resistances (DCR, ESR, RS)
                                   {100, 10e-3, 1e-6, 1, 1600, 5, 0.1, 50},
                                   {0, 10e-3, 1e-6, 1, 1600, 5, 0, 0},
                                   {0, 1, 1, 5, kOmegaOne, 0, 0, 2},
                                   {30, 1e-6, 1e-9, 2, 5e6, 200, 0, 0}};
  // These parts are tried on every kind, not just their own; combinations a kind refuses, such as
  // C = 0 where there is a capacitor, are skipped below.
  for (const HandWorked& h : kHandWorked) cases.push_back(h.parts);
  // The differing divisors change the ratios between the parts from case to case. For n = 14, R =
  // 1 Ω, L ≈ 28 mH, C ≈ 1.6 mF and F ≈ 19 Hz.
  for (std::uint64_t n = 1; n <= 40; ++n) {  // decades apart, by a fixed rule
    const double d = static_cast<double>(n);
    cases.push_back({std::pow(10, d / 7 - 2), std::pow(10, -d / 9), std::pow(10, -d / 5), d / 3,
                     std::pow(10, d / 11)});
  }
  for (Kind kind : kAllKinds) {
    for (const Components& parts : cases) {
      if (RefusalOf(kind, parts)) continue;
      const CircuitAnalysis a = Analyse(kind, parts);
      std::array<double, kQuantityCount> values{};
      AnalyseValues(kind, parts, values);
      for (const QuantityInfo& info : AllQuantities()) {
        // Slots of quantities that do not apply are not compared, so nothing is promised about
        // their content.
        if (!Applies(kind, parts, info.id)) continue;
        const Quantity& q = a[info.id];
        const double v = values[static_cast<std::size_t>(info.id)];
        if (q.HasValue()) {
          // Comparing bit patterns allows no rounding difference and even tells -0 from +0, which
          // a plain comparison of doubles would treat as equal.
          EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(q.value))
              << KindName(kind) << " " << info.key << " R=" << parts.resistance;
        } else {
          // A bare number has no room for the kind of fault, so NaN stands for all of them. It is
          // tested with isnan because NaN never equals itself.
          EXPECT_TRUE(std::isnan(v)) << KindName(kind) << " " << info.key;
        }
      }
    }
  }
}

}  // namespace
}  // namespace keldrix::analysis
