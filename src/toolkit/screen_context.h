// What every screen of the program works with, handed down by the shell:
// the console, the step runner with the error recovery, the pictures and
// the colour scheme. The shell owns all four for the whole run.
#pragma once

#include "toolkit/colour_scheme.h"
#include "toolkit/fault.h"
#include "toolkit/pictures.h"
#include "toolkit/text_console.h"

namespace keldrix {

struct ScreenContext {
  TextConsole& console;
  StepRunner& steps;
  const Pictures& pictures;
  const ColourScheme& scheme;
};

}  // namespace keldrix
