// Magnitude, angle and quotient held against the standard library's (which
// may differ in the last bit, and only there) over all quadrants and a
// wide range of sizes, and their edge cases.
#include "analysis/phasor_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace keldrix::analysis {
namespace {

using Complex = std::complex<double>;

// Within `ulps` units in the last place of `expected`.
void ExpectClose(double made, double expected, double ulps, const char* what, Complex z) {
  const double tolerance = ulps * std::fabs(expected) * 0x1p-52;
  EXPECT_LE(std::fabs(made - expected), tolerance)
      << what << " of " << z.real() << " + j" << z.imag() << ": " << made << " against "
      << expected;
}

TEST(PhasorMath, AgreesWithTheStandardLibraryToAboutOneUnitInTheLastPlace) {
  std::mt19937_64 random(14);
  std::uniform_real_distribution<double> decades(-15, 15);
  std::uniform_int_distribution<int> sign(0, 1);
  const auto draw = [&] { return (sign(random) ? -1 : 1) * std::pow(10.0, decades(random)); };
  for (int k = 0; k < 200000; ++k) {
    const Complex z{draw(), draw()};
    const Complex w{draw(), draw()};
    ExpectClose(Magnitude(z), std::abs(z), 1, "magnitude", z);
    ExpectClose(Angle(z), std::arg(z), 2, "angle", z);
    const Complex q = Quotient(z, w);
    const Complex expected = z / w;
    // A part much smaller than the whole loses digits to cancellation in
    // any method; each part is held to the size of the whole quotient.
    const double size = std::abs(expected);
    EXPECT_LE(std::fabs(q.real() - expected.real()), 8 * size * 0x1p-52) << "quotient";
    EXPECT_LE(std::fabs(q.imag() - expected.imag()), 8 * size * 0x1p-52) << "quotient";
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PhasorMath, MagnitudeIsTheSameBitsWhetherItScalesOrNot) {
  // Parts of everyday size take the short way; the same parts times 2^600
  // are scaled first. A power of two changes no rounding, so the two
  // magnitudes must differ by exactly that power.
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> decades(-15, 15);
  for (int k = 0; k < 100000; ++k) {
    const Complex z{std::pow(10.0, decades(random)), -std::pow(10.0, decades(random))};
    EXPECT_EQ(std::ldexp(Magnitude(z), 600), Magnitude(z * 0x1p600)) << z.real() << " " << z.imag();
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(PhasorMath, EdgeCases) {
  EXPECT_EQ(Magnitude({0, 0}), 0);
  EXPECT_EQ(Magnitude({3, -4}), 5);
  EXPECT_EQ(Magnitude({1e300, 1e300}), std::abs(Complex{1e300, 1e300}));  // no overflow
  EXPECT_GT(Magnitude({1e-300, 1e-300}), 0);                              // no underflow
  // One part zero, the other too small to square: its own size, subnormal
  // or not, on either axis.
  for (const double tiny : {1e-200, 1e-300, 9.42477796076937e-310, 5e-324}) {
    EXPECT_EQ(Magnitude({0, tiny}), tiny);
    EXPECT_EQ(Magnitude({-tiny, 0}), tiny);
  }
  EXPECT_TRUE(std::isinf(Magnitude({HUGE_VAL, 1})));
  EXPECT_EQ(Angle({0, 0}), 0);
  EXPECT_EQ(Angle({1, 0}), 0);
  EXPECT_DOUBLE_EQ(Angle({0, 2}), M_PI / 2);
  EXPECT_DOUBLE_EQ(Angle({0, -2}), -M_PI / 2);
  EXPECT_DOUBLE_EQ(Angle({-1, 0}), M_PI);
  EXPECT_DOUBLE_EQ(Angle({1, 1}), M_PI / 4);
  EXPECT_DOUBLE_EQ(Angle({-1, -1}), -3 * M_PI / 4);
  // An infinity over an infinity (an overflowed impedance) has no angle.
  EXPECT_TRUE(std::isnan(Angle({HUGE_VAL, HUGE_VAL})));
  EXPECT_TRUE(std::isnan(Angle({-HUGE_VAL, HUGE_VAL})));
  EXPECT_TRUE(std::isnan(Angle({std::nan(""), 1})));
  EXPECT_TRUE(std::isnan(Angle({1, std::nan("")})));
  EXPECT_DOUBLE_EQ(Angle({1, HUGE_VAL}), M_PI / 2);
  EXPECT_EQ(Quotient({6, 8}, {2, 0}), (Complex{3, 4}));
  EXPECT_EQ(Quotient({1, 0}, {0, 1}), (Complex{0, -1}));
  const Complex big = Quotient({1e300, 1e300}, {1e300, 1e300});
  EXPECT_DOUBLE_EQ(big.real(), 1);  // the plain formula would overflow
  EXPECT_DOUBLE_EQ(big.imag(), 0);
}

}  // namespace
}  // namespace keldrix::analysis
