// The three full-screen help pages, drawn from the help library, with the
// key hint rotating on row 24 until a key is pressed.
#include "help/help_pages.h"

#include "toolkit/pc_colour.h"
#include "toolkit/scroll_text.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

constexpr int kHintRow = 24;

// First word of each page's picture in the help library.
int FirstWordOf(HelpPage page) {
  switch (page) {
    case HelpPage::MainMenuHelp:
      return 2;
    case HelpPage::CircuitMenuHelp:
      return 1307;
    case HelpPage::ComplexMenuHelp:
      break;
  }
  return 2225;
}

// The five trailing blanks keep a gap between the end of the hint and its
// start as it rotates.
constexpr std::string_view kKeyHint = "Press any key to continue...     ";

}  // namespace

void ShowHelpPage(ScreenContext& context, HelpPage page) {
  TextConsole& console = context.console;
  console.ClearScreen();
  ShowScreenRegion(console, {1, 1, 25, 80}, context.pictures.helpLibrary, FirstWordOf(page));
  int centre = 40;
  ScrollText(console, kHintRow, centre, context.scheme.helpPageHint, kKeyHint);
}

}  // namespace keldrix
