#include "shell/circuit_menu.h"

#include <array>
#include <string_view>

#include "effects/chime.h"
#include "effects/menu_keys.h"
#include "effects/wipes.h"
#include "help/help_pages.h"
#include "platform/cp437.h"
#include "shell/menu_texts.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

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

void PaintBackground(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  const Pictures& pictures = state.pictures;
  switch (entry) {
    case MenuEntry::FromNavigation:
      state.RunStep([&] { PatternWipeImage(console, 1, 1, pictures.circuitMenuImage); });
      break;
    case MenuEntry::FromHelp:
      state.RunStep([&] {
        ShowScreenRegion(console, 1, 1, 25, 80, pictures.mainLibrary, kCircuitMenuPicture);
      });
      break;
    case MenuEntry::FromMenu:  // the main menu has wiped the picture in already
    case MenuEntry::FromStart:
      break;
  }
}

// The numbers a run shows must not survive from the circuit before.
void ClearPreviousNumbers(ProgramState& state) {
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
  TextConsole& console = state.console;
  static const std::string hint = Cp437FromUtf8("╡  Press <F1> for Help  ╞");
  state.RunStep([&] {
    DrawWindow(console, 4, 24, 18, 57, kMenuFrame, PcColour::Yellow, PcColour::Cyan, "");
  });
  state.RunStep(
      [&] { DrawDivider(console, 6, 24, 6, 57, kMenuFrame, PcColour::Yellow, PcColour::Cyan); });
  state.RunStep(
      [&] { DrawDivider(console, 16, 24, 16, 57, kMenuFrame, PcColour::Yellow, PcColour::Cyan); });
  WriteMenuTexts(state, kMenuTexts);
  state.RunStep(
      [&] { PrintAt(console, 17, 49, PcColour::Blinking(PcColour::Red), PcColour::Cyan, "_"); });
  state.RunStep([&] { PrintAt(console, 24, 28, PcColour::Red, PcColour::Black, hint); });
}

}  // namespace

NextScreen CircuitMenu(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  PaintBackground(state, entry);
  ClearPreviousNumbers(state);
  DrawMenu(state);
  state.clock.Start(console);
  for (;;) {
    const int code = ReadMenuKey(console, state.clock);
    if (code == kHelpKeyCode) {
      state.clock.Pause(console);
      state.RunStep([&] { ShowHelpPage(state.context, HelpPage::CircuitMenuHelp); });
      return ToCircuitMenu(MenuEntry::FromHelp);
    }
    const int choice = MenuChoiceOf(code);
    if (choice >= MenuKeyOf(CircuitKind::SeriesRL) &&
        choice <= MenuKeyOf(CircuitKind::ParallelRLC)) {
      state.RunStep([&] { console.ClearScreen(); });
      state.clock.Stop();
      return ToCircuitRun(static_cast<CircuitKind>(choice));
    }
    if (choice == 9) return ToMainMenu(MenuEntry::FromStart);
    state.RunStep([&] { PlayChime(console); });
  }
}

}  // namespace keldrix
