// A curve's value from an analysis.
#include "analysis/sweep_curve.h"

#include <cmath>
#include <limits>

namespace keldrix::analysis {

double CurveValue(const CircuitAnalysis& analysis, const Curve& curve) {
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  if (curve.of != Curve::Of::Quantity) {
    const Transfer transfer = TransferOf(analysis, curve.id);
    if (curve.of == Curve::Of::Phase) return transfer.HasValue() ? transfer.degrees : kNoValue;
    if (transfer.HasValue() || std::isinf(transfer.decibels)) return transfer.decibels;
    return kNoValue;
  }
  const Quantity& q = analysis[curve.id];
  if (!q.applies) return kNoValue;
  if (q.HasValue()) return q.value;
  // An angle or a ratio without a number has no direction to grow in;
  // anything measured in ohms, amperes, volts or watts has grown past
  // every bound.
  const std::string_view unit = InfoOf(curve.id).unit;
  return unit.empty() || unit == "°" ? kNoValue : HUGE_VAL;
}

}  // namespace keldrix::analysis
