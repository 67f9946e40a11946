// The complex numbers menu: its window over the menu picture, the key loop
// with the live clock, and the help page on F1.
#include "complex/complex_menu.h"

#include "effects/chime.h"
#include "effects/menu_keys.h"
#include "help/help_pages.h"
#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

constexpr int kChoiceColumn = 30;
// The menu's background picture, kept in the main library for the return
// from the help page.
constexpr int kMenuPictureWord = 3772;

void DrawMenu(TextConsole& console, const ColourScheme& scheme) {
  const TextAttr text = TextAttrOf(scheme.menuText);
  DrawWindow(console, {6, 25, 14, 56}, Frame::DoubleHorizontals, Shadow::Without, scheme.menuFrame,
             "");
  FastPrint(console, "COMPLEX NUMBERS", {7, 33}, text);
  DrawDivider(console, {8, 25, 8, 56}, Frame::DoubleHorizontals, DividerRun::Across,
              scheme.menuFrame);
  FastPrint(console, Cp437FromUtf8("[1] Solve for R --► P"), {9, kChoiceColumn}, text);
  FastPrint(console, Cp437FromUtf8("[2] Solve for P --► R"), {10, kChoiceColumn}, text);
  FastPrint(console, "[3] Go To Main Menu", {11, kChoiceColumn}, text);
  DrawDivider(console, {12, 25, 12, 56}, Frame::DoubleHorizontals, DividerRun::Across,
              scheme.menuFrame);
  FastPrint(console, "Select Response   [ ]", {13, 32}, text);
  PrintAt(console, 13, 51, scheme.menuCursor, "_");
  PrintAt(console, 24, 28, scheme.menuHint, Cp437FromUtf8("╡  Press <F1> for Help  ╞"));
}

}  // namespace

ComplexMenuChoice ShowComplexMenu(ScreenContext& context, MenuClock& clock) {
  TextConsole& console = context.console;
  for (;;) {
    DrawMenu(console, context.scheme);
    clock.Start(console);
    bool redraw = false;
    while (!redraw) {
      const int code = ReadMenuKey(console, clock);
      if (code == kHelpKeyCode) {
        clock.Pause();
        ShowHelpPage(context, HelpPage::ComplexMenuHelp);
        ShowScreenRegion(console, {1, 1, 25, 80}, context.pictures.mainLibrary, kMenuPictureWord);
        redraw = true;
        continue;
      }
      switch (MenuChoiceOf(code)) {
        case 1:
          clock.Stop();
          return ComplexMenuChoice::RectangularToPolar;
        case 2:
          clock.Stop();
          return ComplexMenuChoice::PolarToRectangular;
        // The clock goes on running into the main menu, which starts it again.
        case 3:
          return ComplexMenuChoice::MainMenu;
        default:
          PlayChime(console);
          break;
      }
    }
  }
}

}  // namespace keldrix
