// The screen loop: runs one screen after the other until the exit.
//
// Each screen returns what comes next and the loop runs it, so the stack
// stays as deep as one screen however long the program is used.
#pragma once

#include "shell/next_screen.h"
#include "shell/program_state.h"

namespace keldrix {

// Runs from `first` until the exit has been shown; returns the exit status.
int RunScreenLoop(ProgramState& state, NextScreen first);

// Runs the one screen `screen` names and returns what comes after it
// (Exit: nothing is run and Exit comes back).
NextScreen RunScreen(ProgramState& state, const NextScreen& screen);

}  // namespace keldrix
