// The rows of the two results windows as data: which label stands on each
// row, which text (if any) is written over it and from which column.
//
// ShowInputValues and ShowOutputValues print these rows; the command line
// prints the same rows as lines of text, so both show one set of labels,
// thresholds and fixed marks. Every text is code page 437.
#pragma once

#include <string>
#include <vector>

#include "circuits/circuit_types.h"

namespace keldrix {

// How a row's value reaches the screen.
enum class ValuePrint {
  None,      // the label alone
  Cells,     // written straight into the cells (the input values' echo)
  AtColumn,  // PrintAt: a digit formatter's text or a fixed mark
  LineEnd,   // written at the cursor and the line ended (template formatters)
};

struct ValueRow {
  int row = 0;
  int labelColumn = 0;
  std::string label;
  ValuePrint print = ValuePrint::None;
  int valueColumn = 0;
  std::string value;
};

// The five rows of the input values window: each typed text ends on the
// label's last column with its unit after it. A component the circuit
// lacks, or a frequency of zero, shows its label alone; the source voltage
// is always shown.
std::vector<ValueRow> InputValueRows(const CircuitInputs& inputs);

// The twelve rows of the output values window (rows 11 to 22). A quantity
// of zero shows its label alone (the total current is always printed);
// reactances and impedance below 1 ohm, and currents and powers beyond
// 1000, show a fixed mark. `series` chooses the voltage drops rather than
// the branch currents for rows 15 to 17.
std::vector<ValueRow> OutputValueRows(const CircuitResults& results, bool series);

// The row as the window shows it: the label with the value written over
// it from its column on, from the label's first column to the screen's
// last column at most.
std::string RowText(const ValueRow& row);

}  // namespace keldrix
