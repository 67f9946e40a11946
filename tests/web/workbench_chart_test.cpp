// The workbench chart's numbers: what a request may hold, and samples that
// keep a narrow resonance's true height.
#include "web/workbench_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace keldrix::web {
namespace {

// Tests the chart in two halves: ReadChartRequest, which turns key=value lines into a request or a
// refusal text, and SampleChart, which turns a request into one flat list of numbers. The request
// tests cover bad lines and the accepted value syntax. The sampling test parses a good request
// first, then compares the samples with CurvesAt, the value of the curves at a single frequency.
// This shared request ends in a newline and names no curve, so a test must append its own curve
// lines.
constexpr const char* kParallelRlc =
    "kind=parallel-rlc\nR=10k\nL=1m\nC=10n\nV=1\nF=1k\nfrom=1000\nto=1000000\npoints=200\n";

TEST(WorkbenchChartRequest, RefusesWhatCannotBeDrawnWithTheReason) {
  const struct {
    const char* lines;
    const char* reason;  // part of the refusal
  } cases[] = {
      {"kind=series-rlx\npoints=10\ncurve=Z", "unknown kind"},
      {"kind=series-rc\nR=1x5\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\npoints=10\ncurve=Z", "R: "},
      {"kind=series-rc\nR=1\nC=1uH\nV=1\nF=1k\nfrom=1\nto=10\npoints=10\ncurve=Z", "C: "},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\npoints=1\ncurve=Z", "points"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\npoints=10\ncurve=gain:QQ",
       "unknown curve"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=ten\nto=10\npoints=10\ncurve=Z", "from"},
      {"kind=series-rc\nR=1\nC=0\nV=1\nF=1k\nfrom=1\nto=10\npoints=10\ncurve=Z", "capacitance"},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=10\nto=1\npoints=10\ncurve=Z", ""},
      {"kind=series-rc\nR=1\nC=1u\nV=1\nF=1k\nfrom=1\nto=10\npoints=10", "curve"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    EXPECT_FALSE(ReadChartRequest(c.lines, refusal)) << c.lines;
    // An empty reason is found at position 0 in any text, so for the row with from above to this
    // line proves nothing; the next check still demands some message.
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.lines << " -> " << refusal;
    EXPECT_FALSE(refusal.empty()) << c.lines;
  }
}

TEST(WorkbenchChartRequest, ReadsTheCircuitInTheCommandLinesValueSyntax) {
  std::string refusal;
  const auto request = ReadChartRequest(
      "kind=series-rlc\nR=4k7\nL=10 mH\nC=2.2e-6\nV=230 V\nF=1.5kHz\nfrom=10\nto=1e5\n"
      "points=50\ncurve=Z\ncurve=gain:VC\ncurve=phase:vc\ncurve=totalCurrent",
      refusal);
  // Stops here on a refusal, since the lines below dereference the request.
  ASSERT_TRUE(request) << refusal;
  EXPECT_EQ(request->kind, analysis::Kind::SeriesRLC);
  // In 4k7 the k stands where the decimal point would, so the value is 4.7 times 1000.
  EXPECT_DOUBLE_EQ(request->parts.resistance, 4700);
  EXPECT_DOUBLE_EQ(request->parts.inductance, 0.01);
  EXPECT_DOUBLE_EQ(request->parts.capacitance, 2.2e-6);
  EXPECT_DOUBLE_EQ(request->parts.voltage, 230);
  EXPECT_DOUBLE_EQ(request->parts.frequency, 1500);
  ASSERT_EQ(request->curves.size(), 4u);
  EXPECT_EQ(request->curves[1].of, analysis::Curve::Of::Gain);
  EXPECT_EQ(request->curves[2].of, analysis::Curve::Of::Phase);
  // The request wrote vc in lower case, so quantity names are matched without regard to case here.
  EXPECT_EQ(request->curves[2].id, analysis::QuantityId::CapacitorVoltage);
  EXPECT_EQ(request->curves[3].id, analysis::QuantityId::TotalCurrent);
}

TEST(WorkbenchChart, SamplesAreTheAnalysisAtSortedFrequenciesWithTheResonanceAmongThem) {
  std::string refusal;
  const auto request = ReadChartRequest(std::string(kParallelRlc) + "curve=Z\ncurve=I", refusal);
  ASSERT_TRUE(request) << refusal;
  const std::vector<double> numbers = SampleChart(*request);
  // Two curves give three blocks of equal length: all frequencies, then all values of Z, then all
  // values of I.
  ASSERT_EQ(numbers.size() % 3, 0u);
  const std::size_t count = numbers.size() / 3;
  ASSERT_GT(count, 200u);  // the even points and the landmarks
  const std::vector<double> at(numbers.begin(), numbers.begin() + static_cast<long>(count));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(at.front(), 1000);
  EXPECT_EQ(at.back(), 1000000);
  // The true peak of |Z| is R, at f0; the even points alone miss it.
  const double f0 = analysis::ResonantFrequency(1e-3, 10e-9);
  // The search is for the exact double, about 50.3 kHz here, so the sampler must insert the
  // landmark itself and not a rounded neighbour.
  EXPECT_NE(std::find(at.begin(), at.end(), f0), at.end());
  // The range is the second block, the Z values.
  const double peak = *std::max_element(numbers.begin() + static_cast<long>(count),
                                        numbers.begin() + static_cast<long>(2 * count));
  EXPECT_NEAR(peak, 10000, 1e-6);
  // Every sample is the analysis at its frequency.
  for (std::size_t k = 0; k < count; k += 37) {
    // CurvesAt gives one value per curve in request order, so here[0] is Z and here[1] is I.
    // Stepping by 37 through more than 200 samples tests at least six of them.
    const std::vector<double> here = CurvesAt(*request, at[k]);
    EXPECT_EQ(numbers[count + k], here[0]);
    EXPECT_EQ(numbers[2 * count + k], here[1]);
  }
}

}  // namespace
}  // namespace keldrix::web
