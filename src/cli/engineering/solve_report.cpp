// The three forms of a solved circuit, each written in one pass over the
// quantity table in its order.
#include "cli/engineering/solve_report.h"

#include <array>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "cli/front/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::CircuitAnalysis;
using analysis::Quantity;
using analysis::QuantityId;
using analysis::QuantityInfo;

// After Line's indent of two, a value starts 2 + 28 + 7 = 37 cells in, unless a name or symbol
// overruns its column. The phasor report keeps the same two widths of its own, so change them
// together or its lines no longer stand under these.
constexpr std::size_t kNameWidth = 28, kSymbolWidth = 7;

// This rests on the order of QuantityId: every id from ResonantFrequency on counts as resonance.
// The writers start that section at the first such quantity and never go back, so an ordinary
// quantity listed after it would land in the wrong section.
bool InResonance(QuantityId id) {
  return id >= QuantityId::ResonantFrequency;
}

std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

std::string Line(std::string_view name, std::string_view symbol, const std::string& shown) {
  return "  " + Padded(std::string(name), kNameWidth) + Padded(std::string(symbol), kSymbolWidth) +
         shown + "\n";
}

// What follows a quantity's value in words: the power factor's sense, the
// damping ratio's regime.
std::string Remark(const CircuitAnalysis& a, QuantityId id) {
  // A remark brings its own leading space, so the caller appends it to the value without asking
  // whether there is one. The caller asks only for quantities that have a value.
  if (id == QuantityId::PowerFactor) return " " + std::string(analysis::SenseName(a.sense));
  if (id == QuantityId::DampingRatio && a.regime) {
    return " " + std::string(analysis::RegimeName(*a.regime));
  }
  return "";
}

// The quantity's JSON object; its value's text is also left in `valueText`.
std::string JsonQuantity(const CircuitAnalysis& a, const QuantityInfo& info,
                         std::string& valueText) {
  const Quantity& q = a[info.id];
  // Without a value the text left for the caller is the word null, so it can be put into JSON as
  // it stands in either case.
  valueText = q.HasValue() ? analysis::ShortestText(q.value) : "null";
  std::string text =
      "{\"value\": " + valueText + ", \"unit\": " + JsonString(info.unit) +
      ", \"fault\": " + (q.HasValue() ? "null" : JsonString(analysis::FaultName(q.fault)));
  // The sense is there whenever the power factor is, null with it.
  if (info.id == QuantityId::PowerFactor) {
    text += ", \"sense\": " +
            (q.HasValue() ? JsonString(analysis::SenseName(a.sense)) : std::string("null"));
  }
  return text + "}";
}

}  // namespace

// The order here is the order of the inputs in every form of the report. The voltage is there for
// all kinds, while R, L and C depend on the kind. A coil, capacitor or source resistance of 0
// counts as not given and is left out.
std::vector<InputEntry> InputsOf(analysis::Kind kind, const analysis::Components& parts,
                                 bool withFrequency) {
  std::vector<InputEntry> inputs;
  if (analysis::HasResistor(kind)) inputs.push_back({"resistance", "R", "Ω", parts.resistance});
  if (analysis::HasInductor(kind)) inputs.push_back({"inductance", "L", "H", parts.inductance});
  if (analysis::HasCapacitor(kind)) {
    inputs.push_back({"capacitance", "C", "F", parts.capacitance});
  }
  inputs.push_back({"voltage", "V", "V", parts.voltage});
  if (withFrequency) inputs.push_back({"frequency", "F", "Hz", parts.frequency});
  // The real parts' resistances, where given.
  if (analysis::HasInductor(kind) && parts.coilResistance != 0) {
    inputs.push_back({"coilResistance", "DCR", "Ω", parts.coilResistance, "coil's resistance"});
  }
  if (analysis::HasCapacitor(kind) && parts.capacitorResistance != 0) {
    inputs.push_back(
        {"capacitorResistance", "ESR", "Ω", parts.capacitorResistance, "capacitor's ESR"});
  }
  if (parts.sourceResistance != 0) {
    inputs.push_back(
        {"sourceResistance", "RS", "Ω", parts.sourceResistance, "source's resistance"});
  }
  return inputs;
}

namespace {

// The circuit and its inputs, the first lines of the text reports.
void WriteHeader(const CircuitAnalysis& a, int digits, OutputSink& out) {
  out.Write(std::string(analysis::KindName(a.kind)) + " circuit\n");
  // Only the real parts' resistances carry a name for people; for the others the key, such as
  // "resistance", is already a readable word.
  for (const InputEntry& input : InputsOf(a.kind, a.parts, true)) {
    out.Write(Line(input.name ? input.name : input.key, input.symbol,
                   analysis::FormatEngineering(input.value, digits, input.unit)));
  }
}

}  // namespace

// The commands turn this into their exit status. A quantity that does not apply to the circuit is
// passed over, so its lack of a value does not count.
bool AnyFault(const CircuitAnalysis& a) {
  for (const Quantity& q : a.quantities) {
    // "none" is a finding (a tank with no zero phase), not a failed step.
    if (q.applies && !q.HasValue() && q.fault != analysis::Fault::NoneExists) return true;
  }
  return false;
}

// With real parts, the natural, zero-phase and peak frequencies are shown
// with as many digits as it takes to tell apart those that differ (at most
// 15): a tank's three frequencies are often within a part in 10⁴.
int ResonanceDigits(const CircuitAnalysis& a, int digits) {
  const QuantityId ids[] = {QuantityId::ResonantFrequency, QuantityId::ZeroPhaseFrequency,
                            QuantityId::PeakFrequency};
  int needed = digits;
  // Every pair is compared, and a frequency paired with itself drops out because the values are
  // equal. The count is shared by the three and only grows.
  for (QuantityId x : ids) {
    for (QuantityId y : ids) {
      if (!a[x].HasValue() || !a[y].HasValue() || a[x].value == a[y].value) continue;
      // With 4 digits, 1000 Hz and 1000.4 Hz both read 1.000 kHz; a fifth gives 1.0000 and 1.0004
      // kHz, and the loop stops at 5. The upper limit ends it for values that differ only beyond
      // what can be shown.
      while (needed < analysis::kMostDigits &&
             analysis::FormatEngineering(a[x].value, needed, "Hz") ==
                 analysis::FormatEngineering(a[y].value, needed, "Hz")) {
        ++needed;
      }
    }
  }
  return needed;
}

void WriteSolveText(const CircuitAnalysis& a, int digits, OutputSink& out) {
  WriteHeader(a, digits, out);
  bool resonanceStarted = false;
  const bool real = analysis::HasRealParts(a.kind, a.parts);
  const int resonanceDigits = real ? ResonanceDigits(a, digits) : digits;
  out.Write("\n");
  for (const QuantityInfo& info : analysis::AllQuantities()) {
    const Quantity& q = a[info.id];
    if (!q.applies) continue;
    // The break before the resonance section comes once, at the first such quantity that applies,
    // so a kind without any gets no empty section. The heading is written only with real parts, to
    // set the ideal figures apart from the measured ones.
    if (InResonance(info.id) && !resonanceStarted) {
      out.Write(real ? "\n  of the ideal parts (R, L and C alone):\n" : "\n");
      resonanceStarted = true;
    }
    if (info.id == QuantityId::ZeroPhaseFrequency) {
      out.Write("\n  as measured, with the parts' resistances:\n");
    }
    // Only the three frequencies meant to be compared get the extra digits; the rest of the report
    // keeps the number the user asked for.
    const bool tellApart =
        real && (info.id == QuantityId::ResonantFrequency ||
                 info.id == QuantityId::ZeroPhaseFrequency || info.id == QuantityId::PeakFrequency);
    const int shownDigits = tellApart ? resonanceDigits : digits;
    const std::string shown =
        q.HasValue()
            ? analysis::FormatEngineering(q.value, shownDigits, info.unit) + Remark(a, info.id)
            : "(" + std::string(analysis::FaultName(q.fault)) + ")";
    out.Write(Line(info.name, info.symbol, shown));
  }
}

// The report's members, up to the end of its last object; the caller
// closes the report. Each quantity's value as written is left in `values`
// (the shortest text of a double is dear where the C library makes it).
void WriteSolveJsonMembers(const CircuitAnalysis& a, OutputSink& out,
                           std::array<std::string, analysis::kQuantityCount>& values) {
  // The outer brace opened here is not closed in this function. Until a caller writes it, the
  // output is not complete JSON.
  out.Write("{\n  \"kind\": " + JsonString(analysis::KindName(a.kind)) + ",\n  \"inputs\": {");
  const char* separator = "";
  for (const InputEntry& input : InputsOf(a.kind, a.parts, true)) {
    out.Write(separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value));
    separator = ", ";
  }
  out.Write("},\n  \"quantities\": {\n");
  separator = "";
  bool resonanceStarted = false;
  for (const QuantityInfo& info : analysis::AllQuantities()) {
    if (!a[info.id].applies) continue;
    if (InResonance(info.id) && !resonanceStarted) {
      // This closes "quantities" and opens "resonance" beside it. The separator must start afresh,
      // or the first member of the new object would follow a comma.
      out.Write("\n  },\n  \"resonance\": {\n");
      separator = "";
      resonanceStarted = true;
    }
    // Each text lands in the slot of its id. Slots of quantities that do not apply are skipped by
    // the loop and stay as the caller passed them, that is, empty strings for the callers here.
    out.Write(separator + ("    " + JsonString(info.key)) + ": " +
              JsonQuantity(a, info, values[static_cast<std::size_t>(info.id)]));
    separator = ",\n";
  }
  // The comma can come first because quantities were written before it. An RLC circuit has both L
  // and C, so the object still open at this point is "resonance".
  if (analysis::IsRlc(a.kind)) {
    out.Write(",\n    \"regime\": " +
              (a.regime ? JsonString(analysis::RegimeName(*a.regime)) : std::string("null")));
  }
  // One brace closes whichever object is open: "resonance" where the loop reached it, otherwise
  // "quantities".
  out.Write("\n  }");
}

namespace {

std::string JsonOrNull(const std::string& text) {
  return text.empty() ? "null" : JsonString(text);
}

}  // namespace

void WriteSolveJson(const CircuitAnalysis& a, OutputSink& out) {
  std::array<std::string, analysis::kQuantityCount> values;
  WriteSolveJsonMembers(a, out, values);
  out.Write("\n}\n");
}

void WriteSolveJsonWithSteps(const CircuitAnalysis& a,
                             const std::vector<analysis::WorkedStep>& steps, OutputSink& out) {
  std::array<std::string, analysis::kQuantityCount> values;
  WriteSolveJsonMembers(a, out, values);
  out.Write(",\n  \"steps\": [");
  const char* separator = "\n";
  for (const analysis::WorkedStep& step : steps) {
    // The value has three sources: null for a faulted step, the text already written under
    // "quantities" for a step that is a quantity, and a newly made text for a working value.
    // Reusing the text saves making it twice and keeps both places identical. It needs the step's
    // quantity to apply to the circuit, since the slot would otherwise be empty and the JSON
    // broken.
    const bool valued = step.fault == analysis::Fault::None;
    out.Write(separator + ("    {\"symbol\": " + JsonString(step.symbol)) +
              ", \"name\": " + JsonString(step.name) + ", \"quantity\": " +
              (step.quantity ? JsonString(analysis::InfoOf(*step.quantity).key) : "null") +
              ", \"formula\": " + JsonString(step.formula) +
              ", \"substituted\": " + JsonOrNull(step.substituted) + ", \"value\": " +
              (!valued         ? std::string("null")
               : step.quantity ? values[static_cast<std::size_t>(*step.quantity)]
                               : analysis::ShortestText(step.value)) +
              ", \"unit\": " + JsonString(step.unit) +
              ", \"fault\": " + (valued ? "null" : JsonString(analysis::FaultName(step.fault))) +
              ", \"shown\": " + JsonString(step.shown) +
              ", \"remark\": " + JsonOrNull(step.remark) + "}");
    separator = ",\n";
  }
  out.Write("\n  ]\n}\n");
}

void WriteStepsText(const CircuitAnalysis& a, const std::vector<analysis::WorkedStep>& steps,
                    int digits, OutputSink& out) {
  WriteHeader(a, digits, out);
  out.Write("\nworked solution\n");
  int number = 0;
  for (const analysis::WorkedStep& step : steps) {
    const std::string label = "  " + std::to_string(++number) + ". ";
    // The label is plain ASCII, so its size in bytes is its width: 5 for "  1. ", 6 for "  10. ".
    // For XL in step 1 the later lines are indented 5 + 2 + 1 = 8 cells, which is where the first
    // "=" stands.
    const std::string indent(label.size(), ' ');
    // The lines after the first start under its "=".
    const std::string under = indent + std::string(Utf8CellCount(step.symbol) + 1, ' ');
    // The blank line goes before each step but the first, so none trails after the last.
    std::string text = (number > 1 ? "\n" : "") + label + step.name + "\n";
    text += indent + step.symbol + " = " + step.formula + "\n";
    // A formula of one name ("Re Z = R") needs no line of numbers.
    if (!step.substituted.empty() && step.substituted != step.shown) {
      text += under + "= " + step.substituted + "\n";
    }
    text += under + "= " + step.shown + (step.remark.empty() ? "" : " " + step.remark) + "\n";
    out.Write(text);
  }
}

void WriteSolveCsv(const CircuitAnalysis& a, OutputSink& out) {
  out.Write("quantity,value,unit,fault\n");
  for (const InputEntry& input : InputsOf(a.kind, a.parts, true)) {
    // An input has no fault; the comma at the end keeps its fourth field, empty, so that each row
    // has as many fields as the heading.
    out.Write(std::string(input.key) + "," + analysis::ShortestText(input.value) + "," +
              input.unit + ",\n");
  }
  for (const QuantityInfo& info : analysis::AllQuantities()) {
    const Quantity& q = a[info.id];
    if (!q.applies) continue;
    // A missing value is an empty field here, not the word null as in JSON, and the fault beside
    // it says why.
    out.Write(std::string(info.key) + "," +
              (q.HasValue() ? analysis::ShortestText(q.value) : std::string()) + "," +
              std::string(info.unit) + "," + CsvField(analysis::FaultName(q.fault)) + "\n");
  }
  // The row is left out when the power factor has no value, where the JSON has a null "sense".
  // Unit and fault are empty in both this row and the regime's.
  if (a[QuantityId::PowerFactor].HasValue()) {
    out.Write("powerFactorSense," + std::string(analysis::SenseName(a.sense)) + ",,\n");
  }
  if (a.regime) out.Write("regime," + std::string(analysis::RegimeName(*a.regime)) + ",,\n");
}

}  // namespace keldrix::cli
