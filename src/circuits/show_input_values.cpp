// The input values window: dotted labels with the typed texts written over
// their right ends, so every value ends on the label's last column.
#include "circuits/show_input_values.h"

#include "circuits/value_rows.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/wait_key.h"

namespace keldrix {
namespace {}  // namespace

void ShowInputValues(ScreenContext& context, const CircuitInputs& inputs) {
  TextConsole& console = context.console;
  const ColourScheme& scheme = context.scheme;
  DrawWindow(console, {2, 2, 8, 38}, Frame::SingleLines, Shadow::Without, scheme.inputValuesFrame,
             "[ Input Values ]");

  for (const ValueRow& row : InputValueRows(inputs)) {
    console.SetTextColours(scheme.inputValueLabel);
    console.MoveCursor(row.row, row.labelColumn);
    console.WriteText(row.label, true);
    if (row.print != ValuePrint::None) {
      FastPrint(console, row.value, {row.row, row.valueColumn}, TextAttrOf(scheme.inputValue));
    }
  }

  PrintAt(console, 25, 26, scheme.continuePrompt, "Press any key to continue ...");
  WaitForKeyPress(console);
}

}  // namespace keldrix
