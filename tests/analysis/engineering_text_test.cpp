// Numbers as the reports write them: prefixes, rounding that carries into
// the next prefix, degrees and pure numbers, and the shortest round trip.
#include "analysis/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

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
  }
}

TEST(ShortestText, ReadsBackExactlyAndIsShort) {
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1500), "1500");
  EXPECT_EQ(ShortestText(1e-6), "1e-06");
  EXPECT_EQ(ShortestText(-0.5), "-0.5");
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int k = 0; k < 2000; ++k) {
    const double value = std::pow(10.0, exponent(random)) * (k % 2 ? -1 : 1);
    EXPECT_EQ(std::strtod(ShortestText(value).c_str(), nullptr), value) << value;
  }
}

}  // namespace
}  // namespace keldrix::analysis
