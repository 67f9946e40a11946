#include "shell/exit_program.h"

#include "toolkit/pc_colour.h"

namespace keldrix {

void ExitProgram(ProgramState& state) {
  TextConsole& console = state.console;
  state.clock.Stop();
  state.steps.Run([&] { console.SetTextColours(state.scheme.screenOnExit); });
  state.steps.Run([&] { console.ClearScreen(); });
  // Present the cleared screen: a sleep that is already over shows it
  // without waiting.
  console.SleepUntil(console.ReadClock().monotonicNanos);
}

}  // namespace keldrix
