// The per-kind tables of the circuit screens: title boxes, schematics, the
// order and rows of the values in the data entry window, and the echo cells.
#include "circuits/circuit_presentation.h"

#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

using V = CircuitValue;

// Every kind's voltage and frequency echo into the source's corner of the
// schematic, the same cells whatever the circuit.
constexpr int kVoltageEchoRow = 18, kVoltageEchoColumn = 6;
constexpr int kFrequencyEchoRow = 19, kFrequencyEchoColumn = 5;

// Four-value kinds ask on rows 14, 16, 18 and 20; the three-component kinds
// add a row pair and end on row 22 in a taller window.
std::vector<ValueSlot> FourValues(V first, int firstRow, int firstColumn, V second, int secondRow,
                                  int secondColumn) {
  return {{first, 14, firstRow, firstColumn},
          {second, 16, secondRow, secondColumn},
          {V::Voltage, 18, kVoltageEchoRow, kVoltageEchoColumn},
          {V::Frequency, 20, kFrequencyEchoRow, kFrequencyEchoColumn}};
}

std::vector<ValueSlot> FiveValues(int rRow, int rColumn, int lRow, int lColumn, int cRow,
                                  int cColumn) {
  return {{V::Resistance, 14, rRow, rColumn},
          {V::Inductance, 16, lRow, lColumn},
          {V::Capacitance, 18, cRow, cColumn},
          {V::Voltage, 20, kVoltageEchoRow, kVoltageEchoColumn},
          {V::Frequency, 22, kFrequencyEchoRow, kFrequencyEchoColumn}};
}

const std::vector<CircuitPresentation>& Presentations() {
  // Title box (top, left, bottom, right, frame colour, title column, title),
  // schematic word, data entry window bottom, values with their echo cells.
  // clang-format off
  static const std::vector<CircuitPresentation> table = {
      {{{10, 51, 12, 71}, &ColourScheme::seriesRlTitleFrame, 52, " Series RL Circuit "}, 2, 21,
       FourValues(V::Resistance, 14, 19, V::Inductance, 20, 19)},
      {{{10, 51, 12, 71}, &ColourScheme::circuitTitleFrame, 52, " Series RC Circuit "}, 244, 21,
       FourValues(V::Resistance, 14, 19, V::Capacitance, 20, 19)},
      {{{10, 51, 12, 71}, &ColourScheme::circuitTitleFrame, 52, " Series LC Circuit "}, 486, 21,
       FourValues(V::Inductance, 20, 19, V::Capacitance, 14, 19)},
      {{{10, 51, 12, 72}, &ColourScheme::circuitTitleFrame, 52, " Series RLC Circuit "}, 728, 23,
       FiveValues(14, 19, 17, 24, 20, 19)},
      {{{10, 50, 12, 72}, &ColourScheme::circuitTitleFrame, 51, " Parallel RL Circuit "}, 979, 21,
       FourValues(V::Resistance, 17, 13, V::Inductance, 17, 26)},
      {{{10, 50, 12, 72}, &ColourScheme::circuitTitleFrame, 51, " Parallel RC Circuit "}, 1257, 21,
       FourValues(V::Resistance, 17, 13, V::Capacitance, 17, 25)},
      {{{10, 50, 12, 72}, &ColourScheme::circuitTitleFrame, 51, " Parallel LC Circuit "}, 1535, 21,
       FourValues(V::Inductance, 17, 12, V::Capacitance, 17, 25)},
      {{{10, 50, 12, 73}, &ColourScheme::circuitTitleFrame, 51, " Parallel RLC Circuit "}, 1809, 23,
       FiveValues(17, 10, 17, 18, 17, 25)},
  };
  // clang-format on
  return table;
}

bool IsLcKind(CircuitKind kind) {
  return kind == CircuitKind::SeriesLC || kind == CircuitKind::ParallelLC;
}

}  // namespace

const CircuitPresentation& PresentationOf(CircuitKind kind) {
  return Presentations().at(static_cast<std::size_t>(MenuKeyOf(kind) - 1));
}

ValueEntry EntryOf(CircuitValue value, CircuitKind kind) {
  switch (value) {
    case V::Resistance:
      return {" Resistance in Ω, kΩ, MΩ ", false, 72, 4, "Ω"};
    case V::Inductance:
      return {" Inductance in uH, mH, H ", true, 71, 4, "H"};
    case V::Capacitance:
      return {IsLcKind(kind) ? " Capacitance in uF, pF " : " Capacitance in µF, pF ", true, 70, 5,
              "F"};
    case V::Voltage:
      return {" Voltage in Volts (600 max)", true, 71, 4, "V"};
    case V::Frequency:
      return {" Frequency Hz, kHz, MHz ", false, 71, 5, "Hz"};
  }
  return {};
}

float& NumberOf(CircuitInputs& inputs, CircuitValue value) {
  switch (value) {
    case V::Resistance:
      return inputs.resistance;
    case V::Inductance:
      return inputs.inductance;
    case V::Capacitance:
      return inputs.capacitance;
    case V::Voltage:
      return inputs.voltage;
    case V::Frequency:
      break;
  }
  return inputs.frequency;
}

std::string& TextOf(CircuitInputs& inputs, CircuitValue value) {
  switch (value) {
    case V::Resistance:
      return inputs.resistanceText;
    case V::Inductance:
      return inputs.inductanceText;
    case V::Capacitance:
      return inputs.capacitanceText;
    case V::Voltage:
      return inputs.voltageText;
    case V::Frequency:
      break;
  }
  return inputs.frequencyText;
}

}  // namespace keldrix
