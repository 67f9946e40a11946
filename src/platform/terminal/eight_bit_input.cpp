// Byte-wise keyboard input with all eight bits.
//
// The curses library strips the eighth bit of every byte wgetch returns
// unless meta mode is on, and switching meta mode on also sends the
// terminal's meta-on string, which on xterm makes Alt set the eighth bit
// instead of sending Esc (and is not undone at the end). So meta mode is
// switched on with that string held back for the moment. Kept apart because
// the terminal description's header defines macros named like ordinary
// words.
#include <term.h>

#include "platform/terminal/curses_wide.h"
#include "platform/terminal/terminal_keys.h"

namespace keldrix {

void AcceptEightBitInput() {
  char* const metaOn = meta_on;
  meta_on = nullptr;
  meta(stdscr, TRUE);
  meta_on = metaOn;
}

}  // namespace keldrix
