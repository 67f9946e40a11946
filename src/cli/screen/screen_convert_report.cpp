// Building and writing the report of `keldrix convert`.
#include "cli/screen/screen_convert_report.h"

#include "circuits/value_rows.h"
#include "cli/front/report_text.h"
#include "cli/screen/typed_values.h"
#include "complex/complex_arithmetic.h"
#include "complex/conversion_texts.h"
#include "engvalues/formatter_texts.h"
#include "platform/cp437.h"

namespace keldrix::cli {
namespace {

// Carries out one complex-number conversion and renders it as text, JSON or CSV. Convert types
// both arguments under field rules, computes two results through Compute and lays them out with
// ResultRow; the ConvertReport it returns is all the three writers read. A refused argument ends
// the work with an error and no report, while a Fault in the arithmetic is stored with its
// quantity and the report still comes out.
struct Computed {
  float value = 0;
  std::optional<FaultKind> fault;
};

// One result as the screen's step computes it: a fault leaves it zero.
template <typename Expression>
Computed Compute(Expression&& expression) {
  Computed computed;
  try {
    // The assignment happens after the expression returns, so a thrown Fault leaves the initial 0.
    // Exceptions of other types pass through to the caller.
    computed.value = expression();
  } catch (const Fault& fault) {
    computed.fault = fault.kind();
  }
  return computed;
}

// A result row: its label at the label column, its value text (code page
// 437) from its own column, as the screen places them.
ReportedQuantity ResultRow(std::string_view key, std::string_view label, const Computed& computed,
                           int valueColumn, const std::optional<std::string>& value) {
  // The row is composed in code page 437, hence the converted label; ShownText turns the finished
  // row back into UTF-8. It starts with no value to print, so a missing value leaves the label
  // alone.
  ValueRow row{0, kConversionLabelColumn, Cp437FromUtf8(label), ValuePrint::None, 0, {}};
  if (value) {
    row.print = ValuePrint::AtColumn;
    row.valueColumn = valueColumn;
    row.value = *value;
  }
  return {std::string(key), computed.value, computed.fault, value ? ShownText(*value) : "",
          ShownText(RowText(row))};
}

std::optional<TypedValue> Typed(std::string_view name, const std::string& text, int width,
                                std::string& error) {
  TypedValue typed = TypeIntoField(text, FieldRules{width, false});
  if (!typed.refusal.empty()) {
    error = std::string(name) + " \"" + text + "\" " + typed.refusal;
    return std::nullopt;
  }
  return typed;
}

std::string_view Title(ConversionWay way) {
  return way == ConversionWay::RectangularToPolar ? "[ Rectangular --> Polar ]"
                                                  : "[ Polar --> Rectangular ]";
}

}  // namespace

std::optional<ConvertReport> Convert(ConversionWay way, const std::string& first,
                                     const std::string& second, std::string& error) {
  const bool rectangular = way == ConversionWay::RectangularToPolar;
  const auto a = Typed(rectangular ? "R" : "Z", first, kConversionFirstFieldWidth, error);
  if (!a) return std::nullopt;
  const auto b = Typed(rectangular ? "X" : "ANGLE", second, kConversionSecondFieldWidth, error);
  if (!b) return std::nullopt;
  // The rectangular way has no such limit. An angle equal to the constant passes. The message
  // spells out 90, so it must change together with kLargestConversionAngle.
  if (!rectangular && b->number > kLargestConversionAngle) {
    error = "ANGLE \"" + second + "\" is above 90 degrees, which the angle field refuses";
    return std::nullopt;
  }

  ConvertReport report;
  report.way = way;
  // The last member is the row, filled here with the bare value text. It does not reach the
  // output: ConvertJson asks for inputs without rows, and the CSV has no column for them.
  report.inputs.push_back({rectangular ? "R" : "Z", a->number, std::nullopt, Utf8FromCp437(a->text),
                           Utf8FromCp437(a->text)});
  report.inputs.push_back({rectangular ? "X" : "angle", b->number, std::nullopt,
                           Utf8FromCp437(b->text), Utf8FromCp437(b->text)});
  if (rectangular) {
    // Separate Compute calls keep a fault in one result from losing the other.
    const Computed angle = Compute([&] { return RectangularAngle(a->number, b->number); });
    const Computed impedance = Compute([&] { return RectangularMagnitude(a->number, b->number); });
    // The text is made from the value even after a fault, so the row is built from the leftover
    // zero while the JSON value is null.
    report.outputs.push_back(ResultRow("impedance", kImpedanceLabel, impedance,
                                       kConversionOhmsColumn, OhmsText(impedance.value)));
    report.outputs.push_back(ResultRow("angle", kAngleLabel, angle, kConversionAngleColumn,
                                       ConversionAngleText(angle.value)));
  } else {
    const Computed resistance = Compute([&] { return PolarResistance(a->number, b->number); });
    const Computed reactance = Compute([&] { return PolarReactance(a->number, b->number); });
    report.outputs.push_back(ResultRow("resistance", kResistanceLabel, resistance,
                                       kConversionOhmsColumn, OhmsText(resistance.value)));
    // The label depends on the typed angle, not on the computed reactance, so a fault does not
    // change it.
    report.outputs.push_back(ResultRow("reactance", ReactanceLabel(b->number), reactance,
                                       kConversionOhmsColumn, OhmsText(reactance.value)));
  }
  // One faulted result marks the whole report, which sets the exit status. Inputs are stored
  // without a fault, so they need no check.
  for (const ReportedQuantity& q : report.outputs) report.faulted = report.faulted || q.fault;
  return report;
}

std::string ConvertText(const ConvertReport& report) {
  std::string out = std::string(Title(report.way)) + "\n";
  for (const ReportedQuantity& q : report.outputs) out += q.row + "\n";
  return out;
}

std::string ConvertJson(const ConvertReport& report) {
  std::string out = "{\n  \"conversion\": ";
  // These are the words of the conversion rather than its title; "rect" is also the operand that
  // RunScreenConvert tests for.
  out += JsonString(report.way == ConversionWay::RectangularToPolar ? "rect" : "polar");
  out += ",\n  \"inputs\": {\n" + QuantityMembers(report.inputs, false) + "  },\n";
  out += "  \"outputs\": {\n" + QuantityMembers(report.outputs, true) + "  }\n}\n";
  return out;
}

// The lines do not name the conversion; the input keys tell it: R and X for rectangular, Z and
// angle for polar.
std::string ConvertCsv(const ConvertReport& report) {
  return std::string(kQuantityCsvHeader) + QuantityCsv("input", report.inputs) +
         QuantityCsv("output", report.outputs);
}

}  // namespace keldrix::cli
