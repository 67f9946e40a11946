// The step sequences of the four series kinds. Each kind has its own order
// of steps and its own constants; the trailing numbers mark a step's place
// in its kind's order. Products and quotients go left to right as written,
// and every operand computed earlier is read back from its stored
// single-precision value.
#include <cmath>

#include "circuits/compute_steps.h"

namespace keldrix::circuit_steps {

// Solves circuits in which one current flows through all the components: reactances give the
// impedance, V over impedance gives the current, and the current gives the voltage drops and
// powers. Each step stores one quantity in the shared results, and later steps read it from there,
// so steps may be reordered only while operands stay ahead of their users. A faulted step does not
// stop the sequence; later steps carry on with the value its quantity started with.
void ComputeSeriesRL(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, L = in.inductance, V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::inductiveReactance, [&] { return F * kTwoPiSeriesRLLC * L; });  // 1
  // Resistance and reactance combine at right angles: R = 30 and XL = 40 give Z = 50. At 100 V the
  // current is then 2 A, with drops of 60 V and 80 V.
  Store(steps, r, &Results::impedance,
        [&] { return CheckedSquareRoot(Square(R) + Square(D(r.inductiveReactance))); });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });
  Store(steps, r, &Results::resistorVoltageDrop, [&] { return D(r.totalCurrent) * R; });
  Store(steps, r, &Results::inductorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.inductiveReactance); });  // 5
  Store(steps, r, &Results::truePower, [&] { return Square(D(r.totalCurrent)) * R; });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  // In the same example 120 W over 200 VA gives 60 percent. With V = 0 both powers are 0, so the
  // division faults and the factor keeps its starting value.
  Store(steps, r, &Results::powerFactor,
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.inductiveReactance), R)); });
  Store(steps, r, &Results::phaseAngle,
        [&] { return D(r.angleRadians) * kDegreesPerRadian; });  // 10
}

void ComputeSeriesRC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, C = in.capacitance, V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });  // 1
  Store(steps, r, &Results::impedance,
        [&] { return CheckedSquareRoot(Square(R) + Square(D(r.capacitiveReactance))); });
  // Depends only on XC and R, so it can stand ahead of the current and still gives an angle when V
  // = 0. Both operands are used as magnitudes, so a capacitive circuit does not show up as a
  // negative angle.
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.capacitiveReactance), R)); });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });
  Store(steps, r, &Results::capacitorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.capacitiveReactance); });  // 5
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  Store(steps, r, &Results::truePower, [&] { return Square(D(r.totalCurrent)) * R; });
  Store(steps, r, &Results::resistorVoltageDrop, [&] { return D(r.totalCurrent) * R; });
  Store(steps, r, &Results::powerFactor,
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  Store(steps, r, &Results::phaseAngle,
        [&] { return D(r.angleRadians) * kDegreesPerRadian; });  // 10
}

void ComputeSeriesLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double L = in.inductance, C = in.capacitance, V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::inductiveReactance, [&] { return F * kTwoPiSeriesRLLC * L; });  // 1
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });
  // The reactances cancel: XL = 40 and XC = 15 leave 25 ohms. When the stored values are equal Z
  // is 0, so the current step faults; from cleared results the drops and apparent power come out
  // as 0 and the power factor faults as well.
  Store(steps, r, &Results::impedance,
        [&] { return std::fabs(D(r.inductiveReactance) - D(r.capacitiveReactance)); });
  // Uses this kind's own shorter constant, so L = 0.1 and C = 0.00001 give 159.2 Hz where
  // kInverseTwoPi would give about 159.15.
  Store(steps, r, &Results::resonantFrequency,
        [&] { return CheckedDivide(kInverseTwoPiSeriesLC, CheckedSquareRoot(L * C)); });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });  // 5
  // Each drop can exceed the source. With the reactances above and 100 V the current is 4 A,
  // giving 160 V here and 60 V on the capacitor, whose difference is the 100 V applied.
  Store(steps, r, &Results::inductorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.inductiveReactance); });
  Store(steps, r, &Results::capacitorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.capacitiveReactance); });
  Store(steps, r, &Results::truePower, [] { return 0.0; });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  Store(steps, r, &Results::powerFactor,
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });  // 10
  Store(steps, r, &Results::phaseAngle, [&] {
    // An inductive circuit leads by a quarter turn, a capacitive one lags;
    // at resonance the angle is 0.
    double angle =
        r.inductiveReactance > r.capacitiveReactance ? kQuarterTurnDegrees : -kQuarterTurnDegrees;
    // Must follow the choice above, which gives -90 for equal values. It compares the stored
    // singles, the same ones whose difference makes the impedance 0.
    if (r.inductiveReactance == r.capacitiveReactance) angle = 0.0;
    return angle;
  });
}

void ComputeSeriesRLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, L = in.inductance, C = in.capacitance;
  const double V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::inductiveReactance, [&] { return kTwoPiSeriesRLC * F * L; });  // 1
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });
  // The impedance and the angle both read this, so it has to come before them. XL = 60 and XC = 20
  // give 40, and with R = 30 that makes Z = 50.
  Store(steps, r, &Results::reactanceDifference,
        [&] { return std::fabs(D(r.inductiveReactance) - D(r.capacitiveReactance)); });
  Store(steps, r, &Results::impedance,
        [&] { return CheckedSquareRoot(Square(R) + Square(D(r.reactanceDifference))); });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });  // 5
  Store(steps, r, &Results::capacitorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.capacitiveReactance); });
  Store(steps, r, &Results::truePower, [&] { return Square(D(r.totalCurrent)) * R; });
  Store(steps, r, &Results::resistorVoltageDrop, [&] { return D(r.totalCurrent) * R; });
  // Built on the magnitude of the difference, so the angle does not tell an inductive circuit from
  // a capacitive one. R = 0 is a zero divisor and leaves the angle at its starting value.
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.reactanceDifference), R)); });
  Store(steps, r, &Results::phaseAngle,
        [&] { return D(r.angleRadians) * kDegreesPerRadian; });  // 10
  Store(steps, r, &Results::inductorVoltageDrop,
        [&] { return D(r.totalCurrent) * D(r.inductiveReactance); });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  Store(steps, r, &Results::powerFactor,
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  // Depends on L and C alone, so a fault in any earlier step does not affect it.
  Store(steps, r, &Results::resonantFrequency,
        [&] { return CheckedDivide(kInverseTwoPi, CheckedSquareRoot(L * C)); });  // 14
}

}  // namespace keldrix::circuit_steps
