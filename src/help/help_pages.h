// The full-screen help pages of the three menus.
#pragma once

#include "toolkit/screen_context.h"

namespace keldrix {

enum class HelpPage { MainMenuHelp, CircuitMenuHelp, ComplexMenuHelp };

// Clears the screen, draws the page from the help library and rotates the
// key hint on row 24 until a key is pressed (the key is used up).
void ShowHelpPage(ScreenContext& context, HelpPage page);

}  // namespace keldrix
