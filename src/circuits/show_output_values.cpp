// The output values window: one labelled row per quantity, each value
// printed as its formatter made it or as the fixed text that replaces it
// where the formatter's range ends (see value_rows.h).
#include "circuits/show_output_values.h"

#include "circuits/value_rows.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {}  // namespace

void ShowOutputValues(ScreenContext& context, const CircuitResults& results, bool series) {
  TextConsole& console = context.console;
  const ColourScheme& scheme = context.scheme;
  DrawWindow(console, {10, 42, 23, 78}, Frame::DoubleHorizontals, Shadow::Without,
             scheme.resultsFrame, "[ Output Values ]");
  for (const ValueRow& row : OutputValueRows(results, series)) {
    console.SetTextColours(scheme.resultLabel);
    console.MoveCursor(row.row, row.labelColumn);
    console.WriteText(row.label, true);
    // Printing a value is one step: a fault inside it leaves the row as far
    // as it got and the window goes on with the next row.
    context.steps.Run([&] {
      switch (row.print) {
        case ValuePrint::None:
          break;
        case ValuePrint::LineEnd:
          console.SetTextColours(scheme.resultValue);
          console.MoveCursor(row.row, row.valueColumn);
          console.WriteText(row.value, true);
          break;
        case ValuePrint::AtColumn:
        case ValuePrint::Cells: {
          int column = row.valueColumn;
          PrintAt(console, row.row, column, scheme.resultValue, row.value);
          break;
        }
      }
    });
  }
}

}  // namespace keldrix
