// The −3 dB corners and the peak of a transfer ratio: textbook cases by
// their closed forms, and circuits with real parts by the definition, on
// the ratio as the sweep reports it from the analysis's phasors (the gain
// crosses the reference level less 3.0103 dB between f(1 ∓ 5e-10)).
#include "analysis/transfer_corners.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/frequency_sweep.h"

namespace keldrix::analysis {
namespace {

using Id = QuantityId;

double GainAt(Kind kind, Components parts, Id of, double f) {
  parts.frequency = f;
  parts.voltage = 1;
  return TransferOf(Analyse(kind, parts), of).decibels;
}

TEST(TransferCorners, TextbookCircuitsByTheirClosedForms) {
  const double f0 = 1 / (kTwoPi * std::sqrt(10e-3 * 1e-6));
  const Components rlc{100, 10e-3, 1e-6};
  const CircuitAnalysis ideal = Analyse(Kind::SeriesRLC, {100, 10e-3, 1e-6, 1, 1000});
  struct Case {
    const char* what;
    Kind kind;
    Components parts;
    Id of;
    std::vector<double> corners;
    CornerReference reference;
    std::optional<double> peak;
  };
  const Case cases[] = {
      {"low-pass VC, Q = 1",
       Kind::SeriesRLC,
       rlc,
       Id::CapacitorVoltage,
       {f0 * std::sqrt((1 + std::sqrt(5.0)) / 2)},
       CornerReference::Passband,
       f0 / std::sqrt(2.0)},
      {"high-pass VL, Q = 1",
       Kind::SeriesRLC,
       rlc,
       Id::InductorVoltage,
       {f0 / std::sqrt((1 + std::sqrt(5.0)) / 2)},
       CornerReference::Passband,
       f0 * std::sqrt(2.0)},
      {"band-pass VR",
       Kind::SeriesRLC,
       rlc,
       Id::ResistorVoltage,
       {ideal[Id::LowerHalfPower].value, ideal[Id::UpperHalfPower].value},
       CornerReference::Peak,
       f0},
      {"RC low-pass",
       Kind::SeriesRC,
       {1e3, 0, 1e-6},
       Id::CapacitorVoltage,
       {1 / (kTwoPi * 1e3 * 1e-6)},
       CornerReference::Passband,
       std::nullopt},
      {"RL high-pass",
       Kind::SeriesRL,
       {1e3, 1e-3, 0},
       Id::InductorVoltage,
       {1e3 / (kTwoPi * 1e-3)},
       CornerReference::Passband,
       std::nullopt},
      {"parallel RL, the coil's share",
       Kind::ParallelRL,
       {1e3, 1e-3, 0},
       Id::InductorCurrent,
       {1e3 / (kTwoPi * 1e-3)},
       CornerReference::Passband,
       std::nullopt},
      // Lossless: an unbounded peak at f0, and 1/|1 − x²| = 1/√2 above it.
      {"lossless LC",
       Kind::SeriesLC,
       {0, 10e-3, 1e-6},
       Id::CapacitorVoltage,
       {f0 * std::sqrt(1 + std::sqrt(2.0))},
       CornerReference::Passband,
       f0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TransferCorners found = FindTransferCorners(c.kind, c.parts, c.of);
    ASSERT_EQ(found.corners.size(), c.corners.size());
    for (std::size_t k = 0; k < c.corners.size(); ++k) {
      EXPECT_NEAR(found.corners[k], c.corners[k], 1e-12 * c.corners[k]);
    }
    EXPECT_EQ(found.reference, c.reference);
    ASSERT_EQ(found.peak.has_value(), c.peak.has_value());
    if (c.peak) {
      EXPECT_NEAR(*found.peak, *c.peak, 1e-9 * *c.peak);
    }
  }
  // A flat ratio (a coil with nothing to share the source with) has none.
  EXPECT_TRUE(
      FindTransferCorners(Kind::SeriesRL, {0, 1e-3, 0}, Id::InductorVoltage).corners.empty());
}

TEST(TransferCorners, RealPartsCornersCrossTheirLevelOnTheReportedRatio) {
  const Components real{50, 10e-3, 1e-6, 0, 0, 4, 0.5, 30};
  for (Kind kind : kAllKinds) {
    for (Id of : {Id::ResistorVoltage, Id::InductorVoltage, Id::CapacitorVoltage,
                  Id::ResistorCurrent, Id::InductorCurrent, Id::CapacitorCurrent}) {
      if (!HasTransfer(kind, of)) continue;
      SCOPED_TRACE(std::string(KindName(kind)) + " " + std::string(InfoOf(of).symbol));
      const TransferCorners found = FindTransferCorners(kind, real, of);
      ASSERT_TRUE(found.referenceDecibels);
      EXPECT_FALSE(found.corners.empty());
      const double level = *found.referenceDecibels - 10 * std::log10(2.0);
      for (double f : found.corners) {
        const double below = GainAt(kind, real, of, f * (1 - 5e-10)) - level;
        const double above = GainAt(kind, real, of, f * (1 + 5e-10)) - level;
        EXPECT_LT(below * above, 0) << "at " << f << " Hz: " << below << ", " << above;
      }
      if (found.peakDecibels) {
        // The peak: higher than either side, and the level it is said to have.
        const double at = GainAt(kind, real, of, *found.peak);
        EXPECT_NEAR(at, *found.peakDecibels, 1e-9);
        EXPECT_GE(at, GainAt(kind, real, of, *found.peak * (1 - 1e-6)));
        EXPECT_GE(at, GainAt(kind, real, of, *found.peak * (1 + 1e-6)));
        if (found.reference == CornerReference::Peak) {
          EXPECT_EQ(*found.referenceDecibels, *found.peakDecibels);
        }
      }
    }
  }
}

}  // namespace
}  // namespace keldrix::analysis
