// The rows of the input values and output values windows, worked out from
// the typed texts and the computed quantities without touching a screen.
#include "circuits/value_rows.h"

#include <algorithm>
#include <string_view>

#include "engvalues/formatter_texts.h"
#include "platform/cp437.h"

namespace keldrix {
namespace {

// The input values window.
constexpr int kInputLabelColumn = 6;
// A typed text ends on this column; its unit follows.
constexpr int kInputValueEndColumn = 33;

// The output values window.
constexpr int kOutputLabelColumn = 44;
constexpr int kOhmsColumn = 68;      // the ohms formatter
constexpr int kUnitsColumn = 69;     // current, voltage and power formatters
constexpr int kPlainColumn = 70;     // percent, angle and frequency formatters
constexpr int kBelowOneColumn = 72;  // " <<1Ω"
constexpr int kBeyondColumn = 70;    // kBeyondAmps, kBeyondWatts
constexpr float kLargest = 1000;
// Shown instead of a current or a power beyond kLargest.
constexpr std::string_view kBeyondAmps = ">>1000A";
constexpr std::string_view kBeyondWatts = ">>1000W";
constexpr std::string_view kBelowOneOhm = " <<1Ω";

using TemplateText = std::string (*)(float);

class OutputRowList {
 public:
  std::vector<ValueRow> rows;

  ValueRow& Label(int row, std::string_view label) {
    rows.push_back({row, kOutputLabelColumn, std::string(label), ValuePrint::None, 0, {}});
    return rows.back();
  }

  static void Mark(ValueRow& row, int column, std::string_view text) {
    row.print = ValuePrint::AtColumn;
    row.valueColumn = column;
    row.value = Cp437FromUtf8(text);
  }

  static void Template(ValueRow& row, TemplateText text, float value) {
    row.print = ValuePrint::LineEnd;
    row.valueColumn = kUnitsColumn;
    row.value = text(value);
  }

  // Reactances and impedance: nothing for zero, a mark below one ohm.
  void Ohms(int row, std::string_view label, float value) {
    ValueRow& r = Label(row, label);
    if (value == 0) return;
    if (value < 1) {
      Mark(r, kBelowOneColumn, kBelowOneOhm);
    } else if (const auto text = OhmsText(value)) {
      r.print = ValuePrint::AtColumn;
      r.valueColumn = kOhmsColumn;
      r.value = *text;
    }
  }

  // Currents and powers beyond the formatters' reach show a fixed mark.
  void Limited(TemplateText text, int row, std::string_view label, float value, bool beyond,
               std::string_view mark) {
    ValueRow& r = Label(row, label);
    if (value == 0) return;
    if (beyond) {
      Mark(r, kBeyondColumn, mark);
    } else {
      Template(r, text, value);
    }
  }

  void Plain(TemplateText text, int column, int row, std::string_view label, float value) {
    ValueRow& r = Label(row, label);
    if (value == 0) return;
    Template(r, text, value);
    r.valueColumn = column;
  }

  void Frequency(int row, std::string_view label, float value) {
    ValueRow& r = Label(row, label);
    if (value == 0) return;
    if (auto placed = FrequencyText(value, kPlainColumn)) {
      r.print = ValuePrint::AtColumn;
      r.valueColumn = placed->column;
      r.value = std::move(placed->text);
    }
  }
};

}  // namespace

std::vector<ValueRow> InputValueRows(const CircuitInputs& inputs) {
  struct Line {
    int row;
    std::string_view label;
    const std::string& text;
    std::string_view unit;
    bool shown;
  };
  const Line lines[] = {
      {3, " Resistance.................", inputs.resistanceText, "Ω", inputs.resistance != 0},
      {4, " Inductance.................", inputs.inductanceText, "H", inputs.inductance != 0},
      {5, " Capacitance................", inputs.capacitanceText, "F", inputs.capacitance != 0},
      {6, " Source Voltage.............", inputs.voltageText, "V", true},
      {7, " Frequency..................", inputs.frequencyText, "Hz", inputs.frequency != 0},
  };
  std::vector<ValueRow> rows;
  for (const Line& line : lines) {
    ValueRow row{line.row, kInputLabelColumn, std::string(line.label), ValuePrint::None, 0, {}};
    if (line.shown) {
      row.print = ValuePrint::Cells;
      row.valueColumn = kInputValueEndColumn - static_cast<int>(line.text.size());
      row.value = line.text + Cp437FromUtf8(line.unit);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ValueRow> OutputValueRows(const CircuitResults& results, bool series) {
  OutputRowList list;
  const CircuitResults& r = results;

  list.Ohms(11, "Inductive Reactance..............", r.inductiveReactance);
  list.Ohms(12, "Capacitive Reactance.............", r.capacitiveReactance);
  list.Ohms(13, "Impedance........................", r.impedance);

  // The total current is printed even when it is zero.
  ValueRow& current = list.Label(14, "Total Current....................");
  if (r.totalCurrent > kLargest) {
    OutputRowList::Mark(current, kBeyondColumn, kBeyondAmps);
  } else {
    OutputRowList::Template(current, CurrentText, r.totalCurrent);
  }

  if (series) {
    list.Plain(VoltageText, kUnitsColumn, 15, "Resistor Voltage Drop............",
               r.resistorVoltageDrop);
    list.Plain(VoltageText, kUnitsColumn, 16, "Inductor Voltage Drop............",
               r.inductorVoltageDrop);
    list.Plain(VoltageText, kUnitsColumn, 17, "Capacitor Voltage Drop...........",
               r.capacitorVoltageDrop);
  } else {
    list.Limited(CurrentText, 15, "Resistor Current.................", r.resistorCurrent,
                 r.resistorCurrent > kLargest, kBeyondAmps);
    list.Limited(CurrentText, 16, "Inductor Current.................", r.inductorCurrent,
                 r.inductorCurrent > kLargest, kBeyondAmps);
    // The capacitor current's mark already stands at exactly 1000 A.
    list.Limited(CurrentText, 17, "Capacitor Current................", r.capacitorCurrent,
                 r.capacitorCurrent >= kLargest, kBeyondAmps);
  }

  list.Limited(PowerText, 18, "True Power.......................", r.truePower,
               r.truePower > kLargest, kBeyondWatts);
  list.Limited(PowerText, 19, "Apparent Power...................", r.apparentPower,
               r.apparentPower > kLargest, kBeyondWatts);
  list.Plain(PercentText, kPlainColumn, 20, "Power Factor.....................", r.powerFactor);
  list.Plain(AngleText, kPlainColumn, 21, "Phase Angle......................", r.phaseAngle);
  list.Frequency(22, "Resonant Frequency...............", r.resonantFrequency);
  return std::move(list.rows);
}

std::string RowText(const ValueRow& row) {
  std::string text = row.label;
  if (row.print == ValuePrint::None) return text;
  const auto offset = static_cast<std::size_t>(row.valueColumn - row.labelColumn);
  if (text.size() < offset + row.value.size()) text.resize(offset + row.value.size(), ' ');
  text.replace(offset, row.value.size(), row.value);
  // A value too long for its row runs on past the screen's last column
  // into the next line, outside the window: the row itself ends there.
  constexpr int kLastScreenColumn = 80;
  text.resize(
      std::min(text.size(), static_cast<std::size_t>(kLastScreenColumn - row.labelColumn + 1)));
  return text;
}

}  // namespace keldrix
