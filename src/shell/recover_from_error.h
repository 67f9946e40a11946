// RecoverFromError: the program's one answer to a run-time fault.
//
// Installed into the step runner at start-up, it shows the error line on
// row 25 for a second; the step that faulted is abandoned and the screen
// goes on with its next step (see toolkit/fault.h).
#pragma once

#include <string_view>

#include "shell/program_state.h"

namespace keldrix {

// The error line, white on black in columns 14 to 67 of row 25.
inline constexpr std::string_view kErrorMessage =
    " You have created an ERROR!  Please enter data again. ";

void RecoverFromError(TextConsole& console, const ColourScheme& scheme);

// From now on every faulting step of `state` ends in RecoverFromError.
void InstallRecoverFromError(ProgramState& state);

}  // namespace keldrix
