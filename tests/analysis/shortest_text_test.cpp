// The printf-made shortest text against the standard library's to_chars:
// the web pages' build writes numbers through the first, the native build
// through the second, and both must give the same bytes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "analysis/engineering_text.h"

namespace keldrix::analysis {
namespace {

std::string ToChars(double value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

TEST(ShortestTextByPrintf, WritesWhatToCharsWrites) {
  std::vector<double> values = {0.0,    -0.0,
                                1,      -1,
                                0.1,    1500,
                                1e-06,  62.83185307179586,
                                1e+08,  123456789012345680.0,
                                5e-324, 1.7976931348623157e308,
                                2.5e-5, 100,
                                1e21,   1e22,
                                0.001,  9007199254740993.0};
  // Every power of two: where the gap to the next double below halves.
  for (int exponent = -1074; exponent <= 1023; ++exponent)
    values.push_back(std::ldexp(1.0, exponent));
  // Doubles from random bit patterns, all magnitudes alike.
  std::mt19937_64 random(14);
  while (values.size() < 100000) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  // And values of the kind a circuit gives.
  std::uniform_real_distribution<double> decades(-12, 9);
  for (int k = 0; k < 20000; ++k) values.push_back(std::pow(10.0, decades(random)));
  // Short decimals, which read back in 15 digits or fewer: places in
  // pixels to a hundredth, whole numbers, and a few digits at any scale.
  std::uniform_int_distribution<long long> hundredths(-10000000, 10000000), few(1, 999999);
  std::uniform_int_distribution<int> scales(-30, 30);
  for (int k = 0; k < 20000; ++k) {
    values.push_back(std::round(static_cast<double>(hundredths(random))) / 100);
    values.push_back(static_cast<double>(hundredths(random)));
    values.push_back(static_cast<double>(few(random)) * std::pow(10.0, scales(random)));
  }
  int differing = 0;
  for (const double value : values) {
    const std::string expected = ToChars(value);
    const std::string made = ShortestTextByPrintf(value);
    if (made != expected && ++differing <= 10) {
      ADD_FAILURE() << "to_chars " << expected << ", printf " << made;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The writers' appending form gives ShortestText's bytes, zero's included,
// after whatever the row already holds.
TEST(AppendShortestText, AppendsWhatShortestTextWrites) {
  for (const double value : {0.0, -0.0, 1.0, -1.5e-300, 0.1, 1e+22, 5e-324, 62.83185307179586}) {
    std::string row = "x,";
    AppendShortestText(row, value);
    EXPECT_EQ(row, "x," + ShortestText(value)) << value;
  }
}

}  // namespace
}  // namespace keldrix::analysis
