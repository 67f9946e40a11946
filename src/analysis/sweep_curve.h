// One curve of a sweep's chart, and its value at one analysed point: a
// quantity (|Z|, I, VC ...), or the gain or the phase of a transfer ratio.
#pragma once

#include <span>

#include "analysis/frequency_sweep.h"

namespace keldrix::analysis {

struct Curve {
  enum class Of { Quantity, Gain, Phase };
  Of of = Of::Quantity;
  QuantityId id = QuantityId::Impedance;  // the quantity, or what the ratio is taken of
};

// The curve's value as a chart samples it: a finite number; +infinity for
// a magnitude without bound (the current of a short, the impedance of an
// open circuit) and ±infinity for such a gain; NaN where it has none (the
// angle of a short, a quantity the kind lacks).
double CurveValue(const CircuitAnalysis& analysis, const Curve& curve);

// A circuit's response as something of it is swept: its kind and parts
// (the real parts among them: DCR, ESR, RS), and what is swept. The one
// step every sweep, chart sampler and page shares: the circuit analysed
// at one value of what is swept, and the curves over a grid of values.
struct SweptCircuit {
  Kind kind{};
  Components parts;  // the swept value is replaced point by point
  Swept swept = Swept::Frequency;

  CircuitAnalysis At(double value) const { return Analyse(kind, WithSwept(parts, swept, value)); }
};

// Each curve at each value of `grid`: curve c at grid[k] in
// out[c * grid.size() + k] (out holds curves.size() * grid.size()).
void CurvesOnGrid(const SweptCircuit& circuit, std::span<const Curve> curves,
                  std::span<const double> grid, std::span<double> out);

}  // namespace keldrix::analysis
