// Numbers as the reports write them: prefixes, rounding that carries into
// the next prefix, degrees and pure numbers, and the shortest round trip.
#include "analysis/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace keldrix::analysis {
namespace {

TEST(FormatEngineering, WritesDigitsPrefixAndUnit) {
  const struct {
    double value;
    int digits;
    const char* unit;
    const char* text;
  } cases[] = {
      {1500, 4, "Ω", "1.500 kΩ"},       {62.831853, 4, "Ω", "62.83 Ω"},
      {0.0066534, 4, "A", "6.653 mA"},  {1e-6, 4, "F", "1.000 µF"},
      {-16, 4, "var", "-16.00 var"},    {999.96, 4, "V", "1.000 kV"},  // rounding carries into kilo
      {999.94, 4, "V", "999.9 V"},      {0.00099996, 4, "A", "1.000 mA"},
      {2.5e9, 3, "Hz", "2.50 GHz"},     {1e-15, 4, "F", "1.000 fF"},
      {1e-18, 4, "F", "1.000e-18 F"},  // below femto
      {4.7e15, 2, "Ω", "4.7e+15 Ω"},    {0, 4, "W", "0 W"},
      {-36.8698976, 4, "°", "-36.87°"}, {0.70710678, 4, "", "0.7071"},
      {316.227766, 4, "", "316.2"},     {31622776, 4, "", "3.162e+07"},
      {1234.5678, 1, "Hz", "1 kHz"},    {1234.5678, 15, "Hz", "1.23456780000000 kHz"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(FormatEngineering(row.value, row.digits, row.unit), row.text) << row.text;
    std::string row_text = "t=";
    AppendEngineering(row_text, row.value, row.digits, row.unit);
    EXPECT_EQ(row_text, std::string("t=") + row.text);
  }
}

// The rounding against printf's own, where it is hardest: values spread
// over the doubles' whole range, exact halves and the doubles on either
// side of them, and values that round up into the next power of ten.
TEST(RoundToSignificant, RoundsAsPrintfDoes) {
  std::vector<double> values = {5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                0.5,
                                0.125,
                                9.9995,
                                9.9985,
                                999.95,
                                1e22,
                                1e23,
                                1e-22,
                                1e-23};
  std::mt19937_64 random(36);
  std::uniform_real_distribution<double> exponent(-320, 308), unit(0, 1);
  for (int k = 0; k < 20000; ++k) values.push_back(std::pow(10.0, exponent(random)));
  char decimal[64];
  for (int k = 0; k < 3000; ++k) {
    // Halves exact in binary (0.125, 1234.5), and the doubles nearest to
    // decimal halves ("99995e-4"), with their neighbours on either side.
    const double binary = std::ldexp(std::floor(unit(random) * 1e6) + 0.5, -(k % 12));
    std::snprintf(decimal, sizeof decimal, "%.0f5e%d", std::floor(unit(random) * 1e6), k % 40 - 30);
    for (const double half : {binary, std::strtod(decimal, nullptr)}) {
      values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
    }
  }
  char expected[64];
  for (const double magnitude : values) {
    for (int digits = 1; digits <= 15; ++digits) {
      for (const double value : {magnitude, -magnitude}) {
        std::snprintf(expected, sizeof expected, "%.*e", digits - 1, value);
        const SignificantDigits r = RoundToSignificant(value, digits);
        std::string got = r.negative ? "-" : "";
        got += r.digits[0];
        if (digits > 1) {
          got += '.';
          got.append(r.digits + 1, r.digits + digits);
        }
        char power[8];
        std::snprintf(power, sizeof power, "e%+03d", r.exponent);
        ASSERT_EQ(got + power, expected) << digits << " digits";
      }
    }
  }
}

TEST(ShortestText, ReadsBackExactlyAndIsShort) {
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1500), "1500");
  EXPECT_EQ(ShortestText(1e-6), "1e-06");
  EXPECT_EQ(ShortestText(-0.5), "-0.5");
  // The fixed seed makes every run test the same numbers. Drawing the exponent evenly covers tiny
  // and huge magnitudes alike, and stopping at ±300 keeps clear of overflow and subnormals.
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int k = 0; k < 2000; ++k) {
    const double value = std::pow(10.0, exponent(random)) * (k % 2 ? -1 : 1);
    // Equality is exact, since the text must lead back to the very same double; every second value
    // is negative.
    EXPECT_EQ(std::strtod(ShortestText(value).c_str(), nullptr), value) << value;
  }
}

}  // namespace
}  // namespace keldrix::analysis
