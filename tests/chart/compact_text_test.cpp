// The compact engineering text of chart labels and the --screen tables.
#include "chart/compact_text.h"

#include <gtest/gtest.h>

namespace keldrix::cli {
namespace {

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

}  // namespace
}  // namespace keldrix::cli
