// How each circuit kind looks on the screen: its title box, its schematic
// in the main library, the values it asks for in the data entry window and
// where each typed value is echoed onto the schematic.
//
// The texts here are written in UTF-8 for reading; the screens convert them
// to code page 437 (Cp437FromUtf8) when they print them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "circuits/circuit_types.h"
#include "toolkit/box.h"
#include "toolkit/colour_scheme.h"

namespace keldrix {

// The five values a circuit can ask for.
enum class CircuitValue { Resistance, Inductance, Capacitance, Voltage, Frequency };

// The framed box holding the circuit's name (double sides), its frame in
// the scheme's colours for it.
struct TitleBox {
  Box frame;
  Colours ColourScheme::*frameColours;
  int titleColumn;  // the title text stands on row 11 from here
  std::string_view title;
};

// One value of a kind's data entry: its prompt row (the field shares it)
// and the cell of the schematic where its echo starts.
struct ValueSlot {
  CircuitValue value;
  int promptRow;
  int echoRow, echoColumn;
};

struct CircuitPresentation {
  TitleBox titleBox;
  int schematicWord;             // first word of the schematic in the main library
  int entryWindowBottom;         // bottom frame row of the data entry window
  std::vector<ValueSlot> slots;  // in the order the values are asked for
};

const CircuitPresentation& PresentationOf(CircuitKind kind);

// How one value is typed: its prompt, its entry routine, its field and the
// unit that follows its echo.
struct ValueEntry {
  std::string_view prompt;
  bool submultiple;  // EnterSubmultipleValue rather than EnterMultipleValue
  int fieldColumn;
  int fieldWidth;
  std::string_view unit;
};

// The capacitance prompt of the LC kinds spells micro with a plain u.
ValueEntry EntryOf(CircuitValue value, CircuitKind kind);

// The number and the typed text of one value inside the inputs.
float& NumberOf(CircuitInputs& inputs, CircuitValue value);
std::string& TextOf(CircuitInputs& inputs, CircuitValue value);

// Voltages above this are refused silently by re-opening the field.
inline constexpr float kMaximumVoltage = 600;

}  // namespace keldrix
