// The chart's axes: where ticks fall, what their labels say, and how far
// an axis reaches to cover its curves.
#include "chart/chart_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace keldrix::cli {
namespace {

std::vector<std::string> Labels(const ChartAxis& axis) {
  std::vector<std::string> labels;
  for (const Tick& tick : axis.ticks) labels.push_back(tick.label);
  return labels;
}

TEST(ChartScale, TickLabelsAreShortEngineeringTexts) {
  const struct {
    double value;
    const char* unit;
    const char* label;
  } cases[] = {
      {1000, "Hz", "1kHz"},   {1500, "Hz", "1.5kHz"},       {100e3, "Hz", "100kHz"},
      {1e-5, "A", "10µA"},    {0.25, "A", "250mA"},         {0, "Ω", "0Ω"},
      {-40, "dB", "-40dB"},   {-3.0103, "dB", "-3.0103dB"}, {-135, "°", "-135°"},
      {4.7e-6, "F", "4.7µF"}, {2.2e3, "Ω", "2.2kΩ"},
  };
  for (const auto& c : cases) EXPECT_EQ(TickLabel(c.value, c.unit), c.label) << c.value;
}

TEST(ChartScale, SweptAxesTickRoundValues) {
  const struct {
    double from, to;
    Scale scale;
    const char* unit;
    std::vector<std::string> labels;
  } cases[] = {
      {10, 100e3, Scale::Logarithmic, "Hz", {"10Hz", "100Hz", "1kHz", "10kHz", "100kHz"}},
      // Under two decades: 2 and 5 between the decades.
      {100, 3000, Scale::Logarithmic, "Hz", {"100Hz", "200Hz", "500Hz", "1kHz", "2kHz"}},
      {0, 10, Scale::Linear, "V", {"0V", "2V", "4V", "6V", "8V", "10V"}},
      {1e3, 2e3, Scale::Linear, "Hz", {"1kHz", "1.2kHz", "1.4kHz", "1.6kHz", "1.8kHz", "2kHz"}},
  };
  for (const auto& c : cases) {
    const ChartAxis axis = SweptAxis(c.from, c.to, c.scale, c.unit);
    EXPECT_EQ(Labels(axis), c.labels) << c.from << " to " << c.to;
    EXPECT_EQ(axis.low, c.from);
    EXPECT_EQ(axis.high, c.to);
  }
  // Minor ticks are marked so, for the layout to drop first.
  const ChartAxis short_ = SweptAxis(100, 3000, Scale::Logarithmic, "Hz");
  EXPECT_TRUE(short_.ticks[0].major);
  EXPECT_FALSE(short_.ticks[1].major);
}

std::vector<std::vector<analysis::ColumnRange>> Curve(std::vector<double> values) {
  std::vector<analysis::ColumnRange> ranges;
  for (const double v : values) ranges.push_back({v, v});
  return {ranges};
}

TEST(ChartScale, ValueAxesCoverTheirCurves) {
  // Whole decades around the values.
  const ChartAxis impedance = ValueAxis(Curve({12, 340, 9.9e3}), Scale::Logarithmic, "Ω");
  EXPECT_EQ(impedance.low, 10);
  EXPECT_EQ(impedance.high, 1e4);
  EXPECT_EQ(Labels(impedance), (std::vector<std::string>{"10Ω", "100Ω", "1kΩ", "10kΩ"}));
  // A linear gain on round steps; an angle on a protractor's.
  const ChartAxis gain = ValueAxis(Curve({1.2, -3, -38.5}), Scale::Linear, "dB");
  EXPECT_EQ(gain.low, -40);
  EXPECT_EQ(gain.high, 10);
  const ChartAxis phase = ValueAxis(Curve({-1, -90, -179.9}), Scale::Linear, "°");
  EXPECT_EQ(Labels(phase), (std::vector<std::string>{"-180°", "-135°", "-90°", "-45°", "0°"}));
  EXPECT_EQ(phase.Share(-90), 0.5);
  EXPECT_EQ(phase.Share(-HUGE_VAL), 0);
  EXPECT_TRUE(std::isnan(phase.Share(std::nan(""))));
}

TEST(ChartScale, ValueAxesReachTheTrueExtremesAndOnlyTheUnplaceableLieAtTheEdge) {
  // An open circuit's impedance at resonance: a hundred columns of ohms
  // to kilohms, one of 10^15, and one infinite.
  std::vector<double> values;
  for (int k = 0; k < 100; ++k) values.push_back(std::pow(10.0, k / 33.0));
  values.push_back(1e15);
  values.push_back(HUGE_VAL);
  const ChartAxis log = ValueAxis(Curve(values), Scale::Logarithmic, "Ω");
  EXPECT_EQ(log.low, 1);
  EXPECT_EQ(log.high, 1e15);
  EXPECT_EQ(log.Share(HUGE_VAL), 1);
  // A value a hair past a decade, whose logarithm rounds to it, takes the
  // next one.
  const double hair = std::nextafter(1000.0, 2000.0);
  EXPECT_GE(ValueAxis(Curve({1, hair}), Scale::Logarithmic, "Ω").high, hair);
  // A linear axis (a gain in dB) reaches its one sharp peak.
  std::vector<double> gains(200, -20.0);
  gains[100] = 50.2;
  const ChartAxis linear = ValueAxis(Curve(gains), Scale::Linear, "dB");
  EXPECT_LE(linear.low, -20);
  EXPECT_GE(linear.high, 50.2);
}

}  // namespace
}  // namespace keldrix::cli
