// The texts of the seven unit formatters and the decimal text they cut.
#include "engvalues/formatter_texts.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "engvalues/decimal_text.h"
#include "platform/cp437.h"

namespace keldrix {
namespace {

// The first character holds the sign, a blank unless the value is negative, and negative zero
// prints as plain zero. No zero stands before the point. Digits past the seventh are rounded off
// and replaced by zeros, so 12345678 gives 12345680.
TEST(DecimalText, SevenSignificantDigitsInPlainDecimal) {
  // clang-format off
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0, " 0"},           {-0.0f, " 0"},         {5, " 5"},
      {.5f, " .5"},        {-.5f, "-.5"},         {.001f, " .001"},
      {100, " 100"},       {-47, "-47"},          {12345678, " 12345680"},
      {159154.9f, " 159154.9"}, {314.159f, " 314.159"}, {4.75f, " 4.75"},
      {1e20f, " 100000000000000000000"}, {9999999.5f, " 10000000"}, {1.5e-7f, " .00000015"},
      {2.0f / 3, " .6666667"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
  EXPECT_EQ(DecimalText(std::numeric_limits<float>::quiet_NaN()), "");
  EXPECT_EQ(DecimalText(std::numeric_limits<float>::infinity()), "");
  EXPECT_EQ(DecimalText(FLT_MAX), " 340282300000000000000000000000000000000");
}

// Each tier begins at its threshold: a value equal to it belongs to the
// next tier up.
TEST(TemplateFormatters, ChooseTheirScaleByThresholds) {
  // clang-format off
  const struct {
    std::string (*format)(float);
    float value;
    // Written in UTF-8 and converted before the comparison, since the formatters return code page
    // 437, where µ and ° take one byte each.
    const char* utf8;
  } cases[] = {
      {CurrentText, 0, "  0.00nA"},        {CurrentText, 2.5e-7f, "250.00nA"},
      {CurrentText, 9.995e-7f, "  1.00µA"}, {CurrentText, 9.991e-7f, "  1.00µA"},
      {CurrentText, 5e-4f, "500.00µA"},    {CurrentText, .000999f, "  1.00mA"},
      {CurrentText, .5f, "500.00mA"},      {CurrentText, .999f, "  0.999A"},
      {CurrentText, 1.5f, "  1.500A"},     {CurrentText, -.5f, "%-500000000.00nA"},
      {VoltageText, 120, " 120.00V"},      {VoltageText, 9.999f, "  10.00V"},
      {VoltageText, 12345.6f, "%12345.60V"}, {VoltageText, .5f, "500.00mV"},
      {VoltageText, 4e-5f, " 40.00µV"},    {VoltageText, 3e-9f, "  3.00nV"},
      {PowerText, 998.5f, "998.500W"},     {PowerText, 999, "  1.00kW"},
      {PowerText, 123456, "123.46kW"},     {PowerText, .25f, "250.00mW"},
      {PowerText, 2e-6f, "  2.00µW"},      {PowerText, 0, "  0.00nW"},
      {PercentText, 86.6f, "  86.6%"},     {PercentText, 100, " 100.0%"},
      {PercentText, 0, "   0.0%"},         {AngleText, -45.03f, " -45.0°"},
      {AngleText, 90, "  90.0°"},          {AngleText, -90, " -90.0°"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The thresholds lie slightly below the round values: 9.991e-7 is already 1.00µA rather than
    // 999.10nA, and 999 W is 1.00kW while 998.5 W stays in watts. A negative current lands in the
    // smallest unit, so -.5 A becomes -500000000.00nA, too wide for its field and marked with "%".
    EXPECT_EQ(c.format(c.value), Cp437FromUtf8(c.utf8)) << c.value;
  }
}

// Digits are cut, not rounded: 5999 gives 5.9kHz and 999.9 gives 999Hz.
TEST(FrequencyText, CutsDigitsAndEndsSixColumnsOn) {
  // clang-format off
  const struct {
    float value;
    const char* text;
    int column;  // the field's column is 70
  } cases[] = {
      {5, " 5Hz", 73},         {60, " 60Hz", 72},          {500, " 500Hz", 71},
      {5999, " 5.9kHz", 70},   {15915, " 15.9kHz", 69},    {159154.9f, " 159kHz", 70},
      {1591549, " 1.5MHz", 70}, {15915494, " 15MHz", 71},  {0, " 0Hz", 73},
      {999.9f, " 999Hz", 71},  {-5, "-5Hz", 73},           {60.7f, " 60Hz", 72},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto placed = FrequencyText(c.value, 70);
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(placed) << c.value;
    EXPECT_EQ(placed->text, c.text) << c.value;
    EXPECT_EQ(placed->column, c.column) << c.value;
    // The last character stands at 70 + 6 = 76 whatever the length: " 15.9kHz" has eight
    // characters and starts at 69, " 5Hz" has four and starts at 73.
    EXPECT_EQ(placed->column + static_cast<int>(placed->text.size()) - 1, 76) << c.value;
  }
  // Nonzero values below one in size and numbers of nine or more whole digits give no text; 0 and
  // the eight digits of 15915494 do.
  const float nothing[] = {.5f,
                           -.5f,
                           1e8f,
                           123456789.0f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           FLT_MAX,
                           std::numeric_limits<float>::denorm_min()};
  for (float value : nothing) EXPECT_FALSE(FrequencyText(value, 70)) << value;
}

TEST(OhmsText, NineCharactersForWholeNumbersAndTheirMultiples) {
  // clang-format off
  const struct {
    float value;
    const char* utf8;
  } cases[] = {
      {0, "   0.000Ω"},        {5, "   5.000Ω"},        {47, "  47.000Ω"},
      {470, " 470.000Ω"},      {4.75f, "   4.75Ω"},     {12.5f, "  12.5Ω"},
      {314.159f, " 314.159Ω"}, {1.23456f, "   1.234Ω"}, {4700, "  4.700kΩ"},
      {4700.5f, "  4.700kΩ"},  {47000, " 47.000kΩ"},    {47000.5f, " 47.000kΩ"},
      {470000, "470.000kΩ"},   {4700000, "  4.700MΩ"},  {47000000, "  47.00MΩ"},
      {1000000, "  1.000MΩ"},  {-.5f, "   -.5Ω"},      {-47, " -47.000Ω"},
      {-470, "  -.470kΩ"},     {1, "   1.000Ω"},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto text = OhmsText(c.value);
    ASSERT_TRUE(text) << c.value;
    EXPECT_EQ(*text, Cp437FromUtf8(c.utf8)) << c.value;
  }
  // The sign counts here too: -1e7 has nine characters and gives no text, although 47000000, with
  // eight, does.
  const float nothing[] = {.5f,
                           .999f,
                           123456789.0f,
                           1e8f,
                           -1e7f,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::infinity(),
                           FLT_MAX,
                           std::numeric_limits<float>::denorm_min()};
  for (float value : nothing) EXPECT_FALSE(OhmsText(value)) << value;
}

}  // namespace
}  // namespace keldrix
