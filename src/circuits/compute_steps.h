// The shared machinery of the circuit computations: how one step stores
// one quantity, and the constants each circuit kind uses.
//
// Every step evaluates its right-hand side in double from stored
// single-precision operands, then rounds once to single precision as it
// stores. The step runs through the StepRunner, so a zero divisor, the
// square root of a negative number or a result beyond the single range
// abandons that step only: its quantity keeps the zero it started with.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/checked_arithmetic.h"
#include "toolkit/fault.h"

namespace keldrix::circuit_steps {

// Approximations of 2π. The series RL and LC kinds use a seven-digit double,
// the series RLC kind a six-digit single, the parallel kinds an
// eight-digit double; the differences show in the last digits of XL.
inline constexpr double kTwoPiSeriesRLLC = 6.283185;
inline constexpr double kTwoPiSeriesRLC = SingleConstant(6.28318f);
inline constexpr double kTwoPiParallel = 6.2831853;

// Approximations of 1/(2π) for XC and FR.
inline constexpr double kInverseTwoPi = 0.15915494;
inline constexpr double kInverseTwoPiSeriesLC = SingleConstant(0.1592f);
inline constexpr double kInverseTwoPiParallelRLC = SingleConstant(0.1591549f);

inline constexpr double kDegreesPerRadian = SingleConstant(57.29578f);
inline constexpr double kPercent = 100.0;
inline constexpr double kQuarterTurnDegrees = 90.0;

// A stored quantity read as an operand of a later step.
constexpr double D(float stored) {
  return static_cast<double>(stored);
}

using Results = CircuitResults;

// One step: the quantity of `r` = the value of `expression`, rounded once
// to single. A fault is noted against the quantity in `r.faults` on its
// way to the step runner, so that a report can tell a faulted quantity
// from one computed as zero.
template <typename Expression>
void Store(StepRunner& steps, CircuitResults& r, float CircuitResults::*quantity,
           Expression&& expression) {
  steps.Run([&] {
    try {
      r.*quantity = StoreSingle(expression());
    } catch (const Fault& fault) {
      r.faults.push_back({quantity, fault.kind()});
      throw;
    }
  });
}

void ComputeSeriesRL(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeSeriesRC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeSeriesLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeSeriesRLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeParallelRL(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeParallelRC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeParallelLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);
void ComputeParallelRLC(const CircuitInputs& in, CircuitResults& r, StepRunner& steps);

}  // namespace keldrix::circuit_steps
