// One curve of a sweep's chart, and its value at one analysed point: a
// quantity (|Z|, I, VC ...), or the gain or the phase of a transfer ratio.
#pragma once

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

}  // namespace keldrix::analysis
