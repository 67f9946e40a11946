// The number texts of the reports: full single-precision values for
// machines, and the quoting of JSON and CSV.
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

TEST(Quoting, JsonAndCsvFieldsSurviveTheirSpecialCharacters) {
  EXPECT_EQ(JsonString("a\"b\\c\n\x01Ω"), "\"a\\\"b\\\\c\\n\\u0001Ω\"");
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("1,2 \"x\""), "\"1,2 \"\"x\"\"\"");
}

}  // namespace
}  // namespace keldrix::cli
