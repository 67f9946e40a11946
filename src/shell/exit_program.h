// ExitProgram: the way out, from the main menu's choice 3 and from the
// navigation prompt's Exit.
//
// It stops the menu clock and clears rows 1 to 24 light grey on black
// (row 25 keeps what it shows: the bar after Exit, the menu picture's row
// after choice 3) and shows that screen. The screen loop then returns the
// success status. Handing the terminal back, the cursor visible again,
// is the platform's work when it is destroyed.
#pragma once

#include "shell/program_state.h"

namespace keldrix {

inline constexpr int kExitSuccess = 0;

void ExitProgram(ProgramState& state);

}  // namespace keldrix
