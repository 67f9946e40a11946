// The arithmetic of the complex-number conversions, apart from the screens.
//
// Every result is computed in double from single-precision operands and
// stored once as a single; a result beyond the single range throws the
// overflow Fault.
#pragma once

namespace keldrix {

// The angle in degrees of R + jX. For R > 0 it is the arctangent of X / R;
// for R < 0 the same plus 180, so the second and third quadrants and the
// negative real axis give 90 to 270; on the imaginary axis (R = 0) it is 90
// for X > 0 and -90 otherwise.
float RectangularAngle(float resistance, float reactance);

// The magnitude of R + jX: the square root of R² + X².
float RectangularMagnitude(float resistance, float reactance);

// The resistance Z cos θ and the magnitude of the reactance |Z sin θ| of
// an impedance Z at θ degrees.
float PolarResistance(float impedance, float angle);
float PolarReactance(float impedance, float angle);

}  // namespace keldrix
