/*
 * Maps the screen named in a NextScreen to its function, passing on the field that screen uses,
 * and feeds the answer back in until it is Exit.
 */
#include "shell/screen_loop.h"

#include "shell/calculation_screens.h"
#include "shell/circuit_menu.h"
#include "shell/exit_program.h"
#include "shell/main_menu.h"
#include "shell/navigation_prompt.h"

namespace keldrix {

NextScreen RunScreen(ProgramState& state, const NextScreen& screen) {
  switch (screen.screen) {
    case ScreenId::MainMenu:
      return MainMenu(state, screen.entry);
    case ScreenId::CircuitMenu:
      return CircuitMenu(state, screen.entry);
    case ScreenId::ComplexMenu:
      return ComplexMenuScreen(state, screen.entry);
    // Both conversions share one function, so the screen id goes along to tell them apart.
    case ScreenId::RectangularToPolar:
    case ScreenId::PolarToRectangular:
      return ConversionScreen(state, screen.screen, screen.conversion);
    case ScreenId::CircuitRun:
      return CircuitRunScreen(state, screen.kind);
    case ScreenId::NavigationPrompt:
      return NavigationPrompt(state);
    case ScreenId::Exit:
      break;
  }
  return ToExit();
}

int RunScreenLoop(ProgramState& state, NextScreen first) {
  NextScreen next = first;
  while (next.screen != ScreenId::Exit) next = RunScreen(state, next);
  // Runs even when `first` is already Exit, as the loop body is then skipped.
  ExitProgram(state);
  return kExitSuccess;
}

}  // namespace keldrix
