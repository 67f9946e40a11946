// The scales of a sweep's chart: a logarithmic or linear axis that covers
// what its curves show, its ticks at round values, and their labels in
// engineering units ("1kHz", "100Ω", "-40dB", "-90°").
//
// A log axis runs over whole decades, ticked at every decade (and at 2 and
// 5 when it spans under two); a linear one over a round step (1, 2 or 5
// times a power of ten, or 15°, 30°, 45° or 90° for an angle).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/column_extremes.h"

namespace keldrix::cli {

enum class Scale { Logarithmic, Linear };

struct Tick {
  double value = 0;
  std::string label;
  bool major = true;  // a decade (or a linear step): kept first when labels crowd
};

struct ChartAxis {
  Scale scale = Scale::Linear;
  double low = 0, high = 1;
  std::string unit;
  std::vector<Tick> ticks;

  // Where a value lies: 0 at low, 1 at high; values beyond (and the
  // infinities) are clamped to the ends; NaN stays NaN.
  double Share(double value) const;
};

// An axis over exactly `from` to `to` (the swept values), ticked at round
// values between them.
ChartAxis SweptAxis(double from, double to, Scale scale, std::string_view unit);

// An axis that covers the curves' column ranges from their least to their
// greatest finite value (on a log axis, their least and greatest positive
// one), in whole decades or round steps. Only what has no place on the
// axis (an infinity, NaN, zero or less on a log axis, or a value beyond
// the doubles' decades) is drawn at its edge.
ChartAxis ValueAxis(const std::vector<std::vector<analysis::ColumnRange>>& curves, Scale scale,
                    std::string_view unit);

// The shortest label of a tick: "1kHz", "2.5mA", "-40dB".
std::string TickLabel(double value, std::string_view unit);

}  // namespace keldrix::cli
