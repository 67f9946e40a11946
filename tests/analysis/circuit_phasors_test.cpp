// The phasors a diagram draws: on seeded random circuits of every kind,
// with and without real parts, each magnitude is the solved quantity to
// the bit and the chains close (drops to the terminal voltage, the source's
// drop and the terminal voltage to V, branch currents to the current)
// within the rounding of the few operations that formed them. Then the
// angles of a hand-worked circuit and the circuits that have no diagram.
#include "analysis/circuit_phasors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;
constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
constexpr double kOmegaOne = 1 / kTwoPi;  // F at which ω = 1

// How far a sum of phasors may stand from the phasor it should equal.
// Each term is a computed phasor (the current, or the terminal voltage)
// times one part's impedance or admittance: a complex product, within
// 2√2·u of its size. Adding three terms rounds twice more, within 2u of
// their sizes together. The target was formed from the same phasor times
// the parts' sum (its own two additions, and one product), or, where it is
// the source's V, from the quotient V/Z that gave the current, whose
// normwise error is a few u. Altogether under 16u of the terms' sizes and
// the target's: a fault in a part's phasor (a resistance left out, a sign)
// is many orders of magnitude larger.
double RoundingBound(double termSizes, double target) {
  return 16 * kUnitRoundoff * (termSizes + target);
}

// Checks that `terms` add up to `target`, and says which chain it is.
void ExpectChain(const std::vector<const CircuitPhasor*>& terms, const CircuitPhasor& target,
                 const std::string& what) {
  Complex sum{};
  double sizes = 0;
  for (const CircuitPhasor* term : terms) {
    sum += term->value;
    sizes += std::abs(term->value);
  }
  EXPECT_LE(std::abs(sum - target.value), RoundingBound(sizes, std::abs(target.value)))
      << what << ": the sum " << sum << " against " << target.symbol << " = " << target.value;
}

double LogUniform(std::mt19937_64& random, double low, double high) {
  return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

TEST(CircuitPhasors, RandomCircuitsKeepTheQuantitiesAndCloseTheirChains) {
  std::mt19937_64 random(37);
  for (const Kind kind : kAllKinds) {
    for (int run = 0; run < 400; ++run) {
      Components parts;
      parts.resistance = LogUniform(random, 0.1, 1e5);
      parts.inductance = LogUniform(random, 1e-6, 1);
      parts.capacitance = LogUniform(random, 1e-12, 1e-3);
      parts.voltage = LogUniform(random, 1e-3, 1e3);
      parts.frequency = LogUniform(random, 1, 1e7);
      // Half the runs ideal; the rest with each real part or not.
      if (run % 2 == 1) {
        if (random() % 2) parts.coilResistance = LogUniform(random, 1e-3, 1e3);
        if (random() % 2) parts.capacitorResistance = LogUniform(random, 1e-3, 1e3);
        if (random() % 2) parts.sourceResistance = LogUniform(random, 1e-3, 1e3);
      }
      const std::string what = std::string(KindName(kind)) + " run " + std::to_string(run) +
                               " R=" + std::to_string(parts.resistance) +
                               " DCR=" + std::to_string(parts.coilResistance) +
                               " ESR=" + std::to_string(parts.capacitorResistance) +
                               " RS=" + std::to_string(parts.sourceResistance);
      const CircuitAnalysis analysis = Analyse(kind, parts);
      const PhasorsOutcome outcome = PhasorsOf(analysis);
      ASSERT_TRUE(outcome.phasors) << what << ": " << outcome.refusal;
      const CircuitPhasors& phasors = *outcome.phasors;

      // Every phasor of a quantity is that quantity's number, bit for bit.
      int ofQuantities = 0;
      for (const CircuitPhasor& p : phasors.phasors) {
        if (!p.quantity) continue;
        ++ofQuantities;
        ASSERT_TRUE(analysis[*p.quantity].HasValue()) << what << " " << p.symbol;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(p.magnitude),
                  std::bit_cast<std::uint64_t>(analysis[*p.quantity].value))
            << what << " " << p.symbol << ": " << p.magnitude << " against "
            << analysis[*p.quantity].value;
      }
      const bool source = parts.sourceResistance != 0;
      // The current, a drop or branch a part, and the terminal voltage with RS.
      const int partCount = HasResistor(kind) + HasInductor(kind) + HasCapacitor(kind);
      EXPECT_EQ(ofQuantities, 1 + partCount + (source ? 1 : 0)) << what;

      const CircuitPhasor& v = phasors.phasors.front();
      ASSERT_EQ(v.role, PhasorRole::Source) << what;
      EXPECT_EQ(v.value, Complex(parts.voltage, 0)) << what;
      const CircuitPhasor* terminal = phasors.Find(PhasorRole::Terminal);
      const CircuitPhasor* sourceDrop = phasors.Find(PhasorRole::SourceDrop);
      ASSERT_EQ(terminal != nullptr, source) << what;
      ASSERT_EQ(sourceDrop != nullptr, source) << what;
      if (source) ExpectChain({sourceDrop, terminal}, v, what + ", VRS + VT");

      std::vector<const CircuitPhasor*> partPhasors;
      for (const CircuitPhasor& p : phasors.phasors) {
        if (p.role == PhasorRole::Drop || p.role == PhasorRole::BranchCurrent)
          partPhasors.push_back(&p);
      }
      ASSERT_EQ(static_cast<int>(partPhasors.size()), partCount) << what;
      if (IsSeries(kind)) {
        for (const CircuitPhasor* p : partPhasors) EXPECT_EQ(p->role, PhasorRole::Drop) << what;
        ExpectChain(partPhasors, source ? *terminal : v, what + ", the drops");
      } else {
        for (const CircuitPhasor* p : partPhasors)
          EXPECT_EQ(p->role, PhasorRole::BranchCurrent) << what;
        ExpectChain(partPhasors, *phasors.Find(PhasorRole::Current),
                    what + ", the branch currents");
      }
    }
  }
}

// Series RL of 1 Ω and 1 Ω of reactance at 10 V: I = 10/(1 + j) = 5√2∠−45°,
// VR = 5√2∠−45°, VL = 5√2∠45°; the parallel RC of 1 Ω and 1 Ω: IR = 10∠0°,
// IC = 10∠90°, I = 10√2∠45°. With a coil's DCR of 1 Ω the coil's drop is at
// its terminals: 1 + j times I.
TEST(CircuitPhasors, AnglesOfHandWorkedCircuits) {
  struct Case {
    const char* what;
    Kind kind;
    Components parts;
    std::vector<std::pair<std::string_view, Complex>> expected;  // symbol, phasor
  };
  const double half = 5 * std::sqrt(2.0);
  Components rl{1, 1, 0, 10, kOmegaOne};
  Components rc{1, 0, 1, 10, kOmegaOne};
  Components coil{1, 1, 0, 10, kOmegaOne};
  coil.coilResistance = 1;
  Components fed = rl;
  fed.sourceResistance = 1;  // 10/(2 + j) = 4 − 2j
  const Case cases[] = {
      {"series RL", Kind::SeriesRL, rl, {{"I", {5, -5}}, {"VR", {5, -5}}, {"VL", {5, 5}}}},
      {"parallel RC", Kind::ParallelRC, rc, {{"I", {10, 10}}, {"IR", {10, 0}}, {"IC", {0, 10}}}},
      {"series RL, DCR 1",
       Kind::SeriesRL,
       coil,
       // I = 10/(2 + j) = 4 − 2j; the coil's (1 + j)·I = 6 + 2j
       {{"I", {4, -2}}, {"VR", {4, -2}}, {"VL", {6, 2}}}},
      {"series RL, RS 1",
       Kind::SeriesRL,
       fed,
       {{"I", {4, -2}}, {"VRS", {4, -2}}, {"VT", {6, 2}}, {"VL", {2, 4}}}},
  };
  for (const Case& c : cases) {
    const PhasorsOutcome outcome = PhasorsOf(Analyse(c.kind, c.parts));
    ASSERT_TRUE(outcome.phasors) << c.what;
    for (const auto& [symbol, value] : c.expected) {
      const CircuitPhasor* found = nullptr;
      for (const CircuitPhasor& p : outcome.phasors->phasors) {
        if (p.symbol == symbol) found = &p;
      }
      ASSERT_NE(found, nullptr) << c.what << " " << symbol;
      EXPECT_NEAR(found->value.real(), value.real(), 1e-12) << c.what << " " << symbol;
      EXPECT_NEAR(found->value.imag(), value.imag(), 1e-12) << c.what << " " << symbol;
      EXPECT_NEAR(found->degrees, std::atan2(value.imag(), value.real()) * 180 / std::numbers::pi,
                  1e-10)
          << c.what << " " << symbol;
    }
  }
  const PhasorsOutcome rlOutcome = PhasorsOf(Analyse(Kind::SeriesRL, rl));
  EXPECT_NEAR(rlOutcome.phasors->Find(PhasorRole::Current)->magnitude, half, 1e-12);
  EXPECT_NEAR(rlOutcome.phasors->Find(PhasorRole::Current)->degrees, -45, 1e-12);
}

// A short across the source leaves no current to draw, nor does one too
// large for a double; a parallel circuit
// whose R of zero is fed through RS carries V/RS through R alone, and the
// other branches' phasors, of length zero, have the angle 0.
TEST(CircuitPhasors, ShortsAndPhasorsOfLengthZero) {
  Components shorted{0, 1e-3, 1e-6, 10, 1e3};
  const PhasorsOutcome none = PhasorsOf(Analyse(Kind::ParallelRLC, shorted));
  EXPECT_FALSE(none.phasors);
  EXPECT_EQ(none.refusal, "the current has no bound: a resistance of zero shorts the source");

  // A current past the doubles' range: no diagram, and its name says why.
  const PhasorsOutcome huge =
      PhasorsOf(Analyse(Kind::SeriesRLC, {1e-300, 1e-300, 1e300, 1e300, 1}));
  EXPECT_FALSE(huge.phasors);
  EXPECT_EQ(huge.refusal, "I has no value (unbounded)");

  shorted.sourceResistance = 5;
  const PhasorsOutcome fed = PhasorsOf(Analyse(Kind::ParallelRLC, shorted));
  ASSERT_TRUE(fed.phasors) << fed.refusal;
  EXPECT_EQ(fed.phasors->Find(PhasorRole::BranchCurrent, "IR")->value, Complex(2, 0));
  for (const char* symbol : {"IL", "IC"}) {
    const CircuitPhasor* p = fed.phasors->Find(PhasorRole::BranchCurrent, symbol);
    ASSERT_NE(p, nullptr) << symbol;
    EXPECT_EQ(p->magnitude, 0) << symbol;
    EXPECT_EQ(p->degrees, 0) << symbol;
  }
  EXPECT_EQ(fed.phasors->Find(PhasorRole::Terminal)->magnitude, 0);
  EXPECT_EQ(fed.phasors->Find(PhasorRole::SourceDrop)->value, Complex(10, 0));
}

}  // namespace
}  // namespace keldrix::analysis
