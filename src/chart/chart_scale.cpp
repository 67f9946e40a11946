// Axes, round ticks and their labels.
#include "chart/chart_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/compact_text.h"

namespace keldrix::cli {
namespace {

constexpr int kLinearTicksWanted = 5;
constexpr double kLowestNormalDecade = -307, kHighestDecade = 308;

bool IsAngle(std::string_view unit) {
  return unit == "°";
}

// A round step near `raw`: 1, 2 or 5 times a power of ten; for angles one
// of the steps a protractor is read by, while the span allows.
double RoundStep(double raw, bool angle) {
  if (angle && raw >= 10) {
    for (const double step : {15.0, 30.0, 45.0, 90.0, 180.0}) {
      if (step >= raw) return step;
    }
    return 360;
  }
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double mantissa : {1.0, 2.0, 5.0}) {
    if (mantissa * power >= raw * (1 - 1e-9)) return mantissa * power;
  }
  return 10 * power;
}

// Every multiple of `step` from low to high, at most kMostLinearTicks of
// them. Over a span of a few units in the last place (1000 to the next
// double above it) the multiples lie beyond 2^53, where adding one no
// longer changes a double: the count bounds the loop, and a multiple that
// rounds to the tick before it is not repeated.
void AddLinearTicks(ChartAxis& axis, double step) {
  constexpr int kMostLinearTicks = 64;
  const double first = std::ceil(axis.low / step - 1e-9);
  for (int n = 0; n < kMostLinearTicks; ++n) {
    const double k = first + n;
    if (!(k * step <= axis.high + step * 1e-9)) break;
    const double value = std::abs(k * step) < step * 1e-9 ? 0 : k * step;
    if (!axis.ticks.empty() && axis.ticks.back().value == value) continue;
    axis.ticks.push_back({value, TickLabel(value, axis.unit), true});
  }
}

// The decade of a positive value, within the doubles' own range of
// decades (so that no infinity or NaN reaches an int).
int DecadeOf(double value, bool up) {
  constexpr double kLowest = -324, kHighest = 309;
  const double decade = up ? std::ceil(std::log10(value)) : std::floor(std::log10(value));
  if (!(decade >= kLowest)) return static_cast<int>(kLowest);
  return static_cast<int>(std::min(decade, kHighest));
}

// Decades from 10^low to 10^high (whole or not), with 2 and 5 (or every
// digit) between them when the span is short.
void AddLogTicks(ChartAxis& axis) {
  const double ratio = axis.high / axis.low;
  const double decades = std::isfinite(ratio) ? std::log10(ratio) : kHighestDecade;
  std::vector<int> between;
  if (decades < 2) between = {2, 5};
  if (decades < 0.7) between = {2, 3, 4, 5, 6, 7, 8, 9};
  const int first = DecadeOf(axis.low, false), last = DecadeOf(axis.high, true);
  // Over many decades (a sweep from 1n to 1e300) every n-th one, n a
  // round step, so that the labels do not crowd each other out.
  constexpr int kMostDecadesEach = 20;
  const int every = last - first > kMostDecadesEach
                        ? static_cast<int>(RoundStep((last - first) / 8.0, false))
                        : 1;
  for (int decade = first; decade <= last; ++decade) {
    if (decade % every != 0) continue;
    const double power = std::pow(10.0, decade);
    auto add = [&](double value, bool major) {
      if (value >= axis.low * (1 - 1e-9) && value <= axis.high * (1 + 1e-9)) {
        axis.ticks.push_back({value, TickLabel(value, axis.unit), major});
      }
    };
    add(power, true);
    for (const int digit : between) add(digit * power, false);
  }
}

}  // namespace

double ChartAxis::Share(double value) const {
  if (value != value) return value;
  double share;
  if (scale == Scale::Logarithmic) {
    // By the logarithms' difference where a ratio overflows (an axis from
    // 1n to 1e300).
    const auto logRatio = [](double a, double b) {
      const double ratio = a / b;
      return std::isfinite(ratio) ? std::log(ratio) : std::log(a) - std::log(b);
    };
    share = value > 0 ? logRatio(value, low) / logRatio(high, low) : 0;
  } else {
    share = (value - low) / (high - low);
  }
  // A value on an axis without a span (0/0) lies at its low end.
  return share >= 0 ? std::min(share, 1.0) : 0.0;
}

std::string TickLabel(double value, std::string_view unit) {
  if (IsAngle(unit) || unit == "dB") {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text + std::string(unit);
  }
  // The fewest digits that give the value back.
  std::string text;
  for (int digits = 1; digits <= 6; ++digits) {
    text = EngineeringText(value, unit, digits);
    const double shown = std::strtod(text.c_str(), nullptr);
    const double scaled = value / std::pow(1000.0, std::floor(std::log10(std::abs(value)) / 3));
    // (Beyond the prefixes the text is the value itself: "1e+50F".)
    const bool exact = std::abs(shown - scaled) <= std::abs(scaled) * 1e-9 ||
                       std::abs(shown - value) <= std::abs(value) * 1e-9;
    if (value == 0 || exact) break;
  }
  return text;
}

ChartAxis SweptAxis(double from, double to, Scale scale, std::string_view unit) {
  ChartAxis axis{scale, from, to, std::string(unit), {}};
  if (scale == Scale::Logarithmic) {
    AddLogTicks(axis);
  } else {
    AddLinearTicks(axis, RoundStep((to - from) / kLinearTicksWanted, IsAngle(unit)));
  }
  return axis;
}

ChartAxis ValueAxis(const std::vector<std::vector<analysis::ColumnRange>>& curves, Scale scale,
                    std::string_view unit) {
  const bool log = scale == Scale::Logarithmic;
  double smallest = HUGE_VAL, largest = -HUGE_VAL;
  for (const auto& curve : curves) {
    for (const analysis::ColumnRange& range : curve) {
      for (const double v : {range.least, range.greatest}) {
        if (!std::isfinite(v) || (log && !(v > 0))) continue;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
      }
    }
  }
  ChartAxis axis{scale, log ? 1.0 : 0.0, log ? 10.0 : 1.0, std::string(unit), {}};
  if (!(smallest <= largest)) {
    log ? AddLogTicks(axis) : AddLinearTicks(axis, 0.2);
    return axis;
  }
  // The axis always reaches the curves' true extremes, so that no peak
  // (a resonance with a high Q) is cut off; a log axis may take many
  // decades for that, and its labels are thinned as it grows.
  double low = smallest, high = largest;
  if (log) {
    low = std::floor(std::log10(smallest));
    high = std::ceil(std::log10(largest));
    if (high <= low) high = low + 1;
    // Whole decades whose powers of ten are normal doubles: 10^309 is
    // infinite and 10^-324 zero, and neither makes a scale.
    low = std::clamp(low, kLowestNormalDecade, kHighestDecade - 1);
    high = std::clamp(high, low + 1, kHighestDecade);
    axis.low = std::pow(10.0, low);
    axis.high = std::pow(10.0, high);
    // A value a hair past a power of ten whose logarithm rounds to it.
    if (axis.high < largest && high < kHighestDecade) axis.high = std::pow(10.0, high + 1);
    if (axis.low > smallest && low > kLowestNormalDecade) axis.low = std::pow(10.0, low - 1);
    AddLogTicks(axis);
    return axis;
  }
  // A quantity that is (nearly) constant: a span around it that its
  // labels can tell apart, ±1 up to 1000 and ±0.1% above.
  if (high - low < 1e-9 * std::max(1.0, std::abs(high))) {
    const double margin = std::max(1.0, std::abs(high) * 1e-3);
    low -= margin;
    high += margin;
  }
  const double step = RoundStep((high - low) / kLinearTicksWanted, IsAngle(unit));
  if (!std::isfinite(step)) {
    // A span wider than the largest double (-1e308 to 1e308): its ends
    // and zero, with no round step between.
    axis.low = low;
    axis.high = high;
    for (const double value : {low, 0.0, high}) {
      axis.ticks.push_back({value, TickLabel(value, axis.unit), true});
    }
    return axis;
  }
  axis.low = std::floor(low / step + 1e-9) * step;
  axis.high = std::ceil(high / step - 1e-9) * step;
  if (axis.low > low) axis.low -= step;
  if (axis.high < high) axis.high += step;
  AddLinearTicks(axis, step);
  return axis;
}

}  // namespace keldrix::cli
