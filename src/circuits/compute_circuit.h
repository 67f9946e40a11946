// ComputeCircuit: every quantity of one circuit from its typed values.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/fault.h"

namespace keldrix {

// Each numbered step of the kind runs through `steps`: it computes in
// double from the stored single-precision values and rounds once when it
// stores. A step that faults stores nothing; the later steps still run.
CircuitResults ComputeCircuit(CircuitKind kind, const CircuitInputs& inputs, StepRunner& steps);

}  // namespace keldrix
