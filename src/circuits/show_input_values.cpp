// The input values window: dotted labels with the typed texts written over
// their right ends, so every value ends on the label's last column.
#include "circuits/show_input_values.h"

#include <string>

#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/wait_key.h"

namespace keldrix {
namespace {

// A value's typed text ends on this column; its unit follows.
constexpr int kValueEndColumn = 33;
constexpr int kLabelColumn = 6, kLabelColour = PcColour::LightGrey;
constexpr TextAttr kValueAttribute = TextAttrOf(PcColour::Yellow, PcColour::Black);

struct InputLine {
  int row;
  std::string_view label;
  const std::string& text;
  std::string_view unit;
  bool shown;
};

}  // namespace

void ShowInputValues(ScreenContext& context, const CircuitInputs& inputs) {
  TextConsole& console = context.console;
  DrawWindow(console, 2, 2, 8, 38, WindowFrame::SingleLines, PcColour::LightGreen, PcColour::Black,
             "[ Input Values ]");

  // The source voltage is always shown, whatever was typed for it.
  const InputLine lines[] = {
      {3, " Resistance.................", inputs.resistanceText, "Ω", inputs.resistance != 0},
      {4, " Inductance.................", inputs.inductanceText, "H", inputs.inductance != 0},
      {5, " Capacitance................", inputs.capacitanceText, "F", inputs.capacitance != 0},
      {6, " Source Voltage.............", inputs.voltageText, "V", true},
      {7, " Frequency..................", inputs.frequencyText, "Hz", inputs.frequency != 0},
  };
  for (const InputLine& line : lines) {
    console.SetTextColours(kLabelColour, PcColour::Black);
    console.MoveCursor(line.row, kLabelColumn);
    console.WriteText(line.label, true);
    if (line.shown) {
      const int column = kValueEndColumn - static_cast<int>(line.text.size());
      FastPrint(console, line.text + Cp437FromUtf8(line.unit), line.row, column, kValueAttribute);
    }
  }

  PrintAt(console, 25, 26, PcColour::Blinking(PcColour::LightCyan), PcColour::Black,
          "Press any key to continue ...");
  WaitForKeyPress(console);
}

}  // namespace keldrix
