/*
 * Runs each screen's work as steps through state.steps and returns the next screen as a value, so
 * that screens do not call one another. The complex menu turns the user's choice into a
 * destination, while conversions and circuit runs lead to the navigation prompt. Those two set
 * lastActivity and lastMenu only after their step has returned, so the prompt finds the
 * calculation just left.
 */
#include "shell/calculation_screens.h"

#include "circuits/run_circuit.h"
#include "complex/complex_menu.h"
#include "effects/wipes.h"

namespace keldrix {

NextScreen ComplexMenuScreen(ProgramState& state, MenuEntry entry) {
  const WipeStyle style =
      entry == MenuEntry::FromNavigation ? WipeStyle::Every41st : WipeStyle::Every10th;
  state.steps.Run(
      [&] { PatternWipeImage(state.console, style, 1, state.pictures.complexMenuImage); });
  // A fault escaping the menu abandons it; the main menu is its own way out.
  ComplexMenuChoice choice = ComplexMenuChoice::MainMenu;
  // The picture is wiped in by a step of its own before this one, as the menu is shown over it.
  state.steps.Run([&] { choice = ShowComplexMenu(state.context, state.clock); });
  switch (choice) {
    case ComplexMenuChoice::RectangularToPolar:
      return ToRectangularToPolar(ConversionEntry::First);
    case ComplexMenuChoice::PolarToRectangular:
      return ToPolarToRectangular(ConversionEntry::First);
    case ComplexMenuChoice::MainMenu:
      break;
  }
  return ToMainMenu(MenuEntry::FromNavigation);
}

NextScreen ConversionScreen(ProgramState& state, ScreenId which, ConversionEntry entry) {
  if (which == ScreenId::RectangularToPolar) {
    state.steps.Run([&] { ConvertRectangularToPolar(state.context, entry); });
    state.lastActivity = kActivityRectangularToPolar;
  } else {
    state.steps.Run([&] { ConvertPolarToRectangular(state.context, entry); });
    state.lastActivity = kActivityPolarToRectangular;
  }
  state.lastMenu = kMenuComplexNumbers;
  return ToNavigationPrompt();
}

NextScreen CircuitRunScreen(ProgramState& state, CircuitKind kind) {
  state.steps.Run(
      [&] { RunCircuit(state.context, kind, state.circuitInputs, state.circuitResults); });
  // The menu key tells the circuits apart: Series RL, key 1, is recorded as
  // kActivityBeforeFirstCircuit + 1.
  state.lastActivity = kActivityBeforeFirstCircuit + static_cast<float>(MenuKeyOf(kind));
  state.lastMenu = kMenuCircuits;
  return ToNavigationPrompt();
}

}  // namespace keldrix
