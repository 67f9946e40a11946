// Circuits with the real parts' resistances: the coil's DCR, the
// capacitor's ESR and the source's RS. Hand-worked cases at ω = 1 (the
// frequency 1/(2π) Hz), the balances every circuit must keep, and the
// resonance figures against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>

#include "analysis/circuit_analysis.h"
#include "analysis/measured_resonance.h"

namespace keldrix::analysis {
namespace {

using Q = QuantityId;
constexpr double kOmegaOne = 1 / kTwoPi;

Components Parts(double r, double l, double c, double v, double f, double dcr, double esr,
                 double rs) {
  Components p{r, l, c, v, f};
  p.coilResistance = dcr;
  p.capacitorResistance = esr;
  p.sourceResistance = rs;
  return p;
}

struct HandWorked {
  const char* what;
  Kind kind;
  Components parts;
  std::map<QuantityId, double> expected;
  std::vector<QuantityId> absent;
};

const HandWorked kHandWorked[] = {
    {"series RL, R 1 + DCR 2 + j4",
     Kind::SeriesRL,
     Parts(1, 4, 0, 10, kOmegaOne, 2, 0, 0),
     {{Q::Impedance, 5},
      {Q::TotalCurrent, 2},
      {Q::ResistorVoltage, 2},
      {Q::InductorVoltage, 2 * std::sqrt(20.0)},
      {Q::TruePower, 12},
      {Q::ResistorPower, 4},
      {Q::CoilPower, 8},
      {Q::ReactivePower, 16},
      {Q::ApparentPower, 20},
      {Q::PowerFactor, 0.6}},
     {Q::TerminalVoltage, Q::SourcePower, Q::CapacitorPower}},
    {"series RL fed through RS: 1 + (1 + 1 + j4)",
     Kind::SeriesRL,
     Parts(1, 4, 0, 10, kOmegaOne, 1, 0, 1),
     {{Q::Impedance, std::sqrt(20.0)},
      {Q::TotalCurrent, 2},
      {Q::TerminalVoltage, 2 * std::sqrt(20.0)},
      {Q::TruePower, 8},
      {Q::ResistorPower, 4},
      {Q::CoilPower, 4},
      {Q::SourcePower, 4},
      {Q::GeneratedPower, 12},
      {Q::ReactivePower, 16},
      {Q::ApparentPower, 4 * std::sqrt(20.0)},
      {Q::PowerFactor, 2 / std::sqrt(20.0)}},
     {}},
    {"series RC, R 2 + ESR 1 - j4",
     Kind::SeriesRC,
     Parts(2, 0, 0.25, 10, kOmegaOne, 0, 1, 0),
     {{Q::Impedance, 5},
      {Q::TotalCurrent, 2},
      {Q::ResistorVoltage, 4},
      {Q::CapacitorVoltage, 2 * std::sqrt(17.0)},
      {Q::TruePower, 12},
      {Q::ResistorPower, 8},
      {Q::CapacitorPower, 4},
      {Q::ReactivePower, -16}},
     {Q::CoilPower}},
    {"parallel RC, 1/2 ∥ (ESR 1 - j1)",
     Kind::ParallelRC,
     Parts(2, 0, 1, 10, kOmegaOne, 0, 1, 0),
     {{Q::TotalCurrent, 10 * std::sqrt(1.25)},
      {Q::ResistorCurrent, 5},
      {Q::CapacitorCurrent, 10 / std::sqrt(2.0)},
      {Q::TruePower, 100},
      {Q::ResistorPower, 50},
      {Q::CapacitorPower, 50},
      {Q::ReactivePower, -50}},
     {}},
    {"tank: (DCR 1 + j1) ∥ -j1, Z = 1 - j1",
     Kind::ParallelLC,
     Parts(0, 1, 1, 10, kOmegaOne, 1, 0, 0),
     {{Q::Impedance, std::sqrt(2.0)},
      {Q::ImpedanceReal, 1},
      {Q::ImpedanceImaginary, -1},
      {Q::PhaseAngle, -45},
      {Q::TotalCurrent, 10 / std::sqrt(2.0)},
      {Q::InductorCurrent, 10 / std::sqrt(2.0)},
      {Q::CapacitorCurrent, 10},
      {Q::TruePower, 50},
      {Q::CoilPower, 50},
      {Q::ReactivePower, -50},
      {Q::ApparentPower, 50 * std::sqrt(2.0)},
      {Q::PowerFactor, 1 / std::sqrt(2.0)}},
     {Q::ResistorPower, Q::TerminalVoltage}},
    {"the same tank fed through RS 1: 1 + (1 - j1)",
     Kind::ParallelLC,
     Parts(0, 1, 1, 10, kOmegaOne, 1, 0, 1),
     {{Q::TotalCurrent, 10 / std::sqrt(5.0)},
      {Q::TerminalVoltage, std::sqrt(40.0)},
      {Q::InductorCurrent, 10 / std::sqrt(5.0)},
      {Q::CapacitorCurrent, std::sqrt(40.0)},
      {Q::TruePower, 20},
      {Q::CoilPower, 20},
      {Q::SourcePower, 20},
      {Q::GeneratedPower, 40},
      {Q::ReactivePower, -20},
      {Q::ApparentPower, std::sqrt(800.0)}},
     {}},
    {"parallel RLC shorted by R = 0, fed through RS 5",
     Kind::ParallelRLC,
     Parts(0, 1, 1, 10, kOmegaOne, 1, 1, 5),
     {{Q::Impedance, 0},
      {Q::TotalCurrent, 2},
      {Q::ResistorCurrent, 2},
      {Q::TerminalVoltage, 0},
      {Q::InductorCurrent, 0},
      {Q::TruePower, 0},
      {Q::SourcePower, 20}},
     {}},
};

TEST(RealParts, HandWorkedCircuits) {
  for (const HandWorked& h : kHandWorked) {
    ASSERT_FALSE(RefusalOf(h.kind, h.parts)) << h.what;
    const CircuitAnalysis a = Analyse(h.kind, h.parts);
    for (const auto& [id, value] : h.expected) {
      ASSERT_TRUE(a[id].HasValue()) << h.what << ": " << InfoOf(id).key;
      EXPECT_NEAR(a[id].value, value, 1e-12 * std::max(1.0, std::abs(value)))
          << h.what << ": " << InfoOf(id).key;
    }
    for (QuantityId id : h.absent) EXPECT_FALSE(a[id].applies) << h.what << ": " << InfoOf(id).key;
  }
}

// What a part a kind lacks is given does not matter: a DCR without a coil,
// an ESR without a capacitor leave the ideal analysis as it is, to the bit.
TEST(RealParts, ResistancesOfMissingPartsChangeNothing) {
  const Components ideal{3, 4, 0.25, 10, 50};
  const std::pair<Kind, Components> cases[] = {
      {Kind::SeriesRC, Parts(3, 4, 0.25, 10, 50, 7, 0, 0)},
      {Kind::ParallelRC, Parts(3, 4, 0.25, 10, 50, 7, 0, 0)},
      {Kind::SeriesRL, Parts(3, 4, 0.25, 10, 50, 0, 7, 0)},
      {Kind::ParallelRL, Parts(3, 4, 0.25, 10, 50, 0, 7, 0)},
  };
  for (const auto& [kind, parts] : cases) {
    EXPECT_FALSE(HasRealParts(kind, parts)) << KindName(kind);
    const CircuitAnalysis a = Analyse(kind, parts), b = Analyse(kind, ideal);
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
      EXPECT_EQ(a.quantities[q].applies, b.quantities[q].applies);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a.quantities[q].value),
                std::bit_cast<std::uint64_t>(b.quantities[q].value));
    }
  }
}

// Kirchhoff's laws and the power balance on seeded random circuits of every
// kind: the drops (series) or branch currents (parallel) add up as phasors
// to the terminal voltage or the current, V − I·RS is the terminal voltage,
// the powers in the resistances add up to P, and S² = P² + Q².
TEST(RealParts, EveryCircuitBalancesItsVoltagesCurrentsAndPowers) {
  std::mt19937_64 random(35);
  std::uniform_real_distribution<double> decades(-1.5, 1.5);
  const auto around = [&](double centre) { return centre * std::pow(10, decades(random)); };
  for (int n = 0; n < 400; ++n) {
    const Kind kind = kAllKinds[static_cast<std::size_t>(n) % kAllKinds.size()];
    const Components p = Parts(around(100), around(10e-3), around(1e-6), around(1), around(1600),
                               around(5), around(0.5), n % 3 == 0 ? 0 : around(50));
    const CircuitAnalysis a = Analyse(kind, p);
    const auto phasor = [&](QuantityId id) { return a.Phasor(id).value_or(0); };
    const std::complex<double> current = *a.Phasor(Q::TotalCurrent);
    const std::complex<double> terminal =
        p.sourceResistance == 0 ? std::complex<double>(p.voltage) : *a.Phasor(Q::TerminalVoltage);
    const double scale = p.voltage;
    EXPECT_LT(std::abs(p.voltage - current * p.sourceResistance - terminal), 1e-12 * scale);
    if (IsSeries(kind)) {
      const auto sum =
          phasor(Q::ResistorVoltage) + phasor(Q::InductorVoltage) + phasor(Q::CapacitorVoltage);
      EXPECT_LT(std::abs(sum - terminal), 1e-12 * scale) << KindName(kind) << " " << n;
    } else {
      const auto sum =
          phasor(Q::ResistorCurrent) + phasor(Q::InductorCurrent) + phasor(Q::CapacitorCurrent);
      EXPECT_LT(std::abs(sum - current), 1e-12 * std::abs(current) + 1e-300)
          << KindName(kind) << " " << n;
    }
    const auto value = [&](QuantityId id) { return a[id].HasValue() ? a[id].value : 0.0; };
    const double pw = value(Q::TruePower), qv = value(Q::ReactivePower),
                 s = value(Q::ApparentPower);
    const double parts = value(Q::ResistorPower) + value(Q::CoilPower) + value(Q::CapacitorPower);
    EXPECT_NEAR(parts, pw, 1e-12 * s) << KindName(kind) << " " << n;
    EXPECT_NEAR(s * s, pw * pw + qv * qv, 1e-12 * s * s) << KindName(kind) << " " << n;
    if (p.sourceResistance != 0) {
      EXPECT_NEAR(value(Q::GeneratedPower), pw + value(Q::SourcePower),
                  1e-12 * value(Q::GeneratedPower));
    }
  }
}

TEST(RealParts, RefusesResistancesOutsideTheirRange) {
  const Components good = Parts(1, 1, 1, 1, 1, 0, 0, 0);
  const struct {
    double Components::*part;
    double value;
    const char* refusal;
  } cases[] = {
      {&Components::coilResistance, -1, "the coil's resistance must be finite and at least zero"},
      {&Components::capacitorResistance, NAN,
       "the capacitor's ESR must be finite and at least zero"},
      {&Components::sourceResistance, INFINITY,
       "the source's resistance must be finite and at least zero"},
  };
  for (const auto& c : cases) {
    Components p = good;
    p.*c.part = c.value;
    EXPECT_EQ(RefusalOf(Kind::SeriesRLC, p).value_or(""), c.refusal);
  }
}

// The tank (a coil with its resistance across C): natural, zero-phase and
// peak frequencies are three different numbers, each by its closed form,
// with a = DCR²·C/L:
//   zero phase  f0·√(1 − a),   peak of |Z|  f0·√(√(1 + 2a) − a).
TEST(MeasuredResonance, TheTanksThreeFrequencies) {
  const struct {
    double l, c, dcr;
  } tanks[] = {{10e-3, 1e-6, 5}, {1e-3, 1e-9, 300}, {1, 1, 0.9}, {10e-3, 1e-6, 150}};
  for (const auto& t : tanks) {
    const Components p = Parts(0, t.l, t.c, 1, 1600, t.dcr, 0, 50);
    const CircuitAnalysis a = Analyse(Kind::ParallelLC, p);
    const double f0 = ResonantFrequency(t.l, t.c), x = t.dcr * t.dcr * t.c / t.l;
    EXPECT_EQ(a[Q::ResonantFrequency].value, f0);
    if (x < 1) {
      ASSERT_TRUE(a[Q::ZeroPhaseFrequency].HasValue());
      EXPECT_NEAR(a[Q::ZeroPhaseFrequency].value, f0 * std::sqrt(1 - x), 1e-13 * f0);
    } else {
      EXPECT_EQ(a[Q::ZeroPhaseFrequency].fault, Fault::NoneExists);
    }
    const double peak = f0 * std::sqrt(std::sqrt(1 + 2 * x) - x);
    ASSERT_TRUE(a[Q::PeakFrequency].HasValue());
    EXPECT_NEAR(a[Q::PeakFrequency].value, peak, 1e-12 * peak) << t.dcr;
    EXPECT_NEAR(a[Q::CoilQuality].value, kTwoPi * peak * t.l / t.dcr,
                1e-12 * a[Q::CoilQuality].value);
    // The −3 dB points by their definition: |Z|² half its peak there.
    const auto z = [&](double f) {
      Components at = p;
      at.frequency = f;
      return Analyse(Kind::ParallelLC, at)[Q::Impedance].value;
    };
    const double zPeak = z(peak);
    if (t.dcr * std::sqrt(2.0) > zPeak) {
      // |Z| is DCR at DC: too near the peak for a lower −3 dB point.
      EXPECT_EQ(a[Q::MeasuredLowerHalfPower].fault, Fault::NoneExists);
      EXPECT_EQ(a[Q::LoadedQuality].fault, Fault::NoneExists);
      continue;
    }
    for (QuantityId corner : {Q::MeasuredLowerHalfPower, Q::MeasuredUpperHalfPower}) {
      ASSERT_TRUE(a[corner].HasValue()) << t.dcr;
      EXPECT_NEAR(z(a[corner].value) * std::sqrt(2.0), zPeak, 1e-12 * zPeak) << t.dcr;
    }
    EXPECT_NEAR(a[Q::LoadedQuality].value, peak / a[Q::MeasuredBandwidth].value,
                1e-12 * a[Q::LoadedQuality].value);
  }
  // DCR² above (1 + √2)·L/C: the tank's |Z| falls all the way from DC.
  const CircuitAnalysis flat = Analyse(Kind::ParallelLC, Parts(0, 10e-3, 1e-6, 1, 1600, 200, 0, 0));
  EXPECT_EQ(flat[Q::PeakFrequency].fault, Fault::NoneExists);
  EXPECT_EQ(flat[Q::LoadedQuality].fault, Fault::NoneExists);
  // DCR = ESR = √(L/C): a plain 1 Ω at every frequency, with no peak.
  const CircuitAnalysis constant = Analyse(Kind::ParallelLC, Parts(0, 1, 1, 1, 1, 1, 1, 0));
  EXPECT_NEAR(constant[Q::Impedance].value, 1, 1e-15);
  EXPECT_EQ(constant[Q::PeakFrequency].fault, Fault::NoneExists);
}

// A series circuit's resistances add up to one total Rt, which moves
// neither the zero phase nor the peak of the current; its −3 dB points are
// f0·(√(1 + ζ²) ∓ ζ) with ζ = Rt/(2√(L/C)), and its loaded Q is √(L/C)/Rt.
// The corners are doubles near f0, so their difference, the bandwidth,
// holds about ε·Q of relative error (Q = 5·10⁴ below): the bound says so.
TEST(MeasuredResonance, SeriesCircuitsByTheirTotalResistance) {
  const struct {
    Kind kind;
    double r, l, c, dcr, esr, rs;
  } cases[] = {{Kind::SeriesRLC, 100, 10e-3, 1e-6, 10, 5, 50},
               {Kind::SeriesLC, 0, 1e-3, 1e-9, 0, 0.02, 0},
               {Kind::SeriesRLC, 1, 1, 1, 30, 0, 0}};
  for (const auto& c : cases) {
    const CircuitAnalysis a = Analyse(c.kind, Parts(c.r, c.l, c.c, 1, 100, c.dcr, c.esr, c.rs));
    const double f0 = ResonantFrequency(c.l, c.c), k = std::sqrt(c.l / c.c);
    const double rt = c.r + c.dcr + c.esr + c.rs, zeta = rt / (2 * k);
    EXPECT_EQ(a[Q::ZeroPhaseFrequency].value, f0);
    EXPECT_EQ(a[Q::PeakFrequency].value, f0);
    const double lower = f0 / (std::sqrt(1 + zeta * zeta) + zeta),
                 upper = f0 * (std::sqrt(1 + zeta * zeta) + zeta);
    EXPECT_NEAR(a[Q::MeasuredLowerHalfPower].value, lower, 1e-13 * lower);
    EXPECT_NEAR(a[Q::MeasuredUpperHalfPower].value, upper, 1e-13 * upper);
    const double q = k / rt;
    EXPECT_NEAR(a[Q::LoadedQuality].value, q, std::max(1e-12, 4e-16 * q) * q);
  }
}

// With the source's resistance alone, a parallel RLC's tank is the ideal
// one: the measured figures are the ideal formulas'.
TEST(MeasuredResonance, AnIdealTankFedThroughRsKeepsItsIdealFigures) {
  const CircuitAnalysis a = Analyse(Kind::ParallelRLC, Parts(1000, 10e-3, 1e-6, 1, 100, 0, 0, 50));
  for (const auto& [measured, ideal] : {std::pair{Q::PeakFrequency, Q::ResonantFrequency},
                                        {Q::ZeroPhaseFrequency, Q::ResonantFrequency},
                                        {Q::MeasuredLowerHalfPower, Q::LowerHalfPower},
                                        {Q::MeasuredUpperHalfPower, Q::UpperHalfPower},
                                        {Q::LoadedQuality, Q::QualityFactor}}) {
    EXPECT_NEAR(a[measured].value, a[ideal].value, 1e-12 * a[ideal].value) << InfoOf(measured).key;
  }
  // A lossless tank behind RS: a peak without bound.
  const CircuitAnalysis lossless = Analyse(Kind::ParallelLC, Parts(0, 1, 1, 1, 1, 0, 0, 50));
  EXPECT_EQ(lossless[Q::PeakFrequency].value, ResonantFrequency(1, 1));
  EXPECT_EQ(lossless[Q::LoadedQuality].fault, Fault::Unbounded);
  EXPECT_EQ(lossless[Q::MeasuredBandwidth].value, 0);
}

}  // namespace
}  // namespace keldrix::analysis
