#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "effects/chime.h"
#include "effects/clock_text.h"
#include "effects/menu_keys.h"
#include "effects/pause_ticks.h"
#include "effects/wipes.h"
#include "help/help_pages.h"
#include "shell/menu_texts.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

constexpr std::array<MenuText, 5> kMenuTexts = {{
    {6, 30, " AC CIRCUIT SOLUTIONS "},
    {8, 30, "[1] AC Circuits"},
    {9, 30, "[2] Complex Numbers"},
    {10, 30, "[3] Return to System"},
    {12, 31, "Select Response  [ ]"},
}};

void PaintBackground(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  const Pictures& pictures = state.pictures;
  switch (entry) {
    case MenuEntry::FromNavigation:
      state.RunStep([&] { PatternWipeImage(console, 6, 2, pictures.mainMenuImage); });
      break;
    case MenuEntry::FromHelp:
      state.RunStep(
          [&] { ShowScreenRegion(console, 1, 1, 25, 80, pictures.mainLibrary, kMainMenuPicture); });
      break;
    case MenuEntry::FromStart:
    case MenuEntry::FromMenu:  // not a way into this menu; painted as from the start
      state.RunStep([&] { CentreWipeImage(console, 1, pictures.mainMenuImage); });
      break;
  }
}

void DrawMenu(ProgramState& state) {
  TextConsole& console = state.console;
  state.RunStep([&] {
    ShowDate(console, PcColour::White, PcColour::Black, PcColour::Red, PcColour::Black, 22, 4);
  });
  state.RunStep([&] {
    DrawWindow(console, 5, 27, 13, 53, kMenuFrame, PcColour::Yellow, PcColour::Cyan, "");
  });
  state.RunStep(
      [&] { DrawDivider(console, 7, 27, 7, 53, kMenuFrame, PcColour::Yellow, PcColour::Cyan); });
  state.RunStep(
      [&] { DrawDivider(console, 11, 27, 11, 53, kMenuFrame, PcColour::Yellow, PcColour::Cyan); });
  WriteMenuTexts(state, kMenuTexts);
  state.RunStep(
      [&] { PrintAt(console, 12, 49, PcColour::Blinking(PcColour::Red), PcColour::Cyan, "_"); });
  state.RunStep([&] {
    PrintAt(console, 24, 28, PcColour::White, PcColour::Black, "   Press <F1> for Help   ");
  });
}

}  // namespace

NextScreen MainMenu(ProgramState& state, MenuEntry entry) {
  TextConsole& console = state.console;
  PaintBackground(state, entry);
  DrawMenu(state);
  state.clock.Start(console);
  for (;;) {
    const int code = ReadMenuKey(console, state.clock);
    if (code == kHelpKeyCode) {
      state.clock.Pause(console);
      state.RunStep([&] { ShowHelpPage(state.context, HelpPage::MainMenuHelp); });
      return ToMainMenu(MenuEntry::FromHelp);
    }
    switch (MenuChoiceOf(code)) {
      case 1:
        state.RunStep([&] { PatternWipeImage(console, 0, 1, state.pictures.circuitMenuImage); });
        state.RunStep([&] { PauseTicks(console, 5); });
        return ToCircuitMenu(MenuEntry::FromMenu);
      case 2:
        return ToComplexMenu(MenuEntry::FromMenu);
      case 3:
        return ToExit();
      default:
        state.RunStep([&] { PlayChime(console); });
        break;
    }
  }
}

}  // namespace keldrix
