// The sweep's loop and its three row writers. Each writer keeps only what
// one row needs; the table's columns have widths fixed by the number of
// digits, so no row waits for the others to be measured.
#include "cli/engineering_sweep.h"

#include <cmath>
#include <string>

#include "analysis/engineering_text.h"
#include "cli/engineering_solve.h"
#include "cli/report_text.h"

namespace keldrix::cli {
namespace {

using analysis::CircuitAnalysis;
using analysis::InfoOf;
using analysis::Quantity;
using analysis::QuantityId;

// Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "Ω" counts as one
// column although it has two bytes. Text wider than the column is returned whole.
std::string RightAligned(const std::string& text, std::size_t width) {
  std::size_t columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns < width ? std::string(width - columns, ' ') + text : text;
}

// Appends `text` to `row`, right-aligned in `width` columns.
void AppendRightAligned(std::string& row, const std::string& text, std::size_t width) {
  std::size_t columns = 0;
  for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // The padding goes straight into the row, so a cell needs no padded string of its own. A text
  // that is too wide is still added in full and moves the rest of its row to the right.
  if (columns < width) row.append(width - columns, ' ');
  row += text;
}

// The heading and the rows line up only because both take every width from Width, which depends on
// nothing but the digits and the quantity. No value is measured.
class TextWriter final : public SweepWriter {
 public:
  TextWriter(int digits, OutputSink& out) : digits_(digits), out_(out) {}

  void Begin(const SweepSpec& spec) override {
    // The frequency is not one of the spec's columns. ResonantFrequency is named only to get the
    // ordinary width, here and in Row, and the two must agree.
    std::string head = RightAligned("F", Width(QuantityId::ResonantFrequency));
    for (QuantityId id : spec.columns) {
      head += " " + RightAligned(std::string(InfoOf(id).symbol), Width(id));
    }
    out_.Write(head + "\n");
  }
  void Row(const SweepSpec& spec, const CircuitAnalysis& a) override {
    std::string row;
    row.reserve(256);
    AppendRightAligned(row, analysis::FormatEngineering(a.parts.frequency, digits_, "Hz"),
                       Width(QuantityId::ResonantFrequency));
    for (QuantityId id : spec.columns) {
      const Quantity& q = a[id];
      std::string shown = q.HasValue()
                              ? analysis::FormatEngineering(q.value, digits_, InfoOf(id).unit)
                              : "(" + std::string(analysis::FaultName(q.fault)) + ")";
      // The sense is added only to a real power factor; a fault in brackets stands alone.
      if (id == QuantityId::PowerFactor && q.HasValue()) {
        shown += " " + std::string(analysis::SenseName(a.sense));
      }
      row += ' ';
      AppendRightAligned(row, shown, Width(id));
    }
    row += '\n';
    out_.Write(row);
  }
  void End() override {}

 private:
  // "-999.9 kvar" at four digits; the power factor's sense is longer.
  std::size_t Width(QuantityId id) const {
    // At four digits the column is 4 + 8 = 12 wide, one more than the 11 of "-999.9 kvar". The
    // power factor's column is 5 wider, 17, to hold the sense after the number.
    const auto base = static_cast<std::size_t>(digits_) + 8;
    return id == QuantityId::PowerFactor ? base + 5 : base;
  }
  int digits_;
  OutputSink& out_;
};

// Collects the faults of the columns only, as "<key>: <fault>" pairs. The JSON form gives the
// members without their braces, which the caller adds. The CSV form joins with "; " because a
// comma would start a new field. No faults give an empty string, which suits both callers.
std::string FaultsOf(const SweepSpec& spec, const CircuitAnalysis& a, bool json) {
  std::string faults;
  for (QuantityId id : spec.columns) {
    const Quantity& q = a[id];
    if (q.HasValue()) continue;
    if (!faults.empty()) faults += json ? ", " : "; ";
    const std::string_view key = InfoOf(id).key, fault = analysis::FaultName(q.fault);
    faults += json ? JsonString(key) + ": " + JsonString(fault)
                   : std::string(key) + ": " + std::string(fault);
  }
  return faults;
}

// Begin and Row go through spec.columns separately, so both must add the extra power factor field
// at the same place or the values slip under the wrong headings.
class CsvWriter final : public SweepWriter {
 public:
  explicit CsvWriter(OutputSink& out) : out_(out) {}
  void Begin(const SweepSpec& spec) override {
    std::string head = "frequency";
    for (QuantityId id : spec.columns) {
      head += "," + std::string(InfoOf(id).key);
      if (id == QuantityId::PowerFactor) head += ",powerFactorSense";
    }
    out_.Write(head + ",faults\n");
  }
  void Row(const SweepSpec& spec, const CircuitAnalysis& a) override {
    std::string row = analysis::ShortestText(a.parts.frequency);
    for (QuantityId id : spec.columns) {
      const Quantity& q = a[id];
      row += "," + (q.HasValue() ? analysis::ShortestText(q.value) : std::string());
      // The sense has its field even when the power factor faulted, left empty, so that every row
      // has as many fields as the header.
      if (id == QuantityId::PowerFactor) {
        row += "," + (q.HasValue() ? std::string(analysis::SenseName(a.sense)) : std::string());
      }
    }
    out_.Write(row + "," + FaultsOf(spec, a, false) + "\n");
  }
  void End() override {}

 private:
  OutputSink& out_;
};

// first_ is the only state carried between rows and is never set back, so a writer serves one
// sweep: Begin once, Row for each point, then End.
class JsonWriter final : public SweepWriter {
 public:
  explicit JsonWriter(OutputSink& out) : out_(out) {}
  void Begin(const SweepSpec& spec) override {
    std::string head =
        "{\n  \"kind\": " + JsonString(analysis::KindName(spec.kind)) + ",\n  \"inputs\": {";
    const char* separator = "";
    // The frequency is left out of the inputs because it changes with each point and is written
    // there.
    for (const InputEntry& input : InputsOf(spec.kind, spec.parts, false)) {
      head += separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value);
      separator = ", ";
    }
    head += "},\n  \"from\": " + analysis::ShortestText(spec.from) +
            ",\n  \"to\": " + analysis::ShortestText(spec.to) +
            ",\n  \"units\": {\"frequency\": \"Hz\"";
    for (QuantityId id : spec.columns) {
      head += ", " + JsonString(InfoOf(id).key) + ": " + JsonString(InfoOf(id).unit);
    }
    out_.Write(head + "},\n  \"points\": [\n");
  }
  void Row(const SweepSpec& spec, const CircuitAnalysis& a) override {
    // The comma goes before each point but the first. The writer is not told which point is the
    // last, so it could not leave one out at the end.
    std::string row = first_ ? "    {" : ",\n    {";
    first_ = false;
    row += "\"frequency\": " + analysis::ShortestText(a.parts.frequency);
    for (QuantityId id : spec.columns) {
      const Quantity& q = a[id];
      row += ", " + JsonString(InfoOf(id).key) + ": " +
             (q.HasValue() ? analysis::ShortestText(q.value) : std::string("null"));
      // Unlike the CSV form, a faulted power factor has no sense member at all, while its own key
      // stays with null.
      if (id == QuantityId::PowerFactor && q.HasValue()) {
        row += ", \"powerFactorSense\": " + JsonString(analysis::SenseName(a.sense));
      }
    }
    out_.Write(row + ", \"faults\": {" + FaultsOf(spec, a, true) + "}}");
  }
  // Rows end without a line break, so one is needed before the bracket, except when no row was
  // written and the heading's own break still stands.
  void End() override { out_.Write(first_ ? "  ]\n}\n" : "\n  ]\n}\n"); }

 private:
  OutputSink& out_;
  bool first_ = true;
};

}  // namespace

std::vector<QuantityId> DefaultSweepColumns(analysis::Kind kind) {
  std::vector<QuantityId> columns;
  // The reactances are added only for the parts the kind has, so no column stands for a part that
  // is not in the circuit.
  if (analysis::HasInductor(kind)) columns.push_back(QuantityId::InductiveReactance);
  if (analysis::HasCapacitor(kind)) columns.push_back(QuantityId::CapacitiveReactance);
  for (QuantityId id : {QuantityId::Impedance, QuantityId::TotalCurrent, QuantityId::PhaseAngle,
                        QuantityId::PowerFactor}) {
    columns.push_back(id);
  }
  return columns;
}

double SweepFrequency(const SweepSpec& spec, int index) {
  // The ends are returned as given, because a trip through log10 and pow could change their last
  // digit.
  if (index <= 0) return spec.from;
  if (index >= spec.points - 1) return spec.to;
  // In powers of ten, so that a sweep over whole decades lands exactly on
  // them (10^1 is exactly 10; e^(ln 10) is not).
  const double decades = std::log10(spec.to / spec.from) / (spec.points - 1);
  // From 10 to 10000 in 61 points, the ratio is 1000, three decades over 60 steps, so 0.05 a step.
  // Index 20 then gives 10 × 10^1 = 100.
  return spec.from * std::pow(10.0, decades * index);
}

// The writer keeps a reference to `out`, which must outlive it. The digits matter to the text form
// only, as the others write shortest round-trip numbers.
std::unique_ptr<SweepWriter> MakeSweepWriter(SweepForm form, int digits, OutputSink& out) {
  switch (form) {
    case SweepForm::Csv:
      return std::make_unique<CsvWriter>(out);
    case SweepForm::Json:
      return std::make_unique<JsonWriter>(out);
    case SweepForm::Text:
      break;
  }
  // Text leaves the switch and ends here, so every path returns a writer.
  return std::make_unique<TextWriter>(digits, out);
}

bool RunSweep(const SweepSpec& spec, SweepWriter& writer) {
  bool faulted = false;
  writer.Begin(spec);
  for (int index = 0; index < spec.points; ++index) {
    // Each point works on its own copy, so the frequency set here never reaches the spec that the
    // writer is given.
    analysis::Components parts = spec.parts;
    parts.frequency = SweepFrequency(spec, index);
    const CircuitAnalysis point = analysis::Analyse(spec.kind, parts);
    // Only the quantities shown as columns count. A fault elsewhere in the analysis does not
    // change the result, and once set the flag stays set for the rest of the sweep.
    for (QuantityId id : spec.columns) faulted = faulted || !point[id].HasValue();
    writer.Row(spec, point);
  }
  writer.End();
  return faulted;
}

}  // namespace keldrix::cli
