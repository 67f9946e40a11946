// FormatUsing: literal text around the field, rounding, padding and the
// "%" form of a number too wide for its field.
#include "engvalues/format_using.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/cp437.h"

namespace keldrix {
namespace {

TEST(FormatUsing, WritesTheNumberIntoTheField) {
  // clang-format off
  const struct {
    std::string pattern;
    double value;
    std::string text;
  } cases[] = {
      {"###.##nA", 0, "  0.00nA"},
      {"###.##nA", 250, "250.00nA"},
      {" ###.#%", 86.6f, "  86.6%"},
      {"###.##", -1.5, " -1.50"},
      {"###.##", .5, "  0.50"},
      {"###.##", 999.994, "999.99"},
      {"###.##", 1234.5, "%1234.50"},
      {"###.##", 999.995001, "%1000.00"},
      {"###.##", -999.5, "%-999.50"},
      {"##", 5.4, " 5"},
      {"##", 123, "%123"},
      {"###.", 12.3, " 12."},
      {"#", 0, "0"},
      {"ab#cd", 7, "ab7cd"},
      {"no field", 1, "no field"},
      {"##.## ##", 1.234, " 1.23 ##"},
      {Cp437FromUtf8("    ###.##° "), 45, Cp437FromUtf8("     45.00° ")},
      {Cp437FromUtf8("µ##Ω"), 7, Cp437FromUtf8("µ 7Ω")},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(FormatUsing(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
  }
}

// A value that rounds to zero shows no sign; exact ties go to the even
// digit, inexact ones to the nearer.
TEST(FormatUsing, RoundsToNearest) {
  EXPECT_EQ(FormatUsing("##.##", -.001), " 0.00");
  EXPECT_EQ(FormatUsing("##.##", -0.0), " 0.00");
  EXPECT_EQ(FormatUsing("#.##", .125), "0.12");
  EXPECT_EQ(FormatUsing("#.##", .375), "0.38");
  EXPECT_EQ(FormatUsing("#.##", .12500001), "0.13");
  EXPECT_EQ(FormatUsing("###.#", -45.03f), "-45.0");
}

TEST(FormatUsing, NonFiniteAndHugeValuesTakeTheOverflowForm) {
  EXPECT_EQ(FormatUsing("###.##A", std::numeric_limits<double>::quiet_NaN()), "%nanA");
  EXPECT_EQ(FormatUsing("###.##A", std::numeric_limits<double>::infinity()), "%infA");
  EXPECT_EQ(FormatUsing("###.##A", -std::numeric_limits<double>::infinity()), "%-infA");
  const std::string huge = FormatUsing("###.##", 1e300);
  EXPECT_EQ(huge.size(), 1 + 301 + 3u);
  EXPECT_EQ(huge.substr(0, 2), "%1");
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
  // 400 decimals fill a field of 402 exactly.
  EXPECT_EQ(FormatUsing("#." + std::string(400, '#'), .5), "0.5" + std::string(399, '0'));
}

}  // namespace
}  // namespace keldrix
