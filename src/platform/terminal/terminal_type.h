// Whether the terminal can show the program at all.
//
// The screen is drawn by moving the cursor to each changed cell; a
// terminal type without cursor addressing (TERM=dumb, a printing terminal)
// would print the cells one after another and scroll. Such a type is
// refused before anything is sent to the terminal, with one line that says
// why.
#pragma once

namespace keldrix {

// True when the terminal description in use (set up by the curses library,
// which has read it; nothing is sent) offers cursor addressing.
bool AddressesTheCursor();

}  // namespace keldrix
