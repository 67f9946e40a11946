// Designs checked by putting the parts back into the analysis: every
// combination of the table, from targets taken off a reference circuit,
// gives back that circuit and its targets.
#include "analysis/design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "analysis/standard_series.h"

namespace keldrix::analysis {
namespace {

using In = DesignInput;

// A reference circuit off its resonance (f0 ≈ 1.59 kHz), whose targets the
// designs are given.
constexpr Components kReference{50, 10e-3, 1e-6, 1, 1300};

// Reads off kReference the value that a design input would have to take for the reference to be
// its answer. With √(L/C) = 100 Ω and R = 50 Ω, for example, Q is 2 in series and 0.5 in parallel.
double TargetOf(Kind kind, In input) {
  const CircuitAnalysis a = Analyse(kind, kReference);
  switch (input) {
    case In::F0:
      return a[QuantityId::ResonantFrequency].value;
    case In::Q:
      return a[QuantityId::QualityFactor].value;
    case In::BW:
      return a[QuantityId::Bandwidth].value;
    case In::FC:
      // FC is where R equals the reactance, whether the two are in series or in parallel, so one
      // formula serves both: about 796 Hz with the 10 mH and 3183 Hz with the 1 µF.
      return HasInductor(kind) ? kReference.resistance / (kTwoPi * kReference.inductance)
                               : 1 / (kTwoPi * kReference.resistance * kReference.capacitance);
    case In::Z:
      return a[QuantityId::Impedance].value;
    case In::PHASE:
      return a[QuantityId::PhaseAngle].value;
    case In::F:
      return kReference.frequency;
    case In::R:
      return kReference.resistance;
    case In::L:
      return kReference.inductance;
    case In::C:
      // Leaves the switch for the return of the capacitance at the end, which gives the function a
      // value on every path.
      break;
    case In::DCR:
    case In::ESR:
    case In::RS:
    case In::QL:
      return 0;  // ideal parts
  }
  return kReference.capacitance;
}

// The bound is scaled by the magnitude because phases can be negative. An expected value of 0
// would leave no tolerance at all and require an exact match.
void ExpectRelative(double actual, double expected, double bound) {
  EXPECT_NEAR(actual, expected, bound * std::abs(expected));
}

// Walks the table of combinations instead of a list of its own, so a row added to WellPosedDesigns
// is tested without a change here, provided TargetOf gives a value for each of its inputs.
TEST(Design, EveryWellPosedCombinationRoundTrips) {
  // Serves twice: it catches a repeated row during the loop, and afterwards shows which kinds had
  // a row at all.
  std::set<std::pair<Kind, DesignInputSet>> seen;
  for (const WellPosedDesign& row : WellPosedDesigns()) {
    SCOPED_TRACE(std::string(KindName(row.kind)) + " from " + SetText(row.given));
    // insert reports false in `second` when the pair is already there. The same inputs may appear
    // under different kinds.
    EXPECT_TRUE(seen.insert({row.kind, row.given}).second) << "listed twice";
    DesignGiven given;
    for (const DesignInputInfo& info : AllDesignInputs()) {
      // `row.given` is a set of bits, one for each input; just the inputs whose bit is set get a
      // value, so DesignCircuit sees the row's combination and nothing more.
      if (row.given & Bit(info.input)) given.Set(info.input, TargetOf(row.kind, info.input));
    }
    const DesignOutcome outcome = DesignCircuit(row.kind, given);
    ASSERT_TRUE(outcome.design) << outcome.refusal;
    const Design& design = *outcome.design;
    EXPECT_EQ(design.found, row.found);
    // Besides matching the numbers, the parts must be ones the analysis accepts for this kind.
    EXPECT_FALSE(RefusalOf(row.kind, design.parts));
    // The targets are one answer's: the reference circuit comes back.
    if (HasResistor(row.kind)) ExpectRelative(design.parts.resistance, kReference.resistance, 1e-9);
    // A part is compared only where the kind has one, since the reference carries all three for
    // every kind.
    if (HasInductor(row.kind)) ExpectRelative(design.parts.inductance, kReference.inductance, 1e-9);
    if (HasCapacitor(row.kind)) {
      ExpectRelative(design.parts.capacitance, kReference.capacitance, 1e-9);
    }
    const std::vector<AchievedTarget> achieved = AchievedTargets(row.kind, given, design.parts);
    // F, R, L and C are inputs but not targets, so their bits are masked out before counting: F0 Q
    // R should report two targets, Z F R just one. The cast is there because std::popcount takes
    // unsigned types only.
    EXPECT_EQ(achieved.size(),
              static_cast<std::size_t>(std::popcount(static_cast<unsigned>(
                  row.given & ~(Bit(In::F) | Bit(In::R) | Bit(In::L) | Bit(In::C))))));
    for (const AchievedTarget& t : achieved) {
      SCOPED_TRACE(InfoOf(t.target).name);
      ExpectRelative(t.achieved, t.wanted, 1e-9);
    }
  }
  // Every kind can be designed.
  for (Kind kind : kAllKinds) {
    // A kind missing from the table would otherwise go untested without any failure, as the loop
    // above visits only the rows that exist.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](auto& s) { return s.first == kind; }));
  }
}

TEST(Design, ResonanceAndQualityOfASeriesRlcFromItsResistance) {
  // At resonance each reactance has to be Q·R = 250 Ω, which gives about 39.8 mH and 0.637 µF.
  const DesignGiven given = DesignGiven{}.Set(In::F0, 1000).Set(In::Q, 5).Set(In::R, 50);
  const DesignOutcome outcome = DesignCircuit(Kind::SeriesRLC, given);
  ASSERT_TRUE(outcome.design) << outcome.refusal;
  const Components& p = outcome.design->parts;
  // L = QR/ω0 and C = 1/(ω0 Q R), worked by hand.
  ExpectRelative(p.inductance, 250 / (kTwoPi * 1000), 1e-12);
  ExpectRelative(p.capacitance, 1 / (kTwoPi * 1000 * 250), 1e-12);
  // The second check is independent of the hand-worked formulas: the solved circuit must show the
  // F0 and Q that were asked for.
  const CircuitAnalysis a = Analyse(Kind::SeriesRLC, outcome.design->parts);
  ExpectRelative(a[QuantityId::ResonantFrequency].value, 1000, 1e-9);
  ExpectRelative(a[QuantityId::QualityFactor].value, 5, 1e-9);
  // No F was given, so the design takes its resonance as the operating frequency. The comparison
  // is with the resonance computed from the rounded L and C, which may differ from 1000 in its
  // last bits.
  EXPECT_EQ(outcome.design->parts.frequency, a[QuantityId::ResonantFrequency].value);
}

TEST(Design, RefusesWithOneLineThatSaysWhatIsNeeded) {
  struct Case {
    Kind kind;
    DesignGiven given;
    const char* refusal;
  };
  // The numbers put each target just beyond what the kind can do. At 1 kHz, L = 1 H has a
  // reactance of 6283 Ω, and a series capacitor can only subtract from it, so 10 kΩ at +90° is out
  // of reach. A series RLC at 500 Hz, below its F0 of 1 kHz, is capacitive and cannot have +30°.
  const Case cases[] = {
      {Kind::SeriesRLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::R, 50),
       "series-rlc from F0 R needs one more of: Q, BW, L or C"},
      {Kind::SeriesRLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 50).Set(In::L, 1),
       "F0 Q R L over-determine series-rlc: leave out L, R, Q or F0"},
      {Kind::SeriesRLC, DesignGiven{}.Set(In::FC, 1e3).Set(In::R, 50),
       "FC does not apply to series-rlc (it is designed from F0 Q BW Z PHASE F R L C)"},
      {Kind::ParallelLC, DesignGiven{}.Set(In::Q, 5).Set(In::R, 1),
       "Q R do not apply to parallel-lc (it is designed from F0 Z PHASE F L C)"},
      {Kind::SeriesRC, DesignGiven{}.Set(In::FC, 1e3).Set(In::Z, 3),
       "series-rc is designed from FC R, FC C, Z PHASE F, Z F R, Z F C, PHASE F R or PHASE F C"},
      // Values out of range, and targets no real parts reach.
      {Kind::SeriesRLC, DesignGiven{}.Set(In::F0, -1).Set(In::Q, 5).Set(In::R, 50),
       "F0 must be above zero"},
      {Kind::SeriesRLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::Q, 5).Set(In::R, 0),
       "with R = 0 series-rlc has an unbounded Q and no bandwidth: give R above zero"},
      {Kind::ParallelRLC, DesignGiven{}.Set(In::F0, 1e3).Set(In::BW, 5).Set(In::R, 0),
       "with R = 0 parallel-rlc has a Q of 0 and no resonance: give R above zero"},
      {Kind::SeriesRL, DesignGiven{}.Set(In::Z, 40).Set(In::F, 1e3).Set(In::R, 50),
       "Z = 40 Ω is not above R = 50 Ω: a series L can only raise the impedance"},
      {Kind::ParallelRC, DesignGiven{}.Set(In::Z, 60).Set(In::F, 1e3).Set(In::R, 50),
       "Z = 60 Ω is not below R = 50 Ω: a parallel C can only lower the impedance"},
      {Kind::SeriesRC, DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 30).Set(In::F, 1e3),
       "series-rc is capacitive: its phase lies below 0° and up to -90°"},
      {Kind::SeriesLC,
       DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 45).Set(In::F, 1e3).Set(In::L, 1),
       "series-lc has no resistance: its phase is +90° or -90°"},
      {Kind::SeriesRLC,
       DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 30).Set(In::F, 500).Set(In::F0, 1e3),
       "series-rlc is capacitive at F below F0: the phase must be negative"},
      {Kind::SeriesLC,
       DesignGiven{}.Set(In::Z, 1e4).Set(In::PHASE, 90).Set(In::F, 1e3).Set(In::L, 1),
       "no capacitance gives that with L = 1 H: its reactance alone is too small"},
      // ±90° with a resistance: only an infinite reactance would give it.
      {Kind::SeriesRL, DesignGiven{}.Set(In::PHASE, 90).Set(In::F, 1e3).Set(In::R, 100),
       "a phase of +90° needs R = 0: with R = 100 Ω no inductance gives it (the phase only "
       "nears +90° as the inductance grows)"},
      {Kind::SeriesRC, DesignGiven{}.Set(In::PHASE, -90).Set(In::F, 1e3).Set(In::R, 100),
       "a phase of -90° needs R = 0: with R = 100 Ω no capacitance gives it (the phase only "
       "nears -90° as the capacitance shrinks)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const DesignOutcome outcome = DesignCircuit(c.kind, c.given);
    EXPECT_FALSE(outcome.design);
    // Compared in full, so the lists of inputs and combinations that the messages spell out have
    // to stay in step with the table of designs.
    EXPECT_EQ(outcome.refusal, c.refusal);
  }
}

TEST(Design, PurelyReactiveAndPurelyResistiveTargets) {
  // A series RL at +90° has no resistance; a series RLC at 0° off its
  // resonance cannot be, and at F0 leaves L open.
  DesignOutcome rl = DesignCircuit(
      Kind::SeriesRL, DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 90).Set(In::F, 1e3));
  ASSERT_TRUE(rl.design) << rl.refusal;
  // Exactly 0 is required. The cosine of 90° computed in doubles is about 6e-17, so taking R as Z
  // times that cosine would leave a tiny resistance and a phase just short of 90°.
  EXPECT_EQ(rl.design->parts.resistance, 0);
  ExpectRelative(rl.design->parts.inductance, 100 / (kTwoPi * 1e3), 1e-12);
  // F0 fixes only the product of L and C, and at F = F0 their reactances cancel for any such pair.
  // The inputs thus settle R = 100 Ω but not the ratio of L to C.
  const DesignOutcome atF0 = DesignCircuit(
      Kind::SeriesRLC,
      DesignGiven{}.Set(In::Z, 100).Set(In::PHASE, 0).Set(In::F, 1e3).Set(In::F0, 1e3));
  EXPECT_EQ(atF0.refusal, "at F = F0 the phase is 0° whatever L and C: give L or C instead of F0");
}

TEST(StandardDesign, ChosenPartsExistInTheSeriesAndAchieveWhatTheAnalysisSays) {
  const DesignGiven given = DesignGiven{}.Set(In::F0, 1000).Set(In::Q, 5).Set(In::R, 50);
  // Copied by value because the outcome is a temporary that ends with this statement. The design
  // is dereferenced unchecked; the same inputs are asserted to have one in the series RLC test
  // above.
  const Design design = *DesignCircuit(Kind::SeriesRLC, given).design;
  const StandardDesign chosen =
      ChooseStandardValues(Kind::SeriesRLC, given, design, StandardSeries::E12);
  // 50 Ω lies between the E12 values 47 and 56, so rounding a given part would show here.
  EXPECT_EQ(chosen.parts.resistance, 50);  // given, so kept
  for (double value : {chosen.parts.inductance, chosen.parts.capacitance}) {
    // A member of the series is its own nearest value, and the exact comparison also requires the
    // same double for it.
    EXPECT_EQ(NearestValue(StandardSeries::E12, value), value) << value << " is not an E12 value";
  }
  const CircuitAnalysis a = Analyse(Kind::SeriesRLC, chosen.parts);
  // Asserted because the entries are then read by position: F0 first, Q second.
  ASSERT_EQ(chosen.achieved.size(), 2u);
  EXPECT_EQ(chosen.achieved[0].achieved, a[QuantityId::ResonantFrequency].value);
  EXPECT_EQ(chosen.achieved[1].achieved, a[QuantityId::QualityFactor].value);
  // The error is signed and relative to the target: (achieved − 1000)/1000·100, which shortens to
  // a division by 10.
  EXPECT_NEAR(*chosen.achieved[0].errorPercent,
              (a[QuantityId::ResonantFrequency].value - 1000) / 10, 1e-12);
}

}  // namespace
}  // namespace keldrix::analysis

namespace keldrix::analysis {
namespace {

TEST(StandardDesign, ThePairThatMeetsTheTargetsBeatsEachPartRoundedAlone) {
  // Z and PHASE of 16.45 Ω with 6.06 mH at 1 kHz. Each part rounded alone
  // in E12 gives 18 Ω and 5.6 mH: Z 4.7% low and the phase 4° low. 15 Ω
  // with 5.6 mH misses Z by 7.8% but the phase by only 0.3°, the nearer
  // impedance phasor.
  const Components exact{16.4519, 6.0619e-3, 0, 1, 1000};
  // Solving the exact parts first gives a Z and PHASE that are certain to be consistent, so the
  // design has one answer to return to.
  const CircuitAnalysis a = Analyse(Kind::SeriesRL, exact);
  const DesignGiven given = DesignGiven{}
                                .Set(DesignInput::Z, a[QuantityId::Impedance].value)
                                .Set(DesignInput::PHASE, a[QuantityId::PhaseAngle].value)
                                .Set(DesignInput::F, 1000);
  const Design design = *DesignCircuit(Kind::SeriesRL, given).design;
  // These two lines establish that rounding alone leads to the other pair, without which the test
  // would show nothing. Nearness goes by ratio: 16.45 is closer to 15 by difference, but 18/16.45
  // = 1.094 is a smaller step than 16.45/15 = 1.097.
  EXPECT_EQ(NearestValue(StandardSeries::E12, design.parts.resistance), 18);
  EXPECT_EQ(NearestValue(StandardSeries::E12, design.parts.inductance), 5.6e-3);
  const StandardDesign chosen =
      ChooseStandardValues(Kind::SeriesRL, given, design, StandardSeries::E12);
  // The margin is small. Adding the squares of the relative error in Z and of the phase error in
  // radians, 18 Ω gives about 0.0065 and 15 Ω about 0.0061, so a change in how the two errors are
  // weighed can reverse the choice.
  EXPECT_EQ(chosen.parts.resistance, 15);
  EXPECT_EQ(chosen.parts.inductance, 5.6e-3);
  ASSERT_EQ(chosen.achieved.size(), 2u);
  EXPECT_NEAR(*chosen.achieved[0].errorPercent, -7.8, 0.05);
  // The phase is judged by its difference in degrees, not by a percentage of the target.
  EXPECT_NEAR(chosen.achieved[1].achieved - chosen.achieved[1].wanted, 0.273, 0.001);
}

TEST(StandardDesign, ThreeNeighboursEachSideFindASetTwoWouldMiss) {
  // A series RLC for F0 = 2.62 kHz with 34.28 Ω at 2.291° at 3.406 kHz:
  // its best E12 set has a part three steps from the designed value. It
  // must beat every set of the two steps each side.
  const Kind kind = Kind::SeriesRLC;
  const DesignGiven given =
      DesignGiven{}.Set(In::F0, 2620).Set(In::Z, 34.28).Set(In::PHASE, 2.291).Set(In::F, 3406);
  // No part is given, so all three are free to move. R is about 34.25 Ω, and the 1.37 Ω of net
  // reactance at F, with F0 known, gives L near 0.157 mH and C near 23.5 µF.
  const Design design = *DesignCircuit(kind, given).design;
  // Sums squared errors on a common scale: for a small angle, an error of 0.01 radians moves the
  // impedance phasor sideways by 1% of its length, as far as a 1% error in Z moves it lengthwise.
  const auto score = [](const std::vector<AchievedTarget>& achieved) {
    double sum = 0;
    for (const AchievedTarget& t : achieved) {
      const double error =
          t.target == In::PHASE ? (t.achieved - t.wanted) * M_PI / 180 : t.achieved / t.wanted - 1;
      sum += error * error;
    }
    return sum;
  };
  const auto near = [&](double value) { return NeighbouringValues(StandardSeries::E12, value, 2); };
  // Starts at infinity so that the first set tried becomes the best so far.
  double bestOfTwo = HUGE_VAL;
  for (const double r : near(design.parts.resistance)) {
    for (const double l : near(design.parts.inductance)) {
      for (const double c : near(design.parts.capacitance)) {
        // Starts from the design so that everything but the three values under trial, such as its
        // frequency, stays the same.
        Components parts = design.parts;
        parts.resistance = r;
        parts.inductance = l;
        parts.capacitance = c;
        bestOfTwo = std::min(bestOfTwo, score(AchievedTargets(kind, given, parts)));
      }
    }
  }
  const StandardDesign chosen = ChooseStandardValues(kind, given, design, StandardSeries::E12);
  // A search limited to two steps could at best equal bestOfTwo. Requiring a score 10% lower rules
  // out a tie or a difference that is mere rounding.
  EXPECT_LT(score(chosen.achieved), bestOfTwo * 0.9);
}

}  // namespace
}  // namespace keldrix::analysis
