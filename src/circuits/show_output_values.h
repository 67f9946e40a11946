// ShowOutputValues: the "[ Output Values ]" window of a finished circuit run.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/screen_context.h"

namespace keldrix {

// Draws the window over the work area on the right with every computed
// quantity in a readable unit. A quantity of zero shows its label alone
// (the total current is always printed); reactances and impedance below
// 1 ohm, and currents and powers beyond 1000, show a fixed text instead of
// a number. `series` chooses the voltage drops rather than the branch
// currents for rows 15 to 17.
void ShowOutputValues(ScreenContext& context, const CircuitResults& results, bool series);

}  // namespace keldrix
