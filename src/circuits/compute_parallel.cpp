// The step sequences of the four parallel kinds. As for the series kinds,
// the trailing numbers mark a step's place in its kind's order, products
// and quotients go left to right, and earlier quantities are read back
// from their stored single-precision values.
#include <cmath>

#include "circuits/compute_steps.h"

namespace keldrix::circuit_steps {

// Solves circuits whose branches share one voltage: each branch current is V over that branch's
// resistance or reactance, and impedance comes from summed reciprocals. Each step writes one
// quantity into the shared results, and later steps read it there, so a step must stay below those
// that produce its operands. When a step faults, its quantity keeps the starting value, and a
// later step that divides by that zero faults in turn.
void ComputeParallelRL(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, L = in.inductance, V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::inductiveReactance, [&] { return F * kTwoPiParallel * L; });  // 1
  Store(steps, r, &Results::resistorCurrent, [&] { return CheckedDivide(V, R); });
  Store(steps, r, &Results::inductorCurrent,
        [&] { return CheckedDivide(V, D(r.inductiveReactance)); });
  Store(steps, r, &Results::truePower, [&] { return CheckedDivide(Square(V), R); });
  // Reciprocals add at right angles here. With R = 30 and XL = 40, the root of 1/900 + 1/1600 is
  // 1/24, so Z = 24, and 120 V then draws 5 A.
  Store(steps, r, &Results::impedance, [&] {  // 5
    return CheckedDivide(1.0,
                         CheckedSquareRoot(Square(CheckedDivide(1.0, R)) +
                                           Square(CheckedDivide(1.0, D(r.inductiveReactance)))));
  });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  // With V = 0 the resistor current is 0, so this division faults and the angle keeps its starting
  // value. The next step still succeeds, converting that value to degrees, so only the arctangent
  // is listed as a fault.
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.inductorCurrent), D(r.resistorCurrent))); });
  Store(steps, r, &Results::phaseAngle, [&] { return D(r.angleRadians) * kDegreesPerRadian; });
  Store(steps, r, &Results::powerFactor,  // 10
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  // Overwrites whatever a nonzero start brought in for these two quantities. It bypasses Store
  // because nothing is calculated, so no fault needs noting.
  steps.Run([&] {
    r.capacitorCurrent = 0;
    r.resonantFrequency = 0;
  });
}

void ComputeParallelRC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, C = in.capacitance, V = in.voltage, F = in.frequency;
  // F = 50 and C = 0.0001 give 0.15915494 / 0.005, about 31.83 ohms. If F or C is 0 this step
  // faults; from cleared results the capacitor current, impedance, total current and power factor
  // then fault too, since each divides by a zero left behind.
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });  // 1
  Store(steps, r, &Results::resistorCurrent, [&] { return CheckedDivide(V, R); });
  Store(steps, r, &Results::capacitorCurrent,
        [&] { return CheckedDivide(V, D(r.capacitiveReactance)); });
  Store(steps, r, &Results::truePower, [&] { return CheckedDivide(Square(V), R); });
  Store(steps, r, &Results::impedance, [&] {  // 5
    return CheckedDivide(1.0,
                         CheckedSquareRoot(Square(CheckedDivide(1.0, R)) +
                                           Square(CheckedDivide(1.0, D(r.capacitiveReactance)))));
  });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.capacitorCurrent), D(r.resistorCurrent))); });
  Store(steps, r, &Results::phaseAngle, [&] { return D(r.angleRadians) * kDegreesPerRadian; });
  Store(steps, r, &Results::powerFactor,  // 10
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  steps.Run([&] {
    r.inductorCurrent = 0;
    r.resonantFrequency = 0;
  });
}

void ComputeParallelLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double L = in.inductance, C = in.capacitance, V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });  // 1
  Store(steps, r, &Results::inductiveReactance, [&] { return F * kTwoPiParallel * L; });
  // L = 0.1 and C = 0.00001 give a root of 0.001 and so about 159.15 Hz. A zero L or C makes the
  // divisor zero and faults the step.
  Store(steps, r, &Results::resonantFrequency,
        [&] { return CheckedDivide(kInverseTwoPi, CheckedSquareRoot(L * C)); });
  Store(steps, r, &Results::inductorCurrent,
        [&] { return CheckedDivide(V, D(r.inductiveReactance)); });
  Store(steps, r, &Results::capacitorCurrent,  // 5
        [&] { return CheckedDivide(V, D(r.capacitiveReactance)); });
  // The two branch currents oppose each other, so they subtract: 3 A and 5 A leave 2 A. Taking the
  // total from the currents rather than from V / Z keeps it available when the impedance step
  // below faults.
  Store(steps, r, &Results::totalCurrent, [&] {
    return CheckedSquareRoot(std::fabs(Square(D(r.inductorCurrent) - D(r.capacitorCurrent))));
  });
  // XL = 40 and XC = 24 give 1/40 - 1/24 = -1/60; squaring drops the sign and Z is 60. When the
  // stored reactances are equal the difference is 0, the division faults and Z keeps its starting
  // value.
  Store(steps, r, &Results::impedance, [&] {
    const double susceptance =
        CheckedDivide(1.0, D(r.inductiveReactance)) - CheckedDivide(1.0, D(r.capacitiveReactance));
    return CheckedDivide(1.0, CheckedSquareRoot(Square(susceptance)));
  });
  Store(steps, r, &Results::truePower, [] { return 0.0; });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });
  // Stored as a constant rather than divided out, so zero apparent power causes no fault here.
  Store(steps, r, &Results::powerFactor, [] { return 0.0; });  // 10
  Store(steps, r, &Results::resistorCurrent, [] { return 0.0; });
  // Needs both branch currents stored first. A current whose step faulted is compared at its
  // starting value.
  Store(steps, r, &Results::phaseAngle, [&] {
    // The larger branch current decides: capacitive leads, otherwise lags
    // (equal currents included).
    return r.capacitorCurrent > r.inductorCurrent ? kQuarterTurnDegrees : -kQuarterTurnDegrees;
  });
}

void ComputeParallelRLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps) {
  const double R = in.resistance, L = in.inductance, C = in.capacitance;
  const double V = in.voltage, F = in.frequency;
  Store(steps, r, &Results::inductiveReactance, [&] { return F * kTwoPiParallel * L; });  // 1
  Store(steps, r, &Results::capacitiveReactance,
        [&] { return CheckedDivide(kInverseTwoPi, F * C); });
  Store(steps, r, &Results::inductorCurrent,
        [&] { return CheckedDivide(V, D(r.inductiveReactance)); });
  Store(steps, r, &Results::resonantFrequency,
        [&] { return CheckedDivide(kInverseTwoPiParallelRLC, CheckedSquareRoot(L * C)); });
  // No later step of this kind reads this difference; the impedance below works from the
  // reciprocals instead.
  Store(steps, r, &Results::reactanceDifference,  // 5
        [&] { return std::fabs(D(r.inductiveReactance) - D(r.capacitiveReactance)); });
  Store(steps, r, &Results::capacitorCurrent,
        [&] { return CheckedDivide(V, D(r.capacitiveReactance)); });
  // With R = 30, XL = 40 and XC = 24, the reciprocals 1/30 and 1/60 combine to Z of about 26.83.
  // Equal reactances leave only the 1/R term, so Z comes out as R without a fault.
  Store(steps, r, &Results::impedance, [&] {
    const double reactive = std::fabs(CheckedDivide(1.0, D(r.inductiveReactance)) -
                                      CheckedDivide(1.0, D(r.capacitiveReactance)));
    return CheckedDivide(1.0, CheckedSquareRoot(Square(CheckedDivide(1.0, R)) + Square(reactive)));
  });
  Store(steps, r, &Results::truePower, [&] { return CheckedDivide(Square(V), R); });
  Store(steps, r, &Results::totalCurrent, [&] { return CheckedDivide(V, D(r.impedance)); });
  Store(steps, r, &Results::apparentPower, [&] { return V * D(r.totalCurrent); });  // 10
  Store(steps, r, &Results::powerFactor,
        [&] { return CheckedDivide(D(r.truePower), D(r.apparentPower)) * kPercent; });
  Store(steps, r, &Results::resistorCurrent, [&] { return CheckedDivide(V, R); });
  // The magnitude drops the sign, so the angle below does not tell which branch current is larger.
  // Currents of 3 A and 5 A give 2, and against 4 A in the resistor the angle is about 26.57
  // degrees.
  Store(steps, r, &Results::currentDifference,
        [&] { return std::fabs(D(r.inductorCurrent) - D(r.capacitorCurrent)); });
  Store(steps, r, &Results::angleRadians,
        [&] { return std::atan(CheckedDivide(D(r.currentDifference), D(r.resistorCurrent))); });
  Store(steps, r, &Results::phaseAngle,
        [&] { return D(r.angleRadians) * kDegreesPerRadian; });  // 15
}

}  // namespace keldrix::circuit_steps
