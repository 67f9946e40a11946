/*
 * Paints the background, draws the window and reads the keys for the menus that share this look. A
 * menu calls them in that order, since the window lies on top of the picture. Each drawing call is
 * its own step, so a fault costs one element and not the whole menu.
 */
#include "shell/menu_window.h"

#include "effects/menu_keys.h"
#include "effects/wipes.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/show_screen_region.h"
#include "toolkit/text_attr.h"

namespace keldrix {
namespace {

constexpr Frame kFrame = Frame::DoubleHorizontals;
constexpr int kHintRow = 24, kHintColumn = 28;

}  // namespace

void PaintMenuBackground(ProgramState& state, MenuEntry entry, const MenuBackground& background) {
  TextConsole& console = state.console;
  switch (entry) {
    case MenuEntry::FromNavigation:
      state.steps.Run([&] {
        PatternWipeImage(console, background.navigationWipeStyle,
                         background.navigationWipeDirection, background.image);
      });
      break;
    case MenuEntry::FromHelp:
      state.steps.Run([&] {
        ShowScreenRegion(console, {1, 1, 25, 80}, state.pictures.mainLibrary,
                         background.libraryPicture);
      });
      break;
    case MenuEntry::FromStart:
    case MenuEntry::FromMenu:
      // Without the flag nothing is painted, and the window goes over whatever the previous screen
      // left.
      if (background.centreWipeFromStart) {
        state.steps.Run([&] { CentreWipeImage(console, 1, background.image); });
      }
      break;
  }
}

std::optional<int> ReadMenuKeyOrHelp(ProgramState& state, HelpPage help) {
  const int code = ReadMenuKey(state.console, state.clock);
  if (code != kHelpKeyCode) return code;
  // The clock is paused before the help page is drawn; the caller has to start it again when the
  // menu is re-entered.
  state.clock.Pause();
  state.steps.Run([&] { ShowHelpPage(state.context, help); });
  return std::nullopt;
}

void DrawMenuWindow(ProgramState& state, const MenuWindow& window) {
  TextConsole& console = state.console;
  const ColourScheme& scheme = state.scheme;
  state.steps.Run(
      [&] { DrawWindow(console, window.frame, kFrame, Shadow::Without, scheme.menuFrame, ""); });
  // A divider is a box one row high across the frame's full width: for the main menu {7, 27, 7,
  // 53} and {11, 27, 11, 53}.
  for (const int row : {window.firstDividerRow, window.secondDividerRow}) {
    state.steps.Run([&] {
      DrawDivider(console, {row, window.frame.left, row, window.frame.right}, kFrame,
                  DividerRun::Across, scheme.menuFrame);
    });
  }
  // Each text goes straight into the screen.
  for (const MenuText& line : window.texts) {
    state.steps.Run([&] {
      FastPrint(console, line.text, {line.row, line.column}, TextAttrOf(scheme.menuText));
    });
  }
  // This follows the texts because the prompt text writes a blank into the same cell and would
  // wipe out the "_".
  state.steps.Run([&] {
    PrintAt(console, window.cursorRow, int{window.cursorColumn}, scheme.menuCursor, "_");
  });
  state.steps.Run([&] {
    PrintAt(console, kHintRow, int{kHintColumn}, state.scheme.*window.hintColours, window.hint);
  });
}

}  // namespace keldrix
