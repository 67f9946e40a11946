#include "shell/navigation_prompt.h"

#include <array>
#include <string>

#include "effects/chime.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/wait_key.h"

namespace keldrix {
namespace {

struct HotLetter {
  std::string_view letter;
  int column;  // on row 25
};

constexpr std::array<HotLetter, 4> kHotLetters = {{{"R", 8}, {"L", 25}, {"M", 47}, {"E", 69}}};
static_assert(kNavigationBar.size() == 76, "the bar fills columns 3 to 78");

// Upper-cases the letters a to z only; every other character stays.
std::string UpperCased(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

NextScreen Repeat(ProgramState& state) {
  TextConsole& console = state.console;
  state.steps.Run([&] {
    FastPrint(console, std::string(80, ' '), {25, 1}, TextAttrOf(state.scheme.navigationBlank));
  });
  const float activity = state.lastActivity;
  if (activity == kActivityRectangularToPolar) {
    return ToRectangularToPolar(ConversionEntry::Repeat);
  }
  if (activity == kActivityPolarToRectangular) {
    return ToPolarToRectangular(ConversionEntry::Repeat);
  }
  const int menuKey = static_cast<int>(activity - kActivityBeforeFirstCircuit);
  if (menuKey >= MenuKeyOf(CircuitKind::SeriesRL) &&
      menuKey <= MenuKeyOf(CircuitKind::ParallelRLC) &&
      activity == static_cast<float>(menuKey) + kActivityBeforeFirstCircuit) {
    // Row 24 holds the results' key hint; the run redraws the rest itself.
    state.steps.Run(
        [&] { PrintAt(console, 24, 1, state.scheme.navigationBlank, std::string(79, ' ')); });
    return ToCircuitRun(static_cast<CircuitKind>(menuKey));
  }
  // Every calculation records its activity before the bar is shown, so
  // this is never reached; the main menu is the safe way on.
  return ToMainMenu(MenuEntry::FromNavigation);
}

NextScreen LastMenu(const ProgramState& state) {
  if (state.lastMenu == kMenuComplexNumbers) return ToComplexMenu(MenuEntry::FromNavigation);
  if (state.lastMenu == kMenuCircuits) return ToCircuitMenu(MenuEntry::FromNavigation);
  return ToMainMenu(MenuEntry::FromNavigation);  // never reached, as above
}

}  // namespace

NextScreen NavigationPrompt(ProgramState& state) {
  TextConsole& console = state.console;
  state.steps.Run([&] { PrintAt(console, 25, 3, state.scheme.navigationBar, kNavigationBar); });
  for (const HotLetter& hot : kHotLetters) {
    state.steps.Run([&] {
      FastPrint(console, hot.letter, {25, hot.column},
                TextAttrOf(state.scheme.navigationKeyLetter));
    });
  }
  for (;;) {
    const std::string key = UpperCased(WaitForKeyPress(console));
    if (key == "R") return Repeat(state);
    if (key == "L") return LastMenu(state);
    if (key == "M") return ToMainMenu(MenuEntry::FromNavigation);
    if (key == "E") return ToExit();
    state.steps.Run([&] { PlayChime(console); });
  }
}

}  // namespace keldrix
