#include "analysis/time_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace keldrix::analysis {
namespace {

constexpr double kPi = 3.14159265358979323846;

TimeCircuit Circuit(Kind kind, double r, double l, double c, double v) {
  TimeCircuit circuit;
  circuit.kind = kind;
  circuit.parts.resistance = r;
  circuit.parts.inductance = l;
  circuit.parts.capacitance = c;
  circuit.source.voltage = v;
  return circuit;
}

TimeCircuit WithSource(TimeCircuit circuit, double rs) {
  circuit.parts.sourceResistance = rs;
  return circuit;
}

TimeCircuit Sine(TimeCircuit circuit, double frequency, double phase) {
  circuit.source.drive = Drive::Sine;
  circuit.source.frequency = frequency;
  circuit.source.phaseDegrees = phase;
  return circuit;
}

// Textbook responses worked by hand, each at a few multiples of its own
// time scale, to within 1e-12 of the quantity's scale.
struct Worked {
  std::string name;
  TimeCircuit circuit;
  TimeQuantity quantity;
  std::function<double(double)> exact;
  double timeScale;
  double valueScale;
};

std::vector<Worked> WorkedResponses() {
  std::vector<Worked> table;
  // Series RC, 1 kΩ and 1 µF from 10 V: vC = 10(1 − e^{−t/τ}), τ = 1 ms.
  table.push_back({"series RC charging", Circuit(Kind::SeriesRC, 1e3, 0, 1e-6, 10),
                   TimeQuantity::CapacitorVoltage,
                   [](double t) { return 10 * -std::expm1(-t / 1e-3); }, 1e-3, 10});
  table.push_back({"series RC current", Circuit(Kind::SeriesRC, 1e3, 0, 1e-6, 10),
                   TimeQuantity::Current, [](double t) { return 10e-3 * std::exp(-t / 1e-3); },
                   1e-3, 10e-3});
  // Series RL, 10 Ω and 100 mH from 5 V: i = 0.5(1 − e^{−100t}), vL = 5e^{−100t}.
  table.push_back({"series RL current", Circuit(Kind::SeriesRL, 10, 0.1, 0, 5),
                   TimeQuantity::Current, [](double t) { return 0.5 * -std::expm1(-100 * t); },
                   0.01, 0.5});
  table.push_back({"series RL coil voltage", Circuit(Kind::SeriesRL, 10, 0.1, 0, 5),
                   TimeQuantity::InductorVoltage, [](double t) { return 5 * std::exp(-100 * t); },
                   0.01, 5});
  // Series RLC, 10 Ω, 10 mH, 1 µF: α = 500/s, ω0 = 10⁴ rad/s, ζ = 0.05.
  {
    const double alpha = 500, wd = std::sqrt(1e8 - alpha * alpha);
    table.push_back({"series RLC underdamped", Circuit(Kind::SeriesRLC, 10, 10e-3, 1e-6, 1),
                     TimeQuantity::CapacitorVoltage,
                     [=](double t) {
                       return 1 - std::exp(-alpha * t) *
                                      (std::cos(wd * t) + alpha / wd * std::sin(wd * t));
                     },
                     1e-4, 1});
    table.push_back(
        {"series RLC underdamped current", Circuit(Kind::SeriesRLC, 10, 10e-3, 1e-6, 1),
         TimeQuantity::Current,
         [=](double t) { return std::exp(-alpha * t) * std::sin(wd * t) / (wd * 10e-3); }, 1e-4,
         0.01});
  }
  // Exactly critical: 2 Ω, 1 H, 1 F: vC = 1 − (1 + t)e^{−t}, i = t·e^{−t}.
  table.push_back({"series RLC critical", Circuit(Kind::SeriesRLC, 2, 1, 1, 1),
                   TimeQuantity::CapacitorVoltage,
                   [](double t) { return 1 - (1 + t) * std::exp(-t); }, 1, 1});
  table.push_back({"series RLC critical current", Circuit(Kind::SeriesRLC, 2, 1, 1, 1),
                   TimeQuantity::Current, [](double t) { return t * std::exp(-t); }, 1, 0.4});
  // Overdamped: 5 Ω, 1 H, 1 F: poles s1,2 = (−5 ± √21)/2.
  {
    const double s2 = (-5 - std::sqrt(21.0)) / 2, s1 = 1 / s2;
    table.push_back(
        {"series RLC overdamped", Circuit(Kind::SeriesRLC, 5, 1, 1, 1),
         TimeQuantity::CapacitorVoltage,
         [=](double t) { return 1 - (s2 * std::exp(s1 * t) - s1 * std::exp(s2 * t)) / (s2 - s1); },
         1, 1});
  }
  // Lossless series LC, 1 mH and 1 µF: vC = 1 − cos ω0t, i = √(C/L)·sin ω0t.
  {
    const double w0 = 1 / std::sqrt(1e-9);
    table.push_back({"series LC lossless", Circuit(Kind::SeriesLC, 0, 1e-3, 1e-6, 1),
                     TimeQuantity::CapacitorVoltage, [=](double t) { return 1 - std::cos(w0 * t); },
                     1e-4, 1});
    table.push_back({"series LC current", Circuit(Kind::SeriesLC, 0, 1e-3, 1e-6, 1),
                     TimeQuantity::Current,
                     [=](double t) { return std::sqrt(1e-3) * std::sin(w0 * t); }, 1e-4, 0.03});
  }
  // Parallel RL behind RS: its Thevenin source is V/2 through 5 Ω, so
  // iL = 0.1(1 − e^{−5t}) and the source current (1 − 0.5e^{−5t})/10.
  table.push_back({"parallel RL behind RS", WithSource(Circuit(Kind::ParallelRL, 10, 1, 0, 1), 10),
                   TimeQuantity::InductorCurrent,
                   [](double t) { return 0.1 * -std::expm1(-5 * t); }, 0.2, 0.1});
  table.push_back({"parallel RL source current",
                   WithSource(Circuit(Kind::ParallelRL, 10, 1, 0, 1), 10), TimeQuantity::Current,
                   [](double t) { return (1 - 0.5 * std::exp(-5 * t)) / 10; }, 0.2, 0.1});
  // Parallel LC behind RS = ½√(L/C): critically damped, iL = 2(1 − (1 + t)e^{−t}).
  table.push_back({"parallel LC critical", WithSource(Circuit(Kind::ParallelLC, 0, 1, 1, 1), 0.5),
                   TimeQuantity::InductorCurrent,
                   [](double t) { return 2 * (1 - (1 + t) * std::exp(-t)); }, 1, 2});
  // Parallel RC on an ideal source, its capacitor with 2 Ω of ESR: iC = 0.5e^{−t/2µs}.
  {
    TimeCircuit circuit = Circuit(Kind::ParallelRC, 100, 0, 1e-6, 1);
    circuit.parts.capacitorResistance = 2;
    table.push_back({"parallel RC with ESR", circuit, TimeQuantity::CapacitorCurrent,
                     [](double t) { return 0.5 * std::exp(-t / 2e-6); }, 2e-6, 0.5});
    table.push_back({"parallel RC source current", circuit, TimeQuantity::Current,
                     [](double t) { return 0.01 + 0.5 * std::exp(-t / 2e-6); }, 2e-6, 0.5});
  }
  // Parallel RLC with a coil resistance on an ideal source: iL = 1(1 − e^{−t/1ms}).
  {
    TimeCircuit circuit = Circuit(Kind::ParallelRLC, 50, 1e-3, 1e-6, 1);
    circuit.parts.coilResistance = 1;
    circuit.parts.capacitorResistance = 1;
    table.push_back({"parallel RLC coil", circuit, TimeQuantity::InductorCurrent,
                     [](double t) { return -std::expm1(-t / 1e-3); }, 1e-3, 1});
  }
  // Switched sines. Series RL at phase 0: i = (Vm/|Z|)(sin(ωt − θ) + sin θ·e^{−t/τ}).
  {
    const double w = 2 * kPi * 50, r = 10, l = 0.1, vm = std::sqrt(2.0) * 230;
    const double z = std::hypot(r, w * l), theta = std::atan2(w * l, r);
    table.push_back({"series RL sine", Sine(Circuit(Kind::SeriesRL, r, l, 0, 230), 50, 0),
                     TimeQuantity::Current,
                     [=](double t) {
                       return vm / z *
                              (std::sin(w * t - theta) + std::sin(theta) * std::exp(-t * r / l));
                     },
                     5e-3, vm / z});
  }
  // A lossless series LC driven at its own resonance: i = Vm·t·sin(ω0t)/(2L), growing.
  {
    const double l = 1e-3, c = 1e-6, w0 = 1 / std::sqrt(l * c);
    table.push_back({"series LC at resonance",
                     Sine(Circuit(Kind::SeriesLC, 0, l, c, 1), w0 / (2 * kPi), 0),
                     TimeQuantity::Current,
                     [=](double t) { return std::sqrt(2.0) * t * std::sin(w0 * t) / (2 * l); },
                     1e-3, std::sqrt(2.0) * 1e-3 / (2 * l)});
  }
  // The beat of a lossless series LC driven just off its resonance:
  // i = (Vm·ω/L)·(cos ω0t − cos ωt)/(ω² − ω0²), the difference of cosines
  // written as a product so that the worked value keeps its digits too.
  for (double ratio : {1.01, 1.000001}) {
    const double l = 1e-3, c = 1e-6, w0 = 1 / std::sqrt(l * c), w = ratio * w0;
    const double vm = std::sqrt(2.0);
    table.push_back(
        {"series LC beat " + std::to_string(ratio),
         Sine(Circuit(Kind::SeriesLC, 0, l, c, 1), w / (2 * kPi), 0), TimeQuantity::Current,
         [=](double t) {
           double difference = 2 * std::sin((w + w0) * t / 2) * std::sin((w - w0) * t / 2);
           return vm * w / l * difference / ((w - w0) * (w + w0));
         },
         1e-3, vm * 1e-3 / (2 * l)});
  }
  // Parallel LC on an ideal source switched on at the peak (90°): the coil
  // takes iL = (Vm/ωL)·sin ωt, the capacitor −Vm·ωC·sin ωt with no impulse
  // (its voltage is set to the source's peak beforehand).
  {
    const double l = 1e-3, c = 1e-6, w = 2 * kPi * 1000, vm = std::sqrt(2.0) * 10;
    TimeCircuit circuit = Sine(Circuit(Kind::ParallelLC, 0, l, c, 10), 1000, 90);
    circuit.initial.capacitorVoltage = vm;
    table.push_back({"parallel LC sine coil", circuit, TimeQuantity::InductorCurrent,
                     [=](double t) { return vm / (w * l) * std::sin(w * t); }, 1e-3, vm / (w * l)});
    table.push_back({"parallel LC sine capacitor", circuit, TimeQuantity::CapacitorCurrent,
                     [=](double t) { return -vm * w * c * std::sin(w * t); }, 1e-3, vm * w * c});
  }
  return table;
}

TEST(TimeResponse, MatchesTheWorkedResponses) {
  for (const Worked& worked : WorkedResponses()) {
    SCOPED_TRACE(worked.name);
    ASSERT_FALSE(TimeRefusalOf(worked.circuit).has_value()) << *TimeRefusalOf(worked.circuit);
    TimeResponse response(worked.circuit);
    for (double k : {0.0, 0.01, 0.3, 1.0, 2.5, 7.0, 40.0}) {
      double t = k * worked.timeScale;
      EXPECT_NEAR(response.Value(worked.quantity, t), worked.exact(t), 1e-12 * worked.valueScale)
          << "t = " << t;
    }
  }
}

// Slopes agree with the values' own difference quotients.
TEST(TimeResponse, SlopeIsTheDerivativeOfTheValue) {
  for (const Worked& worked : WorkedResponses()) {
    SCOPED_TRACE(worked.name);
    TimeResponse response(worked.circuit);
    for (double k : {0.2, 1.3, 3.7}) {
      double t = k * worked.timeScale, h = 1e-6 * worked.timeScale;
      double quotient =
          (response.Value(worked.quantity, t + h) - response.Value(worked.quantity, t - h)) /
          (2 * h);
      EXPECT_NEAR(response.Slope(worked.quantity, t), quotient,
                  1e-6 * worked.valueScale / worked.timeScale + 1e-6 * std::abs(quotient));
    }
  }
}

// Near critical damping the curve moves smoothly with R: no cancellation
// on either side of ζ = 1, and far-apart time constants stay finite.
TEST(TimeResponse, NothingCancelsNearCriticalDampingOrForFarApartPoles) {
  TimeResponse critical(Circuit(Kind::SeriesRLC, 2, 1, 1, 1));
  for (double offset : {-1e-12, 1e-12, -1e-7, 1e-7}) {
    TimeResponse near(Circuit(Kind::SeriesRLC, 2 * (1 + offset), 1, 1, 1));
    for (double t : {1e-3, 0.5, 2.0, 9.0}) {
      // dvC/dR is of order 1 here, so the curves differ by about the offset.
      EXPECT_NEAR(near.Value(TimeQuantity::CapacitorVoltage, t),
                  critical.Value(TimeQuantity::CapacitorVoltage, t), 4 * std::abs(offset) + 1e-15);
      EXPECT_NEAR(near.Value(TimeQuantity::Current, t), critical.Value(TimeQuantity::Current, t),
                  4 * std::abs(offset) + 1e-15);
    }
  }
  // Poles at about −10⁹/s and −10⁻³/s.
  TimeResponse apart(Circuit(Kind::SeriesRLC, 1e3, 1e-6, 1, 1));
  for (double t : {1e-10, 1.0, 1e3, 1e4}) {
    double slow = 1 / 1e3;  // 1/(RC), the slow pole to first order
    EXPECT_NEAR(apart.Value(TimeQuantity::CapacitorVoltage, t), -std::expm1(-slow * t), 1e-9);
  }
}

TEST(TimeResponse, StepFiguresFollowTheirDefinitions) {
  // Series RLC, ζ = 0.05: its capacitor voltage is purely second order.
  TimeResponse rlc(Circuit(Kind::SeriesRLC, 10, 10e-3, 1e-6, 1));
  TimeFigures f = rlc.Figures();
  EXPECT_EQ(f.order, ResponseOrder::Second);
  EXPECT_NEAR(*f.naturalFrequency, 1e4, 1e-8);
  EXPECT_NEAR(*f.dampingRatio, 0.05, 1e-15);
  EXPECT_EQ(*f.regime, DampingRegime::Underdamped);
  const double zeta = 0.05, wd = 1e4 * std::sqrt(1 - zeta * zeta);
  EXPECT_NEAR(*f.overshootPercent, 100 * std::exp(-kPi * zeta / std::sqrt(1 - zeta * zeta)), 1e-10);
  EXPECT_NEAR(*f.peakTime, kPi / wd, 1e-12 * kPi / wd);
  EXPECT_DOUBLE_EQ(*f.finalValue, 1);
  // Rise: the curve is at 10% and 90% at the crossings the rise time spans.
  auto vc = [&](double t) { return rlc.Value(TimeQuantity::CapacitorVoltage, t); };
  EXPECT_NEAR(vc(*f.riseStart), 0.1, 1e-12);
  EXPECT_NEAR(vc(*f.riseEnd), 0.9, 1e-12);
  EXPECT_EQ(*f.riseEnd - *f.riseStart, *f.riseTime);
  EXPECT_LT(vc(*f.riseEnd * (1 - 1e-9)), 0.9);  // the first time it gets there
  // The peak is on the curve, the overshoot above the final value.
  EXPECT_NEAR(*f.peakValue, vc(*f.peakTime), 1e-14);
  EXPECT_NEAR(*f.peakValue, 1 + *f.overshootPercent / 100, 1e-14);
  // Settling: on the band's edge then, and inside it for the next periods.
  EXPECT_NEAR(std::abs(vc(*f.settlingTime) - 1), 0.02, 1e-12);
  for (double k = 0.01; k < 40; k += 0.37)
    EXPECT_LT(std::abs(vc(*f.settlingTime + k * 2 * kPi / wd) - 1), 0.02);
  EXPECT_GT(std::abs(vc(*f.settlingTime - kPi / wd) - 1), 0.02);
  EXPECT_NEAR(*f.peakInrushCurrent, rlc.Value(TimeQuantity::Current, *f.peakInrushTime), 1e-15);
  EXPECT_NEAR(*f.finalStoredEnergy, 0.5e-6, 1e-20);

  // First order: τ ln 9 and τ ln 50 exactly.
  TimeFigures rc = TimeResponse(Circuit(Kind::SeriesRC, 1e3, 0, 1e-6, 10)).Figures();
  EXPECT_EQ(rc.order, ResponseOrder::First);
  EXPECT_NEAR(*rc.timeConstant, 1e-3, 1e-18);
  EXPECT_NEAR(*rc.riseTime, 1e-3 * std::log(9.0), 1e-15);
  EXPECT_NEAR(*rc.settlingTime, 1e-3 * std::log(50.0), 1e-15);
  EXPECT_EQ(*rc.overshootPercent, 0);
  EXPECT_FALSE(rc.peakTime.has_value());
  EXPECT_NEAR(*rc.peakInrushCurrent, 10e-3, 1e-17);
  EXPECT_EQ(*rc.peakInrushTime, 0);

  // Exactly critical: the roots of (1 + t)e^{−t} = 0.9, 0.1 and 0.02.
  TimeFigures crit = TimeResponse(Circuit(Kind::SeriesRLC, 2, 1, 1, 1)).Figures(0.02);
  EXPECT_EQ(*crit.regime, DampingRegime::CriticallyDamped);
  EXPECT_NEAR(*crit.riseTime, 3.8897201698674286 - 0.5318116083896118, 1e-12);
  EXPECT_NEAR(*crit.riseStart, 0.5318116083896118, 1e-12);
  EXPECT_NEAR(*crit.riseEnd, 3.8897201698674286, 1e-12);
  EXPECT_FALSE(crit.peakValue.has_value());
  EXPECT_NEAR(*crit.settlingTime, 5.83392170191739, 1e-12);
  EXPECT_EQ(*crit.overshootPercent, 0);
  EXPECT_NEAR(*crit.peakInrushCurrent, std::exp(-1.0), 1e-15);
  EXPECT_NEAR(*crit.peakInrushTime, 1, 1e-12);

  // Lossless: 100% overshoot at half a period, and it never settles.
  TimeFigures lc = TimeResponse(Circuit(Kind::SeriesLC, 0, 1e-3, 1e-6, 1)).Figures();
  EXPECT_NEAR(*lc.overshootPercent, 100, 1e-9);
  EXPECT_NEAR(*lc.peakTime, kPi * std::sqrt(1e-9), 1e-18);
  EXPECT_FALSE(lc.settlingTime.has_value());
  EXPECT_NEAR(*lc.dampingRatio, 0, 0);

  // A wider band settles sooner.
  EXPECT_LT(*TimeResponse(Circuit(Kind::SeriesRLC, 10, 10e-3, 1e-6, 1)).Figures(0.05).settlingTime,
            *f.settlingTime);
}

TEST(TimeResponse, TheCasesWithNoFiniteAnswerSaySoAndNameTheCure) {
  struct Case {
    TimeCircuit circuit;
    std::string says;
  };
  TimeCircuit sineAt90 = Sine(Circuit(Kind::ParallelRC, 10, 0, 1e-6, 1), 50, 90);
  TimeCircuit seriesBare = Circuit(Kind::SeriesRC, 0, 0, 1e-6, 1);
  const Case refused[] = {
      {Circuit(Kind::ParallelRC, 10, 0, 1e-6, 1), "impulse"},
      {Circuit(Kind::ParallelRLC, 10, 1e-3, 1e-6, 1), "impulse"},
      {seriesBare, "RS="},
      {sineAt90, "impulse"},
      {Circuit(Kind::SeriesRL, 0, 1e-3, 0, 1), "DCR="},
      {Circuit(Kind::ParallelRL, 10, 1e-3, 0, 1), "without bound"},
      {Circuit(Kind::ParallelRLC, 0, 1e-3, 1e-6, 1), "shorts"},
  };
  for (const Case& c : refused) {
    std::optional<std::string> why = TimeRefusalOf(c.circuit);
    ASSERT_TRUE(why.has_value()) << KindName(c.circuit.kind);
    EXPECT_NE(why->find(c.says), std::string::npos) << *why;
    EXPECT_EQ(why->find('\n'), std::string::npos);
  }
  // What makes them finite: a source resistance, an ESR, a sine at its zero,
  // a capacitor charged to the step beforehand.
  TimeCircuit charged = seriesBare;
  charged.initial.capacitorVoltage = 1;
  TimeCircuit withEsr = Circuit(Kind::ParallelRC, 10, 0, 1e-6, 1);
  withEsr.parts.capacitorResistance = 0.1;
  const TimeCircuit finite[] = {
      WithSource(Circuit(Kind::ParallelRC, 10, 0, 1e-6, 1), 1), withEsr,
      Sine(Circuit(Kind::ParallelRC, 10, 0, 1e-6, 1), 50, 180), charged,
      Sine(Circuit(Kind::ParallelRL, 10, 1e-3, 0, 1), 50, 0),
  };
  // The ideal coil on an ideal source keeps its offset for ever: no time constant.
  EXPECT_FALSE(TimeResponse(finite[4]).Figures().timeConstant.has_value());
  for (const TimeCircuit& c : finite) {
    EXPECT_FALSE(TimeRefusalOf(c).has_value()) << *TimeRefusalOf(c);
    TimeResponse response(c);
    for (TimeQuantity q : response.Quantities())
      EXPECT_TRUE(std::isfinite(response.Value(q, 1e-4)));
  }
}

// Parts at the ends of the doubles: the figures end, and name nothing they
// cannot compute. (The sine's inrush scan once started at a time scale that
// had underflowed to zero and never grew.)
TEST(TimeResponse, FiguresOfPartsAtTheEndsOfTheDoublesEndAndInventNothing) {
  TimeCircuit extreme =
      Sine(Circuit(Kind::SeriesRLC, 1.2269255492063967e+223, 2.2e-6, 2.2250738585072014e-308, 1e6),
           1e-7, 1e300);
  ASSERT_FALSE(TimeRefusalOf(extreme).has_value());
  const TimeFigures figures = TimeResponse(extreme).Figures();
  // A peak is a magnitude: there is none where no sample is a number.
  if (figures.peakInrushCurrent) {
    EXPECT_GE(*figures.peakInrushCurrent, 0);
  }
  // A ratio to an infinite ωn is no damping ratio.
  if (figures.naturalFrequency && !std::isfinite(*figures.naturalFrequency)) {
    EXPECT_FALSE(figures.dampingRatio.has_value());
  }
}

// The quantities each circuit reports, and Kirchhoff's laws between them.
TEST(TimeResponse, QuantitiesObeyKirchhoff) {
  TimeCircuit series = WithSource(Circuit(Kind::SeriesRLC, 10, 10e-3, 1e-6, 1), 5);
  series.parts.coilResistance = 2;
  series.parts.capacitorResistance = 0.5;
  series = Sine(series, 700, 30);
  TimeResponse s(series);
  TimeCircuit parallel = WithSource(Circuit(Kind::ParallelRLC, 100, 10e-3, 1e-6, 1), 5);
  parallel.parts.coilResistance = 2;
  parallel.parts.capacitorResistance = 0.5;
  TimeResponse p(parallel);
  using Q = TimeQuantity;
  EXPECT_EQ(s.Quantities(), (std::vector<Q>{Q::Current, Q::ResistorVoltage, Q::InductorVoltage,
                                            Q::CapacitorVoltage, Q::SourceVoltage}));
  EXPECT_EQ(p.Quantities(),
            (std::vector<Q>{Q::Current, Q::ResistorCurrent, Q::InductorCurrent, Q::CapacitorCurrent,
                            Q::CapacitorVoltage, Q::SourceVoltage}));
  for (double t : {0.0, 1e-5, 3e-4, 2e-3}) {
    double source = std::sqrt(2.0) * std::sin(2 * kPi * 700 * t + kPi / 6);
    EXPECT_NEAR(s.Value(Q::ResistorVoltage, t) + s.Value(Q::InductorVoltage, t) +
                    s.Value(Q::CapacitorVoltage, t),
                s.Value(Q::SourceVoltage, t), 1e-13);
    EXPECT_NEAR(source - 5 * s.Value(Q::Current, t), s.Value(Q::SourceVoltage, t), 1e-13);
    EXPECT_NEAR(p.Value(Q::ResistorCurrent, t) + p.Value(Q::InductorCurrent, t) +
                    p.Value(Q::CapacitorCurrent, t),
                p.Value(Q::Current, t), 1e-14);
    EXPECT_NEAR(p.Value(Q::SourceVoltage, t), 1 - 5 * p.Value(Q::Current, t), 1e-13);
  }
}

}  // namespace
}  // namespace keldrix::analysis
