// The title sequence: about four seconds of the program's face before the
// main menu. Each title line is handed to SpreadText as its two halves, the
// left one ending in column 40 and the right one starting in column 41, so
// the line grows outwards from the centre with a click per step.
#include "shell/title_sequence.h"

#include "effects/spread_text.h"
#include "effects/wipes.h"
#include "toolkit/explode_window.h"
#include "toolkit/pc_colour.h"
#include "toolkit/waits.h"

namespace keldrix {
namespace {

constexpr int kCentreColumn = 40;
constexpr int kStepTicks = 1;
constexpr int kClickHertz = 600;
constexpr int kClicksOn = 0;
constexpr int kTicksBetweenLines = 6;
constexpr int kSecondsOnShow = 2;

// Every line splits into equal halves; a line inside the box fits its 28
// inner columns, and the one below it fits the row.
constexpr bool TitleLinesFit() {
  for (const TitleLine& line : kTitleLines) {
    const bool insideBox = line.row >= 9 && line.row <= 15;
    if (line.text.size() % 2 != 0 || line.text.size() > (insideBox ? 28u : 80u)) return false;
  }
  return true;
}
static_assert(TitleLinesFit());

}  // namespace

void ShowTitleSequence(ProgramState& state) {
  TextConsole& console = state.console;
  state.steps.Run([&] { CentreWipeImage(console, 2, state.pictures.titleImage); });
  // The box's inside is rows 9-15, columns 27-54, framed in single red
  // lines, growing from the centre with a shadow.
  state.steps.Run([&] {
    ExplodeWindow(console, {9, 27, 15, 54}, "", Frame::SingleLines, Growth::FromCentre,
                  Shadow::With, state.scheme.titleBox);
  });
  for (std::size_t i = 0; i < kTitleLines.size(); ++i) {
    const TitleLine& line = kTitleLines[i];
    const std::size_t half = line.text.size() / 2;
    state.steps.Run([&] {
      SpreadText(console, line.row, kCentreColumn, state.scheme.titleText,
                 line.text.substr(0, half), line.text.substr(half), kStepTicks, kClickHertz,
                 kClicksOn);
    });
    if (i + 1 < kTitleLines.size()) {
      state.steps.Run([&] { WaitTicks(console, kTicksBetweenLines); });
    }
  }
  state.steps.Run([&] { WaitSeconds(console, kSecondsOnShow); });
}

}  // namespace keldrix
