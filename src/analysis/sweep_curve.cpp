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

void CurvesOnGrid(const SweptCircuit& circuit, std::span<const Curve> curves,
                  std::span<const double> grid, std::span<double> out) {
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const CircuitAnalysis point = circuit.At(grid[k]);
    for (std::size_t c = 0; c < curves.size(); ++c) {
      out[c * grid.size() + k] = CurveValue(point, curves[c]);
    }
  }
}

}  // namespace keldrix::analysis
