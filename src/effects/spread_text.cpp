// SpreadText: the title banner's animation. Step k shows the first k
// characters of the left text ending in the centre column and the last k
// characters of the right text starting just after it, so both halves
// slide outwards from the centre; each step clicks (a short silence, then
// a short tone) and waits `ticks` ticks.
#include "effects/spread_text.h"

#include <algorithm>

#include "toolkit/tone.h"
#include "toolkit/waits.h"

namespace keldrix {
namespace {
constexpr double kClickTicks = 0.05;
constexpr int kQuiet = 1;
}  // namespace

void SpreadText(TextConsole& console, int row, int column, Colours colours,
                std::string_view leftText, std::string_view rightText, int ticks, int frequency,
                int quiet) {
  console.SetTextColours(colours);
  const bool clicks = quiet != kQuiet;
  for (std::size_t k = 1; k <= leftText.size(); ++k) {
    if (clicks) PlayTone(console, 0, kClickTicks);
    console.MoveCursor(row, column - static_cast<int>(k) + 1);
    console.WriteText(leftText.substr(0, k), true);

    console.MoveCursor(row, column + 1);
    if (clicks) PlayTone(console, frequency, kClickTicks);
    const std::size_t shown = std::min(k, rightText.size());
    console.WriteText(rightText.substr(rightText.size() - shown), true);

    WaitTicks(console, ticks);
  }
}

}  // namespace keldrix
