// The error line and its one-second wait. It keeps no state, so a fault can
// be recovered from any number of times.
#include "shell/recover_from_error.h"

#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/waits.h"

namespace keldrix {

void RecoverFromError(TextConsole& console, const ColourScheme& scheme) {
  // PrintAt leaves the current colours those of the error line (white on
  // black), as the screens that go on after a fault expect.
  PrintAt(console, 25, 14, scheme.errorLine, kErrorMessage);
  WaitSeconds(console, 1);
}

void InstallRecoverFromError(ProgramState& state) {
  TextConsole& console = state.console;
  const ColourScheme& scheme = state.scheme;
  state.steps.InstallRecovery(
      [&console, &scheme](const Fault&) { RecoverFromError(console, scheme); });
}

}  // namespace keldrix
