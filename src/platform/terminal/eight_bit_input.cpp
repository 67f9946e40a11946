// Byte-wise keyboard input with all eight bits.
//
// The curses library strips the eighth bit of every byte wgetch returns
// unless meta mode is on. It switches meta mode on by itself for a terminal
// that passes eight bits (the usual case), but not for a keyboard that is
// not a terminal, as in the tests that feed it from a pipe. This switches it
// on everywhere without sending the terminal's meta-on string once more.
// Kept apart because the terminal description's header defines macros
// named like ordinary words.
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
