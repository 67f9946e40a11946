// RunCircuit: one circuit run, from the title box and schematic through
// data entry and computation to the finished results screens.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/screen_context.h"

namespace keldrix {

// Returns when the output values are on the screen; the shell then records
// the activity and shows the navigation prompt.
void RunCircuit(ScreenContext& context, CircuitKind kind, CircuitInputs& inputs,
                CircuitResults& results);

}  // namespace keldrix
