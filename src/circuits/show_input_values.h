// ShowInputValues: the "[ Input Values ]" window of a finished circuit run.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/screen_context.h"

namespace keldrix {

// Draws the window in the upper left with every value as it was typed
// (a component the circuit lacks, or a frequency of zero, shows its label
// alone), asks for a key on row 25 and returns once one is pressed.
void ShowInputValues(ScreenContext& context, const CircuitInputs& inputs);

}  // namespace keldrix
