// What the main menu and the circuit menu share: how their background
// picture comes in, and their window (a double-across frame in yellow on
// cyan with two dividers, the texts in red on cyan, the blinking cursor
// cell and the help hint on row 24). Every call is a step of its own.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "effects/wipes.h"
#include "help/help_pages.h"
#include "shell/next_screen.h"
#include "shell/program_state.h"
#include "toolkit/box.h"
#include "toolkit/screen_image.h"

namespace keldrix {

struct MenuText {
  int row;
  int column;
  std::string_view text;
};

struct MenuBackground {
  const ScreenImage& image;
  // The pattern wipe that paints it on the way back from the navigation
  // prompt.
  WipeStyle navigationWipeStyle;
  int navigationWipeDirection;
  // Where the main library keeps the same picture, for the way back from
  // the help page.
  int libraryPicture;
  // Whether the menu wipes the picture in from the centre when it is
  // entered from the start (else it is already there).
  bool centreWipeFromStart;
};

// Paints the menu's background as `entry` asks.
void PaintMenuBackground(ProgramState& state, MenuEntry entry, const MenuBackground& background);

struct MenuWindow {
  Box frame;
  int firstDividerRow, secondDividerRow;
  std::span<const MenuText> texts;
  int cursorRow, cursorColumn;         // the blinking "_" of "Select Response [ ]"
  Colours ColourScheme::*hintColours;  // the hint stands at row 24, column 28
  std::string_view hint;
};

void DrawMenuWindow(ProgramState& state, const MenuWindow& window);

// Waits for a menu key with the clock running and returns its code, except
// for F1: that pauses the clock, shows `help` and returns nothing, and the
// menu is then entered again from the help page.
std::optional<int> ReadMenuKeyOrHelp(ProgramState& state, HelpPage help);

}  // namespace keldrix
