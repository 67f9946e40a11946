// Magnitude, angle and quotient from exactly rounded operations.
#include "analysis/phasor_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace keldrix::analysis {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// atan(k/8) for k = 0 to 8, each the double nearest the exact value.
constexpr std::array<double, 9> kAtanOfEighths = {
    0.0,
    0.12435499454676144,
    0.24497866312686414,
    0.35877067027057225,
    0.4636476090008061,
    0.5585993153435624,
    0.6435011087932844,
    0.7188299996216245,
    0.7853981633974483,
};

// atan t for t from 0 to 1: t is moved to the nearest eighth c, where
// atan t = atan c + atan u with u = (t − c)/(1 + t c) and |u| ≤ 1/16; the
// series u − u³/3 + u⁵/5 − … then needs nine terms for the last bit.
// Anything outside 0 to 1 (NaN, from ∞/∞) has no table entry: NaN.
double AtanOfUnit(double t) {
  constexpr int kEighths = 8, kTerms = 9;
  if (!(t >= 0 && t <= 1)) return std::numeric_limits<double>::quiet_NaN();
  const int k = static_cast<int>(std::floor(t * kEighths + 0.5));
  const double c = static_cast<double>(k) / kEighths;
  const double u = (t - c) / (1 + t * c);
  const double u2 = u * u;
  double sum = 0;
  for (int n = kTerms - 1; n >= 0; --n) {
    sum = 1.0 / (2 * n + 1) - u2 * sum;
  }
  return kAtanOfEighths[static_cast<std::size_t>(k)] + u * sum;
}

}  // namespace

double Magnitude(std::complex<double> z) {
  const double a = std::fabs(z.real());
  const double b = std::fabs(z.imag());
  const double larger = std::max(a, b);
  if (larger == 0 || !std::isfinite(larger)) return a + b;  // 0, or inf / NaN as they are
  // Where neither square can overflow or lose bits to underflow, scaling
  // by a power of two changes no rounding: the same bits, without it. A
  // part of zero squares to nothing, but the other part must be large
  // enough that its square keeps its bits (|1e-200 j| is 1e-200, not 0).
  const double smaller = std::min(a, b);
  if (larger <= 0x1p500 && larger >= 0x1p-500 && (smaller == 0 || smaller >= 0x1p-500)) {
    return std::sqrt(a * a + b * b);
  }
  int exponent = 0;
  std::frexp(larger, &exponent);
  const double x = std::ldexp(a, -exponent);
  const double y = std::ldexp(b, -exponent);
  return std::ldexp(std::sqrt(x * x + y * y), exponent);
}

double Angle(std::complex<double> z) {
  const double x = z.real();
  const double y = z.imag();
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax == 0 && ay == 0) return std::signbit(x) ? std::copysign(kPi, y) : y;
  // The angle from the nearer axis, then moved into its quadrant.
  double angle = ay <= ax ? AtanOfUnit(ay / ax) : kHalfPi - AtanOfUnit(ax / ay);
  if (std::signbit(x)) angle = kPi - angle;
  return std::signbit(y) ? -angle : angle;
}

std::complex<double> Quotient(std::complex<double> a, std::complex<double> b) {
  if (std::fabs(b.real()) >= std::fabs(b.imag())) {
    const double r = b.imag() / b.real();
    const double d = b.real() + b.imag() * r;
    return {(a.real() + a.imag() * r) / d, (a.imag() - a.real() * r) / d};
  }
  const double r = b.real() / b.imag();
  const double d = b.real() * r + b.imag();
  return {(a.real() * r + a.imag()) / d, (a.imag() * r - a.real()) / d};
}

}  // namespace keldrix::analysis
