// EnterCircuitValues: the "[ Data Entry ]" window of one circuit run.
#pragma once

#include "circuits/circuit_types.h"
#include "toolkit/screen_context.h"

namespace keldrix {

// Draws the data entry window and the help panel, asks for the kind's
// values in turn (each echoed with its unit onto the schematic as soon as
// it is accepted; a voltage above 600 re-opens its field), and ends with
// the formulae panel of the kind's arrangement in place of the help panel.
// Fills the kind's component values, the voltage and the frequency, with
// their typed texts; the other fields of `inputs` are left alone.
void EnterCircuitValues(ScreenContext& context, CircuitKind kind, CircuitInputs& inputs);

}  // namespace keldrix
