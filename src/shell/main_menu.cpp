/*
 * Shows the main menu and turns a key into the next screen. The picture goes down first, the date
 * and the window are drawn over it, and only then does the clock start and the key loop begin.
 * Drawing and sounds run as separate steps, so a fault in one still lets the next go ahead.
 */
#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "effects/chime.h"
#include "effects/clock_text.h"
#include "effects/menu_keys.h"
#include "effects/pause_ticks.h"
#include "effects/wipes.h"
#include "help/help_pages.h"
#include "shell/menu_window.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

// The blank between the brackets must be the window's cursor cell: the last text starts in column
// 31 and its "[" is the 18th character, column 48, which puts the blank in column 49.
constexpr std::array<MenuText, 5> kMenuTexts = {{
    {6, 30, " AC CIRCUIT SOLUTIONS "},
    {8, 30, "[1] AC Circuits"},
    {9, 30, "[2] Complex Numbers"},
    {10, 30, "[3] Return to System"},
    {12, 31, "Select Response  [ ]"},
}};

void DrawMenu(ProgramState& state) {
  TextConsole& console = state.console;
  state.steps.Run([&] { ShowDate(console, state.scheme.dateText, state.scheme.dateFrame, 22, 4); });
  DrawMenuWindow(state, {.frame = {5, 27, 13, 53},
                         .firstDividerRow = 7,
                         .secondDividerRow = 11,
                         .texts = kMenuTexts,
                         .cursorRow = 12,
                         .cursorColumn = 49,
                         .hintColours = &ColourScheme::mainMenuHint,
                         .hint = "   Press <F1> for Help   "});
}

}  // namespace

NextScreen MainMenu(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  PaintMenuBackground(state, entry,
                      {.image = state.pictures.mainMenuImage,
                       .navigationWipeStyle = WipeStyle::Columns,
                       .navigationWipeDirection = 2,
                       .libraryPicture = kMainMenuPicture,
                       // Entered from a menu (not a way in) it is painted as from the start.
                       .centreWipeFromStart = true});
  DrawMenu(state);
  state.clock.Start(console);
  for (;;) {
    const std::optional<int> code = ReadMenuKeyOrHelp(state, HelpPage::MainMenuHelp);
    // The help page has covered the menu and the clock is paused, so the menu is entered afresh to
    // repaint and start the clock again.
    if (!code) return ToMainMenu(MenuEntry::FromHelp);
    switch (MenuChoiceOf(*code)) {
      case 1:
        // This wipe runs before the return so that the circuits picture already stands when the
        // circuit menu is entered.
        state.steps.Run([&] {
          PatternWipeImage(console, WipeStyle::Sweep, 1, state.pictures.circuitMenuImage);
        });
        state.steps.Run([&] { PauseTicks(console, 5); });
        return ToCircuitMenu(MenuEntry::FromMenu);
      case 2:
        return ToComplexMenu(MenuEntry::FromMenu);
      case 3:
        return ToExit();
      default:
        state.steps.Run([&] { PlayChime(console); });
        break;
    }
  }
}

}  // namespace keldrix
