/*
 * Shows the circuit menu and turns a key into the next screen. Each visit paints the background,
 * zeroes the last circuit's numbers, draws the window and starts the clock, in that order, and
 * then loops on keys until one leads elsewhere. Help also ends the visit: the menu is entered
 * afresh with MenuEntry::FromHelp, which lets the background be painted to suit.
 */
#include "shell/circuit_menu.h"

#include <array>
#include <string_view>

#include "effects/chime.h"
#include "effects/menu_keys.h"
#include "help/help_pages.h"
#include "platform/cp437.h"
#include "shell/menu_window.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

// Row, column and text of each line. Rows 6 and 16 are left free for the dividers that DrawMenu
// asks for, and the prompt's brackets must stay in step with its cursor: the text starts at column
// 31 and the blank between the brackets is its 19th character, so the cursor belongs at column 49.
constexpr std::array<MenuText, 11> kMenuTexts = {{
    {5, 30, "AC CIRCUITS TO SOLVE"},
    {7, 28, "[1] - Series RL Circuit"},
    {8, 28, "[2] - Series RC Circuit"},
    {9, 28, "[3] - Series LC Circuit"},
    {10, 28, "[4] - Series RLC Circuit"},
    {11, 28, "[5] - Parallel RL Circuit"},
    {12, 28, "[6] - Parallel RC Circuit"},
    {13, 28, "[7] - Parallel LC Circuit"},
    {14, 28, "[8] - Parallel RLC Circuit"},
    {15, 28, "[9] - Return to Main Menu"},
    {17, 31, "Select Response  [ ]"},
}};

// The numbers a run shows must not survive from the circuit before.
void ClearPreviousNumbers(ProgramState& state) {
  // Of the inputs only the voltage is zeroed here; the rest of the list is results.
  CircuitInputs& inputs = state.circuitInputs;
  CircuitResults& results = state.circuitResults;
  inputs.voltage = 0;
  results.resistorVoltageDrop = 0;
  results.capacitorVoltageDrop = 0;
  results.impedance = 0;
  results.inductorVoltageDrop = 0;
  results.truePower = 0;
  results.phaseAngle = 0;
  results.powerFactor = 0;
  results.inductiveReactance = 0;
  results.capacitiveReactance = 0;
  results.resonantFrequency = 0;
}

void DrawMenu(ProgramState& state) {
  // Converted once, on the first call, since the source text is UTF-8 and the box characters are
  // wanted in code page 437.
  static const std::string hint = Cp437FromUtf8("╡  Press <F1> for Help  ╞");
  DrawMenuWindow(state, {.frame = {4, 24, 18, 57},
                         .firstDividerRow = 6,
                         .secondDividerRow = 16,
                         .texts = kMenuTexts,
                         .cursorRow = 17,
                         .cursorColumn = 49,
                         .hintColours = &ColourScheme::menuHint,
                         .hint = hint});
}

}  // namespace

NextScreen CircuitMenu(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  PaintMenuBackground(state, entry,
                      {.image = state.pictures.circuitMenuImage,
                       .navigationWipeStyle = WipeStyle::Every19th,
                       .navigationWipeDirection = 1,
                       .libraryPicture = kCircuitMenuPicture,
                       // From the main menu, which has wiped the picture in already.
                       .centreWipeFromStart = false});
  // Done before any key is read, so a run chosen from this menu starts from zeros.
  ClearPreviousNumbers(state);
  DrawMenu(state);
  state.clock.Start(console);
  for (;;) {
    const std::optional<int> code = ReadMenuKeyOrHelp(state, HelpPage::CircuitMenuHelp);
    // No code means that help was shown, so the window has to be drawn again through a new visit.
    if (!code) return ToCircuitMenu(MenuEntry::FromHelp);
    const int choice = MenuChoiceOf(*code);
    // The range test makes the cast below valid: the circuit kinds are numbered by their menu
    // keys, so "4" becomes Series RLC.
    if (choice >= MenuKeyOf(CircuitKind::SeriesRL) &&
        choice <= MenuKeyOf(CircuitKind::ParallelRLC)) {
      state.steps.Run([&] { console.ClearScreen(); });
      state.clock.Stop();
      return ToCircuitRun(static_cast<CircuitKind>(choice));
    }
    if (choice == 9) return ToMainMenu(MenuEntry::FromStart);
    // Nothing is redrawn after a refused key; the loop just reads the next one.
    state.steps.Run([&] { PlayChime(console); });
  }
}

}  // namespace keldrix
