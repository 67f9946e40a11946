// What comes next: the value every screen of the shell returns.
//
// No screen calls the next one. Each hands back which screen follows and
// how it is entered, and the screen loop (screen_loop.h) runs it, so moving
// between screens any number of times never deepens the stack.
#pragma once

#include "circuits/circuit_types.h"
#include "complex/conversions.h"

namespace keldrix {

// How a menu is entered; it decides how the menu's picture is painted.
enum class MenuEntry {
  FromStart,       // main menu: after the title and from the circuit menu's 9
  FromMenu,        // circuit menu from the main menu's 1; complex menu from its 2
  FromNavigation,  // from the navigation prompt (and the complex menu's 3)
  FromHelp,        // after the menu's own help page
};

enum class ScreenId {
  MainMenu,
  CircuitMenu,
  ComplexMenu,
  RectangularToPolar,
  PolarToRectangular,
  CircuitRun,
  NavigationPrompt,
  Exit,
};

struct NextScreen {
  ScreenId screen = ScreenId::MainMenu;
  MenuEntry entry = MenuEntry::FromStart;               // the three menus
  ConversionEntry conversion = ConversionEntry::First;  // the two conversions
  CircuitKind kind = CircuitKind::SeriesRL;             // a circuit run

  friend bool operator==(const NextScreen&, const NextScreen&) = default;
};

constexpr NextScreen ToMainMenu(MenuEntry entry) {
  return {ScreenId::MainMenu, entry};
}
constexpr NextScreen ToCircuitMenu(MenuEntry entry) {
  return {ScreenId::CircuitMenu, entry};
}
constexpr NextScreen ToComplexMenu(MenuEntry entry) {
  return {ScreenId::ComplexMenu, entry};
}
constexpr NextScreen ToRectangularToPolar(ConversionEntry entry) {
  return {ScreenId::RectangularToPolar, MenuEntry::FromStart, entry};
}
constexpr NextScreen ToPolarToRectangular(ConversionEntry entry) {
  return {ScreenId::PolarToRectangular, MenuEntry::FromStart, entry};
}
constexpr NextScreen ToCircuitRun(CircuitKind kind) {
  return {ScreenId::CircuitRun, MenuEntry::FromStart, ConversionEntry::First, kind};
}
constexpr NextScreen ToNavigationPrompt() {
  return {ScreenId::NavigationPrompt};
}
constexpr NextScreen ToExit() {
  return {ScreenId::Exit};
}

}  // namespace keldrix
