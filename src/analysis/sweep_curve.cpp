// A curve's value from an analysis.
#include "analysis/sweep_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace keldrix::analysis {

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A quantity's value as a chart samples it, from whether the circuit has
// it and its number (NaN for one without).
double QuantityCurveValue(bool applies, QuantityId id, double value) {
  if (!applies) return kNoValue;
  if (std::isfinite(value)) return value;
  // An angle or a ratio without a number has no direction to grow in;
  // anything measured in ohms, amperes, volts or watts has grown past
  // every bound.
  const std::string_view unit = InfoOf(id).unit;
  return unit.empty() || unit == "°" ? kNoValue : HUGE_VAL;
}

}  // namespace

double CurveValue(const CircuitAnalysis& analysis, const Curve& curve) {
  if (curve.of != Curve::Of::Quantity) {
    const Transfer transfer = TransferOf(analysis, curve.id);
    if (curve.of == Curve::Of::Phase) return transfer.HasValue() ? transfer.degrees : kNoValue;
    if (transfer.HasValue() || std::isinf(transfer.decibels)) return transfer.decibels;
    return kNoValue;
  }
  const Quantity& q = analysis[curve.id];
  return QuantityCurveValue(q.applies, curve.id, q.HasValue() ? q.value : kNoValue);
}

void CurvesOnGrid(const SweptCircuit& circuit, std::span<const Curve> curves,
                  std::span<const double> grid, std::span<double> out) {
  const bool quantitiesAlone = std::all_of(curves.begin(), curves.end(), [](const Curve& curve) {
    return curve.of == Curve::Of::Quantity;
  });
  if (quantitiesAlone) {
    // The numbers alone, the same to the bit as a whole analysis's, without
    // the resonance's root searches that a whole analysis runs at every
    // point: a chart samples thousands of points.
    std::array<bool, kQuantityCount> wanted{};
    for (const Curve& curve : curves) wanted[static_cast<std::size_t>(curve.id)] = true;
    std::array<double, kQuantityCount> values{};
    for (std::size_t k = 0; k < grid.size(); ++k) {
      const Components parts = WithSwept(circuit.parts, circuit.swept, grid[k]);
      AnalyseSomeValuesWithoutSearches(circuit.kind, parts, wanted, values);
      for (std::size_t c = 0; c < curves.size(); ++c) {
        const QuantityId id = curves[c].id;
        out[c * grid.size() + k] = QuantityCurveValue(Applies(circuit.kind, parts, id), id,
                                                      values[static_cast<std::size_t>(id)]);
      }
    }
    return;
  }
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const CircuitAnalysis point = circuit.At(grid[k]);
    for (std::size_t c = 0; c < curves.size(); ++c) {
      out[c * grid.size() + k] = CurveValue(point, curves[c]);
    }
  }
}

}  // namespace keldrix::analysis
