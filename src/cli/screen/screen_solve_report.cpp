// Building and writing the report of `keldrix solve`.
#include "cli/screen/screen_solve_report.h"

#include "chart/compact_text.h"
#include "circuits/circuit_presentation.h"
#include "circuits/compute_circuit.h"
#include "circuits/value_rows.h"
#include "cli/front/report_text.h"
#include "cli/screen/circuit_arguments.h"
#include "cli/screen/quantity_faults.h"
#include "cli/screen/screen_resonance.h"
#include "cli/screen/typed_values.h"
#include "platform/cp437.h"

namespace keldrix::cli {
namespace {

using Member = float CircuitResults::*;

struct OutputQuantity {
  std::string_view key;
  Member member;
};

// The quantity behind each row of the output values window, row 11 first.
constexpr OutputQuantity kSeriesRows[] = {
    {"inductiveReactance", &CircuitResults::inductiveReactance},
    {"capacitiveReactance", &CircuitResults::capacitiveReactance},
    {"impedance", &CircuitResults::impedance},
    {"totalCurrent", &CircuitResults::totalCurrent},
    {"resistorVoltageDrop", &CircuitResults::resistorVoltageDrop},
    {"inductorVoltageDrop", &CircuitResults::inductorVoltageDrop},
    {"capacitorVoltageDrop", &CircuitResults::capacitorVoltageDrop},
    {"truePower", &CircuitResults::truePower},
    {"apparentPower", &CircuitResults::apparentPower},
    {"powerFactor", &CircuitResults::powerFactor},
    {"phaseAngle", &CircuitResults::phaseAngle},
    {"resonantFrequency", &CircuitResults::resonantFrequency},
};
constexpr OutputQuantity kParallelBranchRows[] = {
    {"resistorCurrent", &CircuitResults::resistorCurrent},
    {"inductorCurrent", &CircuitResults::inductorCurrent},
    {"capacitorCurrent", &CircuitResults::capacitorCurrent},
};
constexpr std::size_t kFirstBranchRow = 4;

// A row of figures of our own, laid out as the output values rows are: a
// dotted label and the value ending on the same column.
std::string FigureRow(std::string_view label, const std::string& shown) {
  constexpr std::size_t kRowWidth = 33;  // the output values' label width
  std::string row(label);
  row.append(kRowWidth > row.size() ? kRowWidth - row.size() : 0, '.');
  if (shown.empty()) return row;
  // A µ takes two bytes for one cell; count cells, not bytes.
  const std::size_t cells = Cp437FromUtf8(shown).size() + 1;  // one blank before it
  row.resize(row.size() >= cells ? row.size() - cells : 0);
  return row + " " + shown;
}

// The key a faulted step's quantity is reported under; the arctangent's
// angle is reported as the phase angle.
std::string KeyOf(Member member) {
  if (member == &CircuitResults::angleRadians) return "phaseAngle";
  for (const OutputQuantity& q : kSeriesRows) {
    if (q.member == member) return std::string(q.key);
  }
  for (const OutputQuantity& q : kParallelBranchRows) {
    if (q.member == member) return std::string(q.key);
  }
  return "";
}

// For each output that has a value, the faulted quantity whose leftover
// zero it was computed from: the computation is run again with that
// quantity starting from other values, and an output that changes (or
// faults only then) depends on it.
void MarkFollowers(CircuitKind kind, const CircuitInputs& inputs, const CircuitResults& results,
                   std::vector<ReportedQuantity>& outputs, const std::vector<Member>& members) {
  for (const QuantityFault& faulted : results.faults) {
    for (const float leftover : {1.0f, 3.7f}) {
      CircuitResults start{};
      start.*faulted.quantity = leftover;
      StepRunner steps;
      steps.InstallRecovery([](const Fault&) {});
      const CircuitResults again = ComputeCircuitFrom(kind, inputs, steps, start);
      for (std::size_t k = 0; k < outputs.size(); ++k) {
        ReportedQuantity& q = outputs[k];
        if (q.fault || !q.follows.empty() || members[k] == faulted.quantity) continue;
        if (again.*members[k] != results.*members[k] || FaultOf(again, members[k])) {
          q.follows = KeyOf(faulted.quantity);
        }
      }
    }
  }
}

}  // namespace

SolveReport Solve(CircuitKind kind, const CircuitInputs& typed) {
  SolveReport report;
  report.kind = kind;
  StepRunner steps;
  steps.InstallRecovery([](const Fault&) {});  // each faulted quantity is in results.faults
  const CircuitResults results = ComputeCircuit(kind, typed, steps);
  report.faulted = !results.faults.empty();

  const std::vector<ValueRow> inputRows = InputValueRows(typed);
  CircuitInputs inputs = typed;
  for (std::size_t k = 0; k < inputRows.size(); ++k) {
    const ValueRow& row = inputRows[k];
    report.inputRows.push_back(ShownText(RowText(row)));
    const auto value = static_cast<CircuitValue>(k);
    for (const ValueSlot& slot : PresentationOf(kind).slots) {
      if (slot.value != value) continue;
      report.inputs.push_back({std::string(1, LetterOf(value)), NumberOf(inputs, value),
                               std::nullopt, ShownText(row.value), report.inputRows.back()});
    }
  }

  const std::vector<ValueRow> outputRows = OutputValueRows(results, IsSeries(kind));
  std::vector<Member> members;
  for (std::size_t k = 0; k < outputRows.size(); ++k) {
    OutputQuantity quantity = kSeriesRows[k];
    if (!IsSeries(kind) && k >= kFirstBranchRow && k < kFirstBranchRow + 3) {
      quantity = kParallelBranchRows[k - kFirstBranchRow];
    }
    const ValueRow& row = outputRows[k];
    report.outputs.push_back({std::string(quantity.key), results.*quantity.member,
                              FaultOf(results, quantity.member), ShownText(row.value),
                              ShownText(RowText(row))});
    members.push_back(quantity.member);
  }
  MarkFollowers(kind, typed, results, report.outputs, members);

  if (HasResonanceFigures(kind)) {
    const ResonanceFigures figures = ComputeResonance(kind, inputs, results);
    const std::string q = figures.qualityFault ? "" : EngineeringText(figures.qualityFactor, "", 4);
    const std::string bw =
        figures.bandwidthFault ? "" : EngineeringText(figures.bandwidth, "Hz", 4);
    report.resonance.push_back({"qualityFactor", figures.qualityFactor, figures.qualityFault, q,
                                FigureRow("Quality Factor", q)});
    report.resonance.push_back({"bandwidth", figures.bandwidth, figures.bandwidthFault, bw,
                                FigureRow("Half-power Bandwidth", bw)});
    report.faulted = report.faulted || figures.qualityFault || figures.bandwidthFault;
  }
  return report;
}

std::string SolveText(const SolveReport& report) {
  std::string out = "[ Input Values ]\n";
  for (const std::string& row : report.inputRows) out += row + "\n";
  out += "[ Output Values ]\n";
  for (const ReportedQuantity& q : report.outputs) out += q.row + "\n";
  if (!report.resonance.empty()) {
    out += "[ Resonance ]\n";
    for (const ReportedQuantity& q : report.resonance) out += q.row + "\n";
  }
  return out;
}

std::string SolveJson(const SolveReport& report) {
  std::string out = "{\n  \"kind\": " + JsonString(KindName(report.kind)) + ",\n";
  out += "  \"inputs\": {\n" + QuantityMembers(report.inputs, false) + "  },\n";
  out += "  \"outputs\": {\n" + QuantityMembers(report.outputs, true) + "  }";
  if (!report.resonance.empty()) {
    out += ",\n  \"resonance\": {\n" + QuantityMembers(report.resonance, true) + "  }";
  }
  return out + "\n}\n";
}

std::string SolveCsv(const SolveReport& report) {
  return std::string(kQuantityCsvHeader) + QuantityCsv("input", report.inputs) +
         QuantityCsv("output", report.outputs) + QuantityCsv("resonance", report.resonance);
}

}  // namespace keldrix::cli
