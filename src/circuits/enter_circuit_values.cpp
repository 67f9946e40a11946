// Data entry for one circuit: prompts in the window on the right, fields
// edited by the engineering entry routines, echoes onto the schematic.
#include "circuits/enter_circuit_values.h"

#include <string>

#include "circuits/circuit_presentation.h"
#include "engvalues/enter_value.h"
#include "help/panels.h"
#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

constexpr int kWindowTop = 13, kWindowLeft = 42, kWindowRight = 78;
constexpr Frame kFrameStyle = Frame::SingleLines;
constexpr int kPromptColumn = 44;

void PrintPrompt(TextConsole& console, const ColourScheme& scheme, int row,
                 std::string_view prompt) {
  console.SetTextColours(scheme.prompt);
  console.MoveCursor(row, kPromptColumn);
  console.WriteText(prompt, true);
}

// Runs the value's entry routine once. A fault inside it (a number beyond
// the single range) abandons the entry: the value keeps what it held and
// the text what was typed.
void EnterOnce(ScreenContext& context, const ValueEntry& entry, int row, std::string& text,
               float& number) {
  context.steps.Run([&] {
    if (entry.submultiple) {
      EnterSubmultipleValue(context.console, text, row, entry.fieldColumn, entry.fieldWidth,
                            context.scheme.entryField, number);
    } else {
      EnterMultipleValue(context.console, text, row, entry.fieldColumn, entry.fieldWidth,
                         context.scheme.entryField, number);
    }
  });
}

}  // namespace

void EnterCircuitValues(ScreenContext& context, CircuitKind kind, CircuitInputs& inputs) {
  TextConsole& console = context.console;
  const CircuitPresentation& look = PresentationOf(kind);

  DrawWindow(console, {kWindowTop, kWindowLeft, look.entryWindowBottom, kWindowRight}, kFrameStyle,
             Shadow::Without, context.scheme.dataEntryFrame, "[ Data Entry ]");
  DrawHelpPanel(console, context.scheme);

  for (std::size_t k = 0; k < look.slots.size(); ++k) {
    const ValueSlot& slot = look.slots[k];
    const ValueEntry entry = EntryOf(slot.value, kind);
    std::string& text = TextOf(inputs, slot.value);
    float& number = NumberOf(inputs, slot.value);

    PrintPrompt(console, context.scheme, slot.promptRow, Cp437FromUtf8(entry.prompt));
    do {
      EnterOnce(context, entry, slot.promptRow, text, number);
    } while (slot.value == CircuitValue::Voltage && number > kMaximumVoltage);

    FastPrint(console, text + Cp437FromUtf8(entry.unit), {slot.echoRow, slot.echoColumn},
              TextAttrOf(context.scheme.echo));
    if (k + 1 < look.slots.size()) {
      const int dividerRow = slot.promptRow + 1;
      DrawDivider(console, {dividerRow, kWindowLeft, dividerRow, kWindowRight}, kFrameStyle,
                  DividerRun::Across, context.scheme.dataEntryFrame);
    }
  }

  if (IsSeries(kind)) {
    DrawSeriesFormulae(console, context.scheme);
  } else {
    DrawParallelFormulae(console, context.scheme);
  }
}

}  // namespace keldrix
