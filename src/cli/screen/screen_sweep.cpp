// Running a sweep and writing its points.
#include "cli/screen/screen_sweep.h"

#include <cmath>
#include <optional>

#include "chart/compact_text.h"
#include "circuits/compute_circuit.h"
#include "cli/front/report_text.h"
#include "cli/screen/circuit_arguments.h"
#include "cli/screen/quantity_faults.h"
#include "cli/screen/reported_quantity.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using Member = float CircuitResults::*;

// The member pointer both reads the value from a CircuitResults and looks up its fault, so a cell
// and its fault cannot come from different quantities.
struct Column {
  std::string_view key;     // CSV header and JSON member
  std::string_view header;  // the table's heading
  std::string_view unit;
  Member member;
};

constexpr Column kInductiveReactance{"inductiveReactance", "XL", "Ω",
                                     &CircuitResults::inductiveReactance};
constexpr Column kCapacitiveReactance{"capacitiveReactance", "XC", "Ω",
                                      &CircuitResults::capacitiveReactance};
constexpr Column kCommonColumns[] = {
    {"impedance", "Z", "Ω", &CircuitResults::impedance},
    {"totalCurrent", "I", "A", &CircuitResults::totalCurrent},
    {"phaseAngle", "PA", "°", &CircuitResults::phaseAngle},
    {"powerFactor", "PF", "%", &CircuitResults::powerFactor},
};

// Only the two RC kinds are ruled out, so a kind added to the enumeration counts as having an
// inductor until it is named here; HasCapacitor works the same way with the RL kinds.
bool HasInductor(CircuitKind kind) {
  return kind != CircuitKind::SeriesRC && kind != CircuitKind::ParallelRC;
}
bool HasCapacitor(CircuitKind kind) {
  return kind != CircuitKind::SeriesRL && kind != CircuitKind::ParallelRL;
}

// The order built here is the order of the cells in all three forms, because heading and rows loop
// over the same list. A series RC circuit gets XC, Z, I, PA and PF; a kind with both reactances
// gets XL and XC ahead of those four.
std::vector<Column> ColumnsOf(CircuitKind kind) {
  std::vector<Column> columns;
  if (HasInductor(kind)) columns.push_back(kInductiveReactance);
  if (HasCapacitor(kind)) columns.push_back(kCapacitiveReactance);
  columns.insert(columns.end(), std::begin(kCommonColumns), std::end(kCommonColumns));
  return columns;
}

// Angles and percentages read best with a fixed point; the rest with an
// engineering prefix.
std::string TableCell(const Column& column, float value) {
  char text[32];
  if (column.member == &CircuitResults::phaseAngle) {
    std::snprintf(text, sizeof text, "%.2f°", static_cast<double>(value));
    return text;
  }
  if (column.member == &CircuitResults::powerFactor) {
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(value));
    return text;
  }
  return EngineeringText(value, column.unit, 4);
}

// Width is counted in screen cells because Ω and ° take more than one byte in UTF-8; padding by
// bytes would shift those columns to the left. Text wider than the column is kept whole, without
// blanks.
std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t cells = Utf8CellCount(text);
  return std::string(width > cells ? width - cells : 0, ' ') + text;
}

}  // namespace

std::vector<float> LogSpacedFrequencies(float from, float to, int count) {
  std::vector<float> frequencies;
  // The cast makes the division run in double precision; both ends must be above zero for the
  // logarithm to be finite.
  const double ratio = std::log(static_cast<double>(to) / from);
  for (int k = 0; k < count; ++k) {
    // The product ratio * k is formed first, in double, so dividing by count - 1 drops no
    // fraction. From 10 to 1000 with 5 points, ratio is ln 100 = 4.605 and the points are 10,
    // 31.62, 100, 316.2 and 1000.
    const double f = from * std::exp(ratio * k / (count - 1));
    // The ends are copied rather than computed, since exp of a rounded logarithm can miss `to` by
    // a little.
    frequencies.push_back(k == 0 ? from : k == count - 1 ? to : static_cast<float>(f));
  }
  return frequencies;
}

// The inputs are taken by value, so setting the frequency leaves the caller's request unchanged,
// and a new StepRunner serves each call.
SweepPoint ComputeAt(CircuitKind kind, CircuitInputs inputs, float frequency) {
  StepRunner steps;
  steps.InstallRecovery([](const Fault&) {});  // each faulted quantity is in results.faults
  inputs.frequency = frequency;
  return {frequency, ComputeCircuit(kind, inputs, steps)};
}

bool WriteScreenSweep(const SweepRequest& request, ScreenSweepForm form, OutputSink& out) {
  const std::vector<Column> columns = ColumnsOf(request.kind);
  constexpr std::size_t kWidth = 11;
  if (form == ScreenSweepForm::Table) {
    std::string head = RightAligned("F", kWidth);
    for (const Column& column : columns) head += RightAligned(std::string(column.header), kWidth);
    out.Write(head + "\n");
  } else if (form == ScreenSweepForm::Csv) {
    std::string head = "frequency";
    for (const Column& column : columns) head += "," + std::string(column.key);
    out.Write(head + "\n");
  } else {
    out.Write("{\n  \"kind\": " + JsonString(KindName(request.kind)) +
              ",\n  \"from\": " + MachineNumber(request.from) +
              ",\n  \"to\": " + MachineNumber(request.to) + ",\n  \"points\": [\n");
  }
  // Stays true once set. It covers the faults of every computed quantity, including those without
  // a column, so the function can return true although no cell was left blank.
  bool faulted = false;
  const std::vector<float> frequencies =
      LogSpacedFrequencies(request.from, request.to, request.points);
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    const SweepPoint point = ComputeAt(request.kind, request.inputs, frequencies[k]);
    faulted = faulted || !point.results.faults.empty();
    std::string row;
    if (form == ScreenSweepForm::Table) {
      row = RightAligned(EngineeringText(point.frequency, "Hz", 4), kWidth);
      for (const Column& column : columns) {
        // The fault is looked up before the number is used, because a faulted member still holds
        // some number that would otherwise print like a result.
        const bool fault = FaultOf(point.results, column.member).has_value();
        row += RightAligned(fault ? "" : TableCell(column, point.results.*column.member), kWidth);
      }
      row += "\n";
    } else if (form == ScreenSweepForm::Csv) {
      row = MachineNumber(point.frequency);
      for (const Column& column : columns) {
        const bool fault = FaultOf(point.results, column.member).has_value();
        row += "," + (fault ? std::string() : MachineNumber(point.results.*column.member));
      }
      row += "\n";
    } else {
      row = "    {\"frequency\": " + MachineNumber(point.frequency);
      // Collected while the values are written, because the "faults" object follows the last
      // column in the same line. It names only faulted columns, and stays an empty object when
      // there are none.
      std::string faults;
      for (const Column& column : columns) {
        const auto fault = FaultOf(point.results, column.member);
        row += ", " + JsonString(column.key) + ": " +
               (fault ? std::string("null") : MachineNumber(point.results.*column.member));
        if (fault) {
          faults += std::string(faults.empty() ? "" : ", ") + JsonString(column.key) + ": " +
                    JsonString(FaultName(*fault));
        }
      }
      // JSON allows no comma after the last element, so the last point goes without one; of 61
      // points, those with k from 0 to 59 get it.
      row += ", \"faults\": {" + faults + "}}" + (k + 1 < frequencies.size() ? "," : "") + "\n";
    }
    out.Write(row);
  }
  // Closes the array and object opened before the loop; the other two forms need no ending.
  if (form == ScreenSweepForm::Json) out.Write("  ]\n}\n");
  return faulted;
}

}  // namespace keldrix::cli
