// One circuit run: the work area, the title box and schematic, data entry,
// the computation and the two results screens.
#include "circuits/run_circuit.h"

#include "circuits/circuit_presentation.h"
#include "circuits/compute_circuit.h"
#include "circuits/enter_circuit_values.h"
#include "circuits/show_input_values.h"
#include "circuits/show_output_values.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

constexpr int kTitleRow = 11;

// A component the circuit does not have counts as zero in the computation
// and on the input values screen, whatever an earlier run left in it.
void ZeroMissingComponents(CircuitKind kind, CircuitInputs& inputs) {
  switch (kind) {
    case CircuitKind::SeriesLC:
    case CircuitKind::ParallelLC:
      inputs.resistance = 0;
      break;
    case CircuitKind::SeriesRC:
    case CircuitKind::ParallelRC:
      inputs.inductance = 0;
      break;
    case CircuitKind::SeriesRL:
    case CircuitKind::ParallelRL:
      inputs.capacitance = 0;
      break;
    case CircuitKind::SeriesRLC:
    case CircuitKind::ParallelRLC:
      break;
  }
}

}  // namespace

void RunCircuit(ScreenContext& context, CircuitKind kind, CircuitInputs& inputs,
                CircuitResults& results) {
  TextConsole& console = context.console;
  const CircuitPresentation& look = PresentationOf(kind);
  const TitleBox& box = look.titleBox;

  // Only the work area on the right is blanked: on a repeated run the
  // previous input values window stays until it is drawn again.
  DrawWindow(console, {10, 42, 23, 78}, Frame::None, Shadow::Without, context.scheme.workAreaBlank,
             "");
  DrawWindow(console, box.frame, Frame::DoubleVerticals, Shadow::Without,
             context.scheme.*box.frameColours, "");
  int titleColumn = box.titleColumn;
  PrintAt(console, kTitleRow, titleColumn, context.scheme.circuitTitle, box.title);
  ShowScreenRegion(console, {11, 4, 22, 37}, context.pictures.mainLibrary, look.schematicWord);

  ZeroMissingComponents(kind, inputs);
  EnterCircuitValues(context, kind, inputs);
  results = ComputeCircuit(kind, inputs, context.steps);

  ShowInputValues(context, inputs);
  ShowOutputValues(context, results, IsSeries(kind));
}

}  // namespace keldrix
