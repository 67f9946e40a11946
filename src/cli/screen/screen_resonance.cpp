// The RLC kinds' quality factor, bandwidth and half-power points.
#include "cli/screen/screen_resonance.h"

#include <cmath>

#include "toolkit/checked_arithmetic.h"

namespace keldrix::cli {
namespace {

// One figure as a computation step computes it; a fault is recorded and
// leaves the figure at zero.
template <typename Expression>
void Figure(float& target, std::optional<FaultKind>& fault, Expression&& expression) {
  try {
    target = StoreSingle(expression());
  } catch (const Fault& caught) {
    fault = caught.kind();
  }
}

}  // namespace

ResonanceFigures ComputeResonance(CircuitKind kind, const CircuitInputs& inputs,
                                  const CircuitResults& results) {
  ResonanceFigures f;
  const double R = inputs.resistance, L = inputs.inductance, C = inputs.capacitance;
  const double FR = results.resonantFrequency;
  Figure(f.qualityFactor, f.qualityFault, [&] {
    if (kind == CircuitKind::SeriesRLC) {
      return CheckedDivide(CheckedSquareRoot(CheckedDivide(L, C)), R);
    }
    return R * CheckedSquareRoot(CheckedDivide(C, L));
  });
  Figure(f.bandwidth, f.bandwidthFault, [&] {
    // Without a resonant frequency there is no bandwidth: its fault is FR's.
    for (const QuantityFault& faulted : results.faults) {
      if (faulted.quantity == &CircuitResults::resonantFrequency) throw Fault(faulted.kind);
    }
    return CheckedDivide(FR, static_cast<double>(f.qualityFactor));
  });
  if (f.qualityFactor > 0 && FR > 0) {
    const double q = f.qualityFactor;
    const double half = 1.0 / (2.0 * q);
    const double centre = std::sqrt(1.0 + half * half);
    f.lowerHalfPower = FR * (centre - half);
    f.upperHalfPower = FR * (centre + half);
  }
  return f;
}

}  // namespace keldrix::cli
