// The three operations on phasors whose results the standard libraries do
// not agree on to the last bit: the magnitude, the angle and the quotient
// of complex numbers. Written here from the four operations and the square
// root alone, which IEEE arithmetic rounds exactly on every machine, so
// that the command line and the web pages (built with another compiler and
// another maths library) print the same digits for the same circuit.
#pragma once

#include <complex>

namespace keldrix::analysis {

// |z|, without overflow or underflow on the way (the parts are scaled by a
// power of two first).
double Magnitude(std::complex<double> z);

// arg z in radians, −π to π, for finite z; 0 for z = 0. Within about one
// unit in the last place of the exact angle.
double Angle(std::complex<double> z);

// a / b for b ≠ 0, by Smith's method (no overflow for parts of any size).
std::complex<double> Quotient(std::complex<double> a, std::complex<double> b);

}  // namespace keldrix::analysis
