// ComputeCircuit: every quantity of one circuit from its typed values.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/fault.h"

namespace keldrix {

// Each numbered step of the kind runs through `steps`: it computes in
// double from the stored single-precision values and rounds once when it
// stores. A step that faults stores nothing; the later steps still run.
CircuitResults ComputeCircuit(CircuitKind kind, const CircuitInputs& inputs, StepRunner& steps);

// The same, from `start` instead of cleared results: a step that faults
// leaves the start's value in place for the later steps to read. Used to
// find the quantities a faulted step's leftover value flows into.
CircuitResults ComputeCircuitFrom(CircuitKind kind, const CircuitInputs& inputs, StepRunner& steps,
                                  CircuitResults start);

}  // namespace keldrix
