// NavigationPrompt: the bar on row 25 at the end of every calculation.
//
// It offers Repeat, Last menu, Main menu and Exit, each chosen by its
// letter in either case, and refers to the calculation just shown through
// lastActivity and lastMenu. Any other key, an extended one included,
// sounds the chime and leaves the bar as it is.
#pragma once

#include <string_view>

#include "shell/next_screen.h"
#include "shell/program_state.h"

namespace keldrix {

// The bar as it stands from column 3 to column 78; "▌" is code 221. The
// key letters go into the brackets afterwards.
inline constexpr std::string_view kNavigationBar =
    "    [ ]epeat    \xDD    [ ]ast menu     \xDD     [ ]ain menu     \xDD     [ ]xit     ";

NextScreen NavigationPrompt(ProgramState& state);

}  // namespace keldrix
