// The output values window: one labelled row per quantity, each value
// printed by its auto-scaling formatter or replaced by a fixed text where
// the formatter's range ends.
#include "circuits/show_output_values.h"

#include <string_view>

#include "engvalues/formatters.h"
#include "platform/cp437.h"
#include "toolkit/draw_window.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

constexpr int kLabelColumn = 44, kLabelColour = PcColour::LightGrey;
constexpr int kValueColour = PcColour::LightRed;
constexpr int kOhmsColumn = 68;      // PrintOhms
constexpr int kUnitsColumn = 69;     // PrintCurrent, PrintVoltage, PrintPower
constexpr int kPlainColumn = 70;     // PrintPercent, PrintAngle, PrintFrequency
constexpr int kBelowOneColumn = 72;  // " <<1Ω"
constexpr int kBeyondColumn = 70;    // kBeyondAmps, kBeyondWatts
constexpr float kLargest = 1000;
// Shown instead of a current or a power beyond kLargest.
constexpr std::string_view kBeyondAmps = ">>1000A";
constexpr std::string_view kBeyondWatts = ">>1000W";

using Formatter = void (*)(TextConsole&, int, int, int, int, float);

class OutputRows {
 public:
  explicit OutputRows(ScreenContext& context) : context_(context) {}

  void Label(int row, std::string_view label) {
    TextConsole& console = context_.console;
    console.SetTextColours(kLabelColour, PcColour::Black);
    console.MoveCursor(row, kLabelColumn);
    console.WriteText(label, true);
  }

  // A formatter call is one step: a fault inside it leaves the row as far
  // as it got and the window goes on with the next row.
  void Value(Formatter print, int row, int column, float value) {
    context_.steps.Run(
        [&] { print(context_.console, row, column, kValueColour, PcColour::Black, value); });
  }

  void Special(int row, int column, std::string_view text) {
    PrintAt(context_.console, row, column, kValueColour, PcColour::Black, Cp437FromUtf8(text));
  }

  // Reactances and impedance: nothing for zero, a mark below one ohm.
  void Ohms(int row, std::string_view label, float value) {
    Label(row, label);
    if (value == 0) return;
    if (value < 1) {
      Special(row, kBelowOneColumn, " <<1Ω");
    } else {
      Value(PrintOhms, row, kOhmsColumn, value);
    }
  }

  // Currents and powers beyond the formatters' reach show a fixed mark.
  void Limited(Formatter print, int row, std::string_view label, float value, bool beyond,
               std::string_view mark) {
    Label(row, label);
    if (value == 0) return;
    if (beyond) {
      Special(row, kBeyondColumn, mark);
    } else {
      Value(print, row, kUnitsColumn, value);
    }
  }

  void Plain(Formatter print, int column, int row, std::string_view label, float value) {
    Label(row, label);
    if (value != 0) Value(print, row, column, value);
  }

 private:
  ScreenContext& context_;
};

}  // namespace

void ShowOutputValues(ScreenContext& context, const CircuitResults& results, bool series) {
  DrawWindow(context.console, 10, 42, 23, 78, WindowFrame::DoubleHorizontals, kValueColour,
             PcColour::Black, "[ Output Values ]");
  OutputRows rows(context);
  const CircuitResults& r = results;

  rows.Ohms(11, "Inductive Reactance..............", r.inductiveReactance);
  rows.Ohms(12, "Capacitive Reactance.............", r.capacitiveReactance);
  rows.Ohms(13, "Impedance........................", r.impedance);

  // The total current is printed even when it is zero.
  rows.Label(14, "Total Current....................");
  if (r.totalCurrent > kLargest) {
    rows.Special(14, kBeyondColumn, kBeyondAmps);
  } else {
    rows.Value(PrintCurrent, 14, kUnitsColumn, r.totalCurrent);
  }

  if (series) {
    rows.Plain(PrintVoltage, kUnitsColumn, 15, "Resistor Voltage Drop............",
               r.resistorVoltageDrop);
    rows.Plain(PrintVoltage, kUnitsColumn, 16, "Inductor Voltage Drop............",
               r.inductorVoltageDrop);
    rows.Plain(PrintVoltage, kUnitsColumn, 17, "Capacitor Voltage Drop...........",
               r.capacitorVoltageDrop);
  } else {
    rows.Limited(PrintCurrent, 15, "Resistor Current.................", r.resistorCurrent,
                 r.resistorCurrent > kLargest, kBeyondAmps);
    rows.Limited(PrintCurrent, 16, "Inductor Current.................", r.inductorCurrent,
                 r.inductorCurrent > kLargest, kBeyondAmps);
    // The capacitor current's mark already stands at exactly 1000 A.
    rows.Limited(PrintCurrent, 17, "Capacitor Current................", r.capacitorCurrent,
                 r.capacitorCurrent >= kLargest, kBeyondAmps);
  }

  rows.Limited(PrintPower, 18, "True Power.......................", r.truePower,
               r.truePower > kLargest, kBeyondWatts);
  rows.Limited(PrintPower, 19, "Apparent Power...................", r.apparentPower,
               r.apparentPower > kLargest, kBeyondWatts);
  rows.Plain(PrintPercent, kPlainColumn, 20, "Power Factor.....................", r.powerFactor);
  rows.Plain(PrintAngle, kPlainColumn, 21, "Phase Angle......................", r.phaseAngle);
  rows.Plain(PrintFrequency, kPlainColumn, 22, "Resonant Frequency...............",
             r.resonantFrequency);
}

}  // namespace keldrix
