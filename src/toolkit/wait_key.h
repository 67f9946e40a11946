// A waiting read of one key, for the screens that wait for any key.
#pragma once

#include <string>

#include "toolkit/text_console.h"

namespace keldrix {

// Blocks (presenting the screen) until a key is pressed and returns it,
// used up: one character, or two for an extended key.
std::string WaitForKeyPress(TextConsole& console);

}  // namespace keldrix
