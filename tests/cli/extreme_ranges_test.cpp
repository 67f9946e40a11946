// Charts over ranges at the doubles' limits: ends hundreds of decades
// apart, spans of a few units in the last place, quantities that do not
// change. Each draws in bounded time and memory, on axes with ticks that
// are distinct and within their span.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_scale.h"
#include "cli/front/command_line.h"

namespace keldrix::cli {
namespace {

std::vector<std::string> Labels(const ChartAxis& axis) {
  std::vector<std::string> labels;
  for (const Tick& tick : axis.ticks) labels.push_back(tick.label);
  return labels;
}

void ExpectTicksAscendWithinTheAxis(const ChartAxis& axis, const std::string& what) {
  ASSERT_FALSE(axis.ticks.empty()) << what;
  EXPECT_LT(axis.low, axis.high) << what;
  for (std::size_t k = 0; k < axis.ticks.size(); ++k) {
    EXPECT_GE(axis.ticks[k].value, axis.low) << what;
    EXPECT_LE(axis.ticks[k].value, axis.high) << what;
    if (k > 0) {
      EXPECT_LT(axis.ticks[k - 1].value, axis.ticks[k].value) << what;
    }
  }
}

TEST(ExtremeRanges, SweptAxesOverManyDecadesOrAFewUnitsInTheLastPlace) {
  const ChartAxis wide = SweptAxis(1e-9, 1e300, Scale::Logarithmic, "F");
  EXPECT_EQ(Labels(wide), (std::vector<std::string>{"1F", "1e+50F", "1e+100F", "1e+150F", "1e+200F",
                                                    "1e+250F", "1e+300F"}));
  EXPECT_NEAR(wide.Share(1e145), 154.0 / 309, 1e-12);
  ExpectTicksAscendWithinTheAxis(wide, "1n to 1e300");

  // Ten units in the last place at 1 kHz, and at 10^16 (where adding one
  // no longer changes a double).
  for (const double from : {1000.0, 1e16}) {
    double to = from;
    for (int k = 0; k < 10; ++k) to = std::nextafter(to, HUGE_VAL);
    const ChartAxis narrow = SweptAxis(from, to, Scale::Linear, "Hz");
    ExpectTicksAscendWithinTheAxis(narrow, std::to_string(from));
    EXPECT_LE(narrow.ticks.size(), 11u);
    EXPECT_EQ(narrow.low, from);
    EXPECT_EQ(narrow.high, to);
  }
}

TEST(ExtremeRanges, AConstantQuantityGetsASpanItsLabelsTellApart) {
  for (const double value : {0.0, 1.0, -5.0, 1e16, -3e200, 1.7e308}) {
    std::vector<analysis::ColumnRange> flat(40, analysis::ColumnRange{value, value});
    const ChartAxis axis = ValueAxis({flat}, Scale::Linear, "V");
    const std::string what = std::to_string(value);
    ExpectTicksAscendWithinTheAxis(axis, what);
    EXPECT_LT(axis.low, value) << what;
    EXPECT_GT(axis.high, value) << what;
    const std::vector<std::string> labels = Labels(axis);
    for (std::size_t k = 1; k < labels.size(); ++k) EXPECT_NE(labels[k - 1], labels[k]) << what;
  }
  // Values wider apart than the largest double: the ends and zero.
  std::vector<analysis::ColumnRange> spread;
  for (int k = 0; k < 40; ++k) spread.push_back({k % 2 ? 1.7e308 : -1.7e308, 0});
  spread.back() = {0, 0};
  ExpectTicksAscendWithinTheAxis(ValueAxis({spread}, Scale::Linear, "W"), "±1.7e308");
  // A log axis whose values reach the largest double stays finite.
  std::vector<analysis::ColumnRange> huge(40, analysis::ColumnRange{1e300, 1.7e308});
  const ChartAxis log = ValueAxis({huge}, Scale::Logarithmic, "Ω");
  EXPECT_TRUE(std::isfinite(log.high));
  ExpectTicksAscendWithinTheAxis(log, "1e300 to 1.7e308");
}

TEST(ExtremeRanges, CommandsDrawThemAndExitNormally) {
  const std::vector<std::vector<std::string>> commands = {
      {"sweep", "series-rlc", "R=1k", "L=.47", "V=10", "F=1000", "--vary", "C", "--from", "1n",
       "--to", "1e300", "--plot"},
      {"sweep", "series-rlc", "R=1k", "L=.47", "V=10", "F=1000", "--vary", "C", "--from", "1n",
       "--to", "1e300", "--plot", "bode", "--db", "VC"},
      {"sweep", "series-rlc", "R=1k", "C=1u", "V=10", "F=1000", "--vary", "L", "--from", "1p",
       "--to", "1e300", "--svg", "-"},
      {"sweep", "parallel-rlc", "R=1k", "L=1m", "C=1u", "V=10", "--from", "1e-300", "--to", "1e300",
       "--plot"},
      {"sweep", "series-rlc", "R=1k", "L=.47", "C=1u", "V=10", "--from", "1000", "--to",
       "1000.0000000000002", "--linear", "--plot"},
      {"tolerance", "series-lc", "L=1n", "C=1n", "V=1", "F=1±5%", "--plot", "VC", "--runs", "2000"},
      {"tolerance", "series-lc", "L=1n", "C=1n", "V=1", "F=1±5%", "--plot", "VC", "--runs", "2000",
       "--svg", "-"},
  };
  for (const auto& words : commands) {
    const CommandOutcome outcome = RunCommandLine(words, Surroundings{});
    std::string line;
    for (const std::string& w : words) line += w + " ";
    EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.err;
    EXPECT_EQ(outcome.err, "") << line;
    EXPECT_GT(outcome.out.size(), 500u) << line;
    EXPECT_EQ(outcome.out.find("nan"), std::string::npos) << line;
    EXPECT_EQ(outcome.out.find("inf"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace keldrix::cli
