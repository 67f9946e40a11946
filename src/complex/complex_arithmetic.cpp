// The complex conversions' arithmetic with the program's own constants:
// 3.14159 (single) for radians to degrees, 3.141592 (double) the other way.
#include "complex/complex_arithmetic.h"

#include <cmath>

#include "toolkit/checked_arithmetic.h"

namespace keldrix {
namespace {

constexpr double kDegreesPerHalfTurn = 180;
// The two values of pi differ, so a trip to polar and back need not return the same digits. With
// this one, R = X = 1 gives about 45.00004 degrees.
constexpr double kPiForAngles = SingleConstant(3.14159f);
constexpr double kPiForComponents = 3.141592;

double Radians(float degrees) {
  return degrees * kPiForComponents / kDegreesPerHalfTurn;
}

}  // namespace

float RectangularAngle(float resistance, float reactance) {
  // Handled first because the quotient below would divide by zero; 0 + j0 takes the -90 branch.
  if (resistance == 0) return reactance > 0 ? 90.0f : -90.0f;
  double degrees = std::atan(double{reactance} / resistance) * kDegreesPerHalfTurn / kPiForAngles;
  // For R = -1, X = 1 the arctangent is -45 and the result about 135.
  if (resistance < 0) degrees += kDegreesPerHalfTurn;
  return StoreSingle(degrees);
}

float RectangularMagnitude(float resistance, float reactance) {
  return StoreSingle(CheckedSquareRoot(Square(resistance) + Square(reactance)));
}

float PolarResistance(float impedance, float angle) {
  return StoreSingle(impedance * std::cos(Radians(angle)));
}

float PolarReactance(float impedance, float angle) {
  // Z = 10 gives about 5 at both 30 and -30 degrees.
  return StoreSingle(std::fabs(impedance * std::sin(Radians(angle))));
}

}  // namespace keldrix
