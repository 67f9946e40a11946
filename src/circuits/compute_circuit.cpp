// ComputeCircuit: starts every computation from cleared results and hands
// the inputs to the step sequence of the chosen kind.
#include "circuits/compute_circuit.h"

#include <utility>

#include "circuits/compute_steps.h"

namespace keldrix {

// Turns the inputs of one circuit into its results by choosing the step sequence for the kind. The
// plain entry point passes in zeroed results, while the other takes starting results from its
// caller. Both go through the same switch, so they differ only in what the quantities hold before
// the first step.
CircuitResults ComputeCircuit(CircuitKind kind, const CircuitInputs& inputs, StepRunner& steps) {
  return ComputeCircuitFrom(kind, inputs, steps, CircuitResults{});
}

CircuitResults ComputeCircuitFrom(CircuitKind kind, const CircuitInputs& inputs, StepRunner& steps,
                                  CircuitResults start) {
  using namespace circuit_steps;
  CircuitResults results = std::move(start);
  // A start taken from an earlier run can carry that run's faults, which would otherwise be listed
  // among this run's.
  results.faults.clear();
  switch (kind) {
    case CircuitKind::SeriesRL:
      ComputeSeriesRL(inputs, results, steps);
      break;
    case CircuitKind::SeriesRC:
      ComputeSeriesRC(inputs, results, steps);
      break;
    case CircuitKind::SeriesLC:
      ComputeSeriesLC(inputs, results, steps);
      break;
    case CircuitKind::SeriesRLC:
      ComputeSeriesRLC(inputs, results, steps);
      break;
    case CircuitKind::ParallelRL:
      ComputeParallelRL(inputs, results, steps);
      break;
    case CircuitKind::ParallelRC:
      ComputeParallelRC(inputs, results, steps);
      break;
    case CircuitKind::ParallelLC:
      ComputeParallelLC(inputs, results, steps);
      break;
    case CircuitKind::ParallelRLC:
      ComputeParallelRLC(inputs, results, steps);
      break;
  }
  return results;
}

}  // namespace keldrix
