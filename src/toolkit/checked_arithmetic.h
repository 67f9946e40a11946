// Arithmetic that faults where the program's numbers must not go.
//
// IEEE arithmetic does not trap, so every computation step of the program
// works in double from its single-precision operands and passes through
// these checks: a zero divisor, the square root of a negative number, and a
// result too large for a single-precision value each throw a Fault before
// anything is stored.
#pragma once

#include <cmath>
#include <limits>

#include "toolkit/fault.h"

namespace keldrix {

// a / b in double; b = 0 (0 / 0 included) faults.
inline double CheckedDivide(double a, double b) {
  if (b == 0.0) throw Fault(FaultKind::DivisionByZero);
  return a / b;
}

// x raised to the power 0.5; a negative x faults.
inline double CheckedSquareRoot(double x) {
  if (x < 0.0) throw Fault(FaultKind::NegativeRoot);
  return std::pow(x, 0.5);
}

// x raised to the power 2.
inline double Square(double x) {
  return std::pow(x, 2.0);
}

// Rounds a step's result to single precision for storing; a value beyond
// the single range (or not a number at all) is an overflow.
inline float StoreSingle(double x) {
  // Values from the largest float up to half a unit beyond it still round
  // to the largest float; from there on the result would be infinite.
  constexpr double kFirstOverflowing =
      static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
  if (!(std::fabs(x) < kFirstOverflowing)) throw Fault(FaultKind::Overflow);
  return static_cast<float>(x);
}

// The nearest single-precision value to a decimal constant, widened back to
// double: how a constant of single precision enters a double computation.
constexpr double SingleConstant(float value) {
  return static_cast<double>(value);
}

}  // namespace keldrix
