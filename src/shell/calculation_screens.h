// The screens the shell hands over to: the complex numbers menu, the two
// conversions and a circuit run. Each runs the other room's screen and
// then says what comes next; a finished calculation first records itself
// in lastActivity and lastMenu for the navigation prompt.
#pragma once

#include "shell/next_screen.h"
#include "shell/program_state.h"

namespace keldrix {

// Wipes the complex numbers picture in (every 10th cell a pass from the
// main menu, every 41st from the navigation prompt's Last menu), then runs the menu.
NextScreen ComplexMenuScreen(ProgramState& state, MenuEntry entry);

// `which` is RectangularToPolar or PolarToRectangular.
NextScreen ConversionScreen(ProgramState& state, ScreenId which, ConversionEntry entry);

NextScreen CircuitRunScreen(ProgramState& state, CircuitKind kind);

}  // namespace keldrix
