// Quality factor and half-power bandwidth of the RLC kinds: the figures a
// resonance curve is read by, which the results screens do not show.
//
//   series RLC:   Q = √(L÷C) ÷ R        parallel RLC:   Q = R·√(C÷L)
//   both:         BW = FR ÷ Q,  half-power points FR·(√(1 + 1÷(4Q²)) ∓ 1÷(2Q))
//
// FR is the resonant frequency the kind's own computation gave, with the
// kind's own constants, so the bandwidth agrees with the screen's FR.
// Each figure is computed in double from single-precision operands and
// stored as a single, with the same faults as a computation step.
#pragma once

#include <optional>

#include "circuits/circuit_types.h"

namespace keldrix::cli {

struct ResonanceFigures {
  float qualityFactor = 0;
  float bandwidth = 0;
  std::optional<FaultKind> qualityFault;
  std::optional<FaultKind> bandwidthFault;
  // The two frequencies where the power is half its peak (0 when Q or FR
  // is missing).
  double lowerHalfPower = 0, upperHalfPower = 0;
};

constexpr bool HasResonanceFigures(CircuitKind kind) {
  return kind == CircuitKind::SeriesRLC || kind == CircuitKind::ParallelRLC;
}

ResonanceFigures ComputeResonance(CircuitKind kind, const CircuitInputs& inputs,
                                  const CircuitResults& results);

}  // namespace keldrix::cli
