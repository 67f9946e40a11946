// Designs with real parts, checked by solving the designed circuit back:
// its measured figures (peak frequency, loaded Q, −3 dB bandwidth, the
// impedance at the terminals) meet the targets, the parts given and the
// real parts' resistances are kept, and the targets the real parts put
// out of reach are refused with their reason.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/design.h"

namespace keldrix::analysis {
namespace {

using In = DesignInput;

// The figure a target is held to, as the designed circuit gives it.
double Measured(Kind kind, In target, const Components& parts, const DesignGiven& given) {
  // Solves a copy of the parts at 1 V and at F, because Z and PHASE are targets at that frequency;
  // each entry of kCases that asks for either also sets F. The 1000 Hz stands in for the designs
  // that are given no F.
  Components at = parts;
  at.voltage = 1;
  at.frequency = given[In::F].value_or(1000);
  const CircuitAnalysis a = Analyse(kind, at);
  const Components& p = parts;
  // Each target is read from the solved circuit, real parts included, except FC, which is worked
  // out here from the parts themselves.
  switch (target) {
    case In::F0:
      return a[QuantityId::PeakFrequency].value;
    case In::Q:
      return a[QuantityId::LoadedQuality].value;
    case In::BW:
      return a[QuantityId::MeasuredBandwidth].value;
    case In::Z:
      return a[QuantityId::Impedance].value;
    case In::PHASE:
      return a[QuantityId::PhaseAngle].value;
    // Holds for the two-part series kinds, the ones kCases asks an FC of. For FC = 1 kHz with L =
    // 10 mH the loop must come to 2π·1000·0.01 = 62.83 Ω, so with DCR = 4 Ω and RS = 10 Ω the
    // design has 48.83 Ω left for R.
    case In::FC: {  // series: the loop's resistance equals the reactance
      const double loop = p.resistance + p.sourceResistance +
                          (HasInductor(kind) ? p.coilResistance : p.capacitorResistance);
      // With a capacitor the loop stands in the denominator: R = 100 Ω and ESR = 3 Ω make 103 Ω,
      // and FC = 1 kHz then needs C = 1/(2π·1000·103), about 1.545 µF.
      return HasInductor(kind) ? loop / (kTwoPi * p.inductance)
                               : 1 / (kTwoPi * loop * p.capacitance);
    }
    // NaN compares false with everything, so a target without a figure here fails its expectation
    // instead of passing unnoticed.
    default:
      return NAN;
  }
}

// `given` mixes what the test treats in two ways: targets, which are measured on the result, and
// parts with their resistances, which must come back unchanged.
struct Case {
  Kind kind;
  DesignGiven given;
};

// An entry needs at least one target, and F wherever it names Z or PHASE. A coil's loss is given
// either as DCR or as a Q at a frequency, and that frequency need not be F0: a Q of 40 at 2 kHz is
// one fixed resistance, so the same coil has a Q of 20 at 1 kHz.
const Case kCases[] = {
    // The tank: a coil of given resistance or Q, in parallel with C.
    {Kind::ParallelLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).Set(In::DCR, 5)},
    {Kind::ParallelLC,
     DesignGiven{}.Set(In::F0, 455e3).Set(In::Q, 80).Set(In::DCR, 2).Set(In::ESR, 0.05)},
    {Kind::ParallelLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).Set(In::ESR, 0.1).SetCoilQuality(50, 1e3)},
    {Kind::ParallelLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::L, 10e-3).Set(In::DCR, 30)},
    {Kind::ParallelRLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).Set(In::R, 10e3).SetCoilQuality(50, 1e3)},
    {Kind::ParallelRLC, DesignGiven{}
                            .Set(In::F0, 10e3)
                            .Set(In::Q, 5)
                            .Set(In::L, 1e-3)
                            .Set(In::DCR, 3)
                            .Set(In::RS, 50)},
    {Kind::ParallelRLC,
     DesignGiven{}.Set(In::F0, 10e3).Set(In::BW, 500).Set(In::C, 100e-9).Set(In::ESR, 0.5)},
    {Kind::ParallelRLC,
     DesignGiven{}.Set(In::Q, 4).Set(In::L, 1e-3).Set(In::C, 1e-6).Set(In::DCR, 2)},
    {Kind::ParallelRLC, DesignGiven{}
                            .Set(In::Z, 300)
                            .Set(In::PHASE, 20)
                            .Set(In::F, 1e3)
                            .Set(In::L, 50e-3)
                            .Set(In::DCR, 10)},
    {Kind::ParallelRLC, DesignGiven{}
                            .Set(In::Z, 300)
                            .Set(In::PHASE, -20)
                            .Set(In::F, 2e3)
                            .Set(In::F0, 1e3)
                            .Set(In::DCR, 10)
                            .Set(In::ESR, 1)},
    {Kind::ParallelRL,
     DesignGiven{}.Set(In::Z, 40).Set(In::PHASE, 30).Set(In::F, 1e3).Set(In::DCR, 4)},
    {Kind::ParallelRC, DesignGiven{}.Set(In::Z, 40).Set(In::F, 1e3).Set(In::R, 50).Set(In::ESR, 2)},
    // Series kinds: the resistances add to R.
    {Kind::SeriesRLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 50).Set(In::DCR, 5).Set(In::RS, 50)},
    {Kind::SeriesRLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 50).SetCoilQuality(40, 1e3)},
    {Kind::SeriesRLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::BW, 100).Set(In::R, 10).SetCoilQuality(40, 2e3)},
    {Kind::SeriesRLC,
     DesignGiven{}.Set(In::Q, 3).Set(In::R, 20).Set(In::C, 1e-6).SetCoilQuality(30, 1e3)},
    {Kind::SeriesRLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::L, 10e-3).Set(In::ESR, 1)},
    {Kind::SeriesRLC, DesignGiven{}
                          .Set(In::Z, 80)
                          .Set(In::PHASE, -30)
                          .Set(In::F, 1e3)
                          .Set(In::F0, 2e3)
                          .Set(In::DCR, 4)
                          .Set(In::ESR, 1)
                          .Set(In::RS, 50)},
    {Kind::SeriesLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 30).Set(In::DCR, 2).Set(In::RS, 1)},
    {Kind::SeriesLC,
     DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 30).Set(In::RS, 2).SetCoilQuality(100, 1e3)},
    {Kind::SeriesRL,
     DesignGiven{}.Set(In::FC, 1e3).Set(In::L, 10e-3).Set(In::DCR, 4).Set(In::RS, 10)},
    {Kind::SeriesRC, DesignGiven{}.Set(In::FC, 1e3).Set(In::R, 100).Set(In::ESR, 3)},
    {Kind::SeriesRL,
     DesignGiven{}.Set(In::PHASE, 45).Set(In::F, 1e3).Set(In::R, 10).SetCoilQuality(20, 1e3)},
};

// Goes from the wanted figures to parts through DesignCircuit, then from the parts back to figures
// through Analyse, so an error in the design formulas shows as a missed target even though no
// expected part values are written down.
TEST(RealPartsDesign, DesignedCircuitsSolveBackToTheirMeasuredTargets) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " from " + SetText(c.given.Set()));
    const DesignOutcome outcome = DesignCircuit(c.kind, c.given);
    // An assertion, since the design is dereferenced next; a refusal ends the whole test, and its
    // text says why.
    ASSERT_TRUE(outcome.design) << outcome.refusal;
    const Components& p = outcome.design->parts;
    EXPECT_FALSE(RefusalOf(c.kind, p));
    // The parts given and the real parts are kept as given.
    if (c.given[In::R]) {
      // Exact equality, here and for L and C: a given part has to be passed through, not
      // recomputed from the targets, which could change its last bits.
      EXPECT_EQ(p.resistance, *c.given[In::R]);
    }
    if (c.given[In::L]) {
      EXPECT_EQ(p.inductance, *c.given[In::L]);
    }
    if (c.given[In::C]) {
      EXPECT_EQ(p.capacitance, *c.given[In::C]);
    }
    // The fallback to 0 also checks that a resistance nobody gave is not added to the design.
    EXPECT_EQ(p.capacitorResistance, c.given[In::ESR].value_or(0));
    EXPECT_EQ(p.sourceResistance, c.given[In::RS].value_or(0));
    // With QL the resistance cannot be known before L is, as it equals 2π·f·L/QL: 10 mH with a Q
    // of 50 at 1 kHz means 1.257 Ω. Inverting that rounds a few times, hence the relative 1e-12
    // where the given resistances are compared exactly.
    if (c.given[In::QL]) {  // the coil's Q at its frequency, from the designed L
      EXPECT_NEAR(kTwoPi * c.given.coilQualityAt * p.inductance / p.coilResistance,
                  *c.given[In::QL], 1e-12 * *c.given[In::QL]);
    } else {
      EXPECT_EQ(p.coilResistance, c.given[In::DCR].value_or(0));
    }
    int targets = 0;
    // F is absent because it is a condition of Z and PHASE and not a figure to reach; the parts
    // were compared above.
    for (In target : {In::F0, In::Q, In::BW, In::FC, In::Z, In::PHASE}) {
      const auto wanted = c.given[target];
      if (!wanted) continue;
      ++targets;
      SCOPED_TRACE(InfoOf(target).name);
      const double got = Measured(c.kind, target, p, c.given);
      // The phase gets an absolute tolerance, read as radians and converted to the degrees the
      // analysis reports. One relative to the target would vanish near 0° and turn negative for
      // the targets of −20° and −30°.
      if (target == In::PHASE) {
        EXPECT_NEAR(got, *wanted, kRealPartsDesignTolerance * 180 / 3.14159265358979);
      } else {
        // These targets are all above zero in kCases, so the product is a valid, positive
        // tolerance.
        EXPECT_NEAR(got, *wanted, kRealPartsDesignTolerance * *wanted);
      }
    }
    // Without this count an entry holding only parts would pass with none of its figures checked.
    EXPECT_GT(targets, 0);
    // The report's achieved targets read the same measured figures.
    for (const AchievedTarget& t : AchievedTargets(c.kind, c.given, p)) {
      // Both sides must yield the same double, not merely close ones. Floating-point sums depend
      // on their order, so even regrouping the loop's resistance in Measured can break this for
      // FC.
      EXPECT_EQ(t.achieved, Measured(c.kind, t.target, p, c.given));
    }
  }
}

// A real part set to 0 differs from one not set: the input is present, but there is no loss. Code
// that asks only whether DCR, ESR or RS was given would take the path for real parts and could
// differ in the last bits.
TEST(RealPartsDesign, RealPartsOfZeroLeaveTheIdealDesignToTheBit) {
  const DesignGiven ideal = DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 50);
  DesignGiven zeros = ideal;
  // Changes `zeros` alone; `ideal` was copied first and keeps its three inputs.
  zeros.Set(In::DCR, 0).Set(In::ESR, 0).Set(In::RS, 0);
  const DesignOutcome a = DesignCircuit(Kind::SeriesRLC, ideal);
  const DesignOutcome b = DesignCircuit(Kind::SeriesRLC, zeros);
  // Both must exist before either is dereferenced. Two refusals would otherwise look like
  // agreement.
  ASSERT_TRUE(a.design && b.design);
  // Compared with each other and not with a worked value, as the point is that the two paths
  // agree; the inductance itself is 5·50/(2π·1000), about 39.8 mH.
  EXPECT_EQ(a.design->parts.inductance, b.design->parts.inductance);
  EXPECT_EQ(a.design->parts.capacitance, b.design->parts.capacitance);
  EXPECT_EQ(a.design->parts.frequency, b.design->parts.frequency);
}

TEST(RealPartsDesign, TargetsTheRealPartsPutOutOfReachAreRefusedWithTheReason) {
  struct Refused {
    Kind kind;
    DesignGiven given;
    const char* refusal;
  };
  // The limits quoted in the messages follow from the inputs. For the series RLC, 2π·1000·0.01/5 =
  // 12.5664 Ω is all the loop may hold, less than DCR + RS = 55 Ω. For the series RL, 100·cos 80°
  // = 17.3648 Ω is the resistive part, less than the DCR of 20 Ω. In the case with Z = 40 Ω, R =
  // 30 Ω and DCR = 20 Ω, the bound is their sum of 50 Ω.
  const Refused cases[] = {
      {Kind::ParallelRLC,
       DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 60).Set(In::R, 10e3).SetCoilQuality(50, 1e3),
       "the coil (QL = 50 at 1000 Hz) has a Q of only 50 at F0 = 1000 Hz: no circuit with it "
       "reaches Q = 60, which needs a coil of higher Q"},
      {Kind::SeriesRLC,
       DesignGiven{}
           .Set(In::F0, 1e3)
           .Set(In::Q, 5)
           .Set(In::L, 10e-3)
           .Set(In::DCR, 5)
           .Set(In::RS, 50),
       "DCR + RS = 55 Ω already exceed the 12.5664 Ω the targets allow in the whole loop: no R is "
       "left for them"},
      {Kind::SeriesRL,
       DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 80).Set(In::F, 1e3).Set(In::DCR, 20),
       "DCR = 20 Ω already exceed the 17.3648 Ω resistive part of the impedance asked for: no R "
       "is left for them"},
      {Kind::ParallelLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).Set(In::RS, 50),
       "RS is outside parallel-lc's tank and leaves its Q unbounded: a Q needs DCR, ESR or QL"},
      {Kind::ParallelLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).SetCoilQuality(50, 1e3),
       "with no loss but the coil's Q, parallel-lc's Q follows from QL and F0 alone: give DCR "
       "instead of QL, or ESR"},
      {Kind::SeriesLC,
       DesignGiven{}
           .Set(In::Z, 10)
           .Set(In::PHASE, 90)
           .Set(In::F, 1e3)
           .Set(In::L, 1)
           .Set(In::DCR, 1),
       "with DCR the impedance of series-lc has a resistive part of its own, so Z and PHASE at F "
       "over-determine L and C: give F0 with L or C (and Q for a design of its losses)"},
      {Kind::ParallelRL, DesignGiven{}.Set(In::FC, 1e3).Set(In::R, 10).Set(In::DCR, 1),
       "FC of parallel-rl is where R equals the reactance, which DCR no longer gives: give Z and "
       "PHASE at F instead"},
      {Kind::SeriesRL, DesignGiven{}.Set(In::Z, 40).Set(In::F, 1e3).Set(In::R, 30).Set(In::DCR, 20),
       "Z = 40 Ω is not above R = 50 Ω: a series L can only raise the impedance (R there is R + "
       "DCR = 50 Ω)"},
      {Kind::SeriesRC, DesignGiven{}.Set(In::FC, 1e3).Set(In::R, 10).Set(In::DCR, 1),
       "DCR: a series-rc circuit has no coil"},
      {Kind::SeriesRLC,
       DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::DCR, 1).SetCoilQuality(5, 1e3),
       "DCR and QL both give the coil's resistance: give one of them"},
      {Kind::SeriesRLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 1).Set(In::ESR, -1),
       "ESR must be at least zero"},
      {Kind::SeriesLC, DesignGiven{}.Set(In::Q, 5).Set(In::RS, 1),
       "Q does not apply to series-lc (it is designed from F0 Z PHASE F L C)"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.refusal);
    const DesignOutcome outcome = DesignCircuit(c.kind, c.given);
    // Only an expectation, so that the message is still compared, and shown, when a design comes
    // back unexpectedly.
    EXPECT_FALSE(outcome.design);
    // The whole message is compared, including the rounding of its numbers and its units, so
    // rewording a refusal means changing the table too.
    EXPECT_EQ(outcome.refusal, c.refusal);
  }
}

// The coil is allowed 1/50 of the total loss of 1/20, leaving about 0.03 for R: a reactance near
// 0.03·10 kΩ = 300 Ω and L near 48 mH, which is no E12 value. L therefore has to move, and the
// coil's resistance with it.
TEST(RealPartsDesign, TheStandardSeriesRoundsOnlyTheDesignedParts) {
  const DesignGiven given =
      DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 20).Set(In::R, 10e3).SetCoilQuality(50, 1e3);
  const DesignOutcome outcome = DesignCircuit(Kind::ParallelRLC, given);
  ASSERT_TRUE(outcome.design) << outcome.refusal;
  const StandardDesign standard =
      ChooseStandardValues(Kind::ParallelRLC, given, *outcome.design, StandardSeries::E12);
  EXPECT_EQ(standard.parts.resistance, 10e3);  // given: kept
  EXPECT_NE(standard.parts.inductance, outcome.design->parts.inductance);
  // The coil's resistance follows the standard L, its Q staying QL.
  EXPECT_NEAR(kTwoPi * 1e3 * standard.parts.inductance / standard.parts.coilResistance, 50, 1e-12);
  // The figures reported must belong to the rounded parts, not to the exact design, which is why
  // Measured is given `standard.parts`.
  for (const AchievedTarget& t : standard.achieved) {
    EXPECT_EQ(t.achieved, Measured(Kind::ParallelRLC, t.target, standard.parts, given));
    // Neighbouring E12 values lie roughly 20% apart, so the 10% is a coarse limit that a
    // well-chosen set stays within; the error is signed, hence the absolute value.
    EXPECT_LT(std::abs(*t.errorPercent), 10);
  }
}

}  // namespace
}  // namespace keldrix::analysis
