// CircuitMenu: the eight circuit kinds and the way back, drawn over the AC
// circuits picture with the live clock on row 22.
#pragma once

#include "shell/next_screen.h"
#include "shell/program_state.h"

namespace keldrix {

// The first word of the AC circuits menu picture in the main library,
// painted after the help page.
inline constexpr int kCircuitMenuPicture = 3078;

// Paints the picture as `entry` says (from the main menu it is already
// there), clears the previous circuit's numbers, draws the menu, starts
// the clock and answers keys: "1" to "8" clear the screen, stop the clock
// and start a run of that kind, "9" goes back to the main menu, F1 shows
// the help page and comes back. Any other key sounds the chime.
NextScreen CircuitMenu(ProgramState& state, MenuEntry entry);

}  // namespace keldrix
