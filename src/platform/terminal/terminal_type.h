// Whether a terminal type can show the program at all.
//
// The screen is drawn by moving the cursor to each changed cell; a
// terminal type without cursor addressing (TERM=dumb, a printing terminal)
// would print the cells one after another and scroll. Such a type is
// refused before the terminal is touched, with one line that says why.
#pragma once

namespace keldrix {

enum class TerminalTypeFit { Usable, Unknown, NoCursorAddressing };

// Looks `type` (the value of TERM) up in the terminal descriptions. Reads
// the description only; nothing is sent to the terminal.
TerminalTypeFit CheckTerminalType(const char* type);

}  // namespace keldrix
