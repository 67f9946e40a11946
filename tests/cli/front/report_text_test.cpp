// The number texts of the reports: full single-precision values for
// machines, engineering prefixes for people.
#include "cli/front/report_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace keldrix::cli {
namespace {

TEST(MachineNumber, ReadsBackAsTheSameSingle) {
  for (const float v : {216.80234f, 0.5534996f, 4.7e-7f, 1e-12f, 3.4028235e38f, -62.5f, 0.1f}) {
    const std::string text = MachineNumber(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    EXPECT_LE(text.size(), 15u) << text;
  }
  EXPECT_EQ(MachineNumber(0.1f), "0.1");
  EXPECT_EQ(MachineNumber(1.0f / 0.0f), "null");
}

TEST(EngineeringText, PicksThePrefixAndRoundsIntoTheNextOne) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {2321.5134, 4, "2.322kHz"}, {0.5534996, 4, "553.5mHz"},
      {999.96, 4, "1.000kHz"},    {999.96, 3, "1.00kHz"},
      {4.7e-7, 3, "470nHz"},      {1e-12, 1, "1pHz"},
      {100, 1, "100Hz"},          {10000, 1, "10kHz"},
      {-62.5, 3, "-62.5Hz"},      {0, 4, "0Hz"},
      {1e15, 3, "1.00e+15Hz"},
  };
  for (const auto& c : cases) EXPECT_EQ(EngineeringText(c.value, "Hz", c.digits), c.text);
}

TEST(Quoting, JsonAndCsvFieldsSurviveTheirSpecialCharacters) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01Ω"), "\"a\\\"b\\\\c\\n\\u0001Ω\"");
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("1,2 \"x\""), "\"1,2 \"\"x\"\"\"");
}

}  // namespace
}  // namespace keldrix::cli
