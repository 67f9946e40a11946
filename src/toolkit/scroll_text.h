// ScrollText: a text rotating in place around a centre column until a key.
#pragma once

#include <string_view>

#include "toolkit/text_console.h"

namespace keldrix {

// centre 0 becomes 40 (stored back). Rotates one character every 0.1 s;
// returns when a key has been pressed, the key used up.
void ScrollText(TextConsole& console, int row, int& centre, Colours colours, std::string_view text);

}  // namespace keldrix
