// MainMenu: the first menu, offering the AC circuits, the complex numbers
// and the way out, drawn over the main menu picture with the date and the
// live clock on row 22.
#pragma once

#include "shell/next_screen.h"
#include "shell/program_state.h"

namespace keldrix {

// The first word of the main menu picture in the main library, painted
// after the help page.
inline constexpr int kMainMenuPicture = 2132;

// Paints the picture as `entry` says, draws the menu, starts the clock and
// answers keys until one of them leads on: "1" wipes in the circuits picture
// and goes to the circuit menu, "2" to the complex numbers menu, "3" to the
// exit, F1 to the help page and back. Any other key sounds the chime.
NextScreen MainMenu(ProgramState& state, MenuEntry entry);

}  // namespace keldrix
