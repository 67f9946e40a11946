// Kept apart because the terminal description's header defines macros
// named like ordinary words.
#include "platform/terminal/terminal_type.h"

#include <term.h>
#include <unistd.h>

#include "platform/terminal/curses_wide.h"

namespace keldrix {

TerminalTypeFit CheckTerminalType(const char* type) {
  if (type == nullptr || *type == '\0') return TerminalTypeFit::Unknown;
  int status = 0;
  TERMINAL* const previous = cur_term;
  if (setupterm(type, STDOUT_FILENO, &status) != OK) {
    set_curterm(previous);
    return TerminalTypeFit::Unknown;
  }
  const char* const moveTo = tigetstr("cup");
  const bool addressable = moveTo != nullptr && moveTo != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  set_curterm(previous);
  return addressable ? TerminalTypeFit::Usable : TerminalTypeFit::NoCursorAddressing;
}

}  // namespace keldrix
