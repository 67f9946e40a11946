// The sweep's loop and its three row writers. Each writer keeps only what
// one row needs; the table's columns have widths fixed by the number of
// digits, so no row waits for the others to be measured.
#include "cli/engineering/sweep_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/engineering_text.h"
#include "analysis/sweep_curve.h"
#include "analysis/transfer_corners.h"
#include "cli/engineering/solve_report.h"
#include "cli/front/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::CircuitAnalysis;
using analysis::InfoOf;
using analysis::Quantity;
using analysis::QuantityId;
using analysis::Transfer;

// Keys of the two cells a transfer ratio adds to a CSV or JSON row. Head, units, rows and fault
// lists all take them from here, so a value, its unit and its fault carry the same key.
constexpr std::string_view kGainKey = "transferGain", kPhaseKey = "transferPhase";

// Pads by display cells, not bytes: "°" is two bytes in UTF-8 but one cell. The comparison comes
// first because the widths are unsigned and the subtraction would wrap. Text wider than its column
// is kept whole and pushes the rest of the line to the right.
std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  return columns < width ? std::string(width - columns, ' ') + text : text;
}

// Appends `text` to `row`, right-aligned in `width` columns.
void AppendRightAligned(std::string& row, const std::string& text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) row.append(width - columns, ' ');
  row += text;
}

// Reads the swept value back out of the analysed parts, so the first cell of a row is the value
// the point was computed with and Row needs no index.
double SweptValue(const SweepPlan& request, const CircuitAnalysis& a) {
  return analysis::SweptValueOf(a.parts, request.swept);
}

// "VC/V" for a drop across a part, "IL/I" for a branch current.
std::string RatioName(QuantityId id) {
  const std::string symbol(InfoOf(id).symbol);
  // The first letter of the symbol alone decides the divisor: "VC" gives "VC/V" and "IL" gives
  // "IL/I". The kind of circuit is not asked.
  return symbol + (symbol[0] == 'V' ? "/V" : "/I");
}

// The figures of the circuit as given (the swept value does not change
// them), for the header lines and sections.
CircuitAnalysis FiguresOf(const SweepPlan& request) {
  // The swept member of the plan's parts is set only per point, so it is filled here with `from`,
  // a value of the sweep itself. The figures hold for the whole table only where
  // HasResonanceFigures is true, and callers test that first.
  return analysis::Analyse(request.kind,
                           analysis::WithSwept(request.parts, request.swept, request.from));
}

// The resonance figures, and with real parts the measured ones after them.
std::vector<QuantityId> FigureIds(const SweepPlan& request) {
  std::vector<QuantityId> ids;
  for (QuantityId id : analysis::kResonanceFigures) {
    // This test asks the kind alone, while the loop below also asks the parts, because those
    // figures depend on which real parts were given.
    if (analysis::Applies(request.kind, id)) ids.push_back(id);
  }
  const analysis::Components parts =
      analysis::WithSwept(request.parts, request.swept, request.from);
  // Takes in each quantity from ZeroPhaseFrequency to the end of the enumeration, so the order of
  // QuantityId matters here: one added after that point shows up among the figures of every form
  // wherever it applies.
  for (std::size_t q = static_cast<std::size_t>(QuantityId::ZeroPhaseFrequency);
       q < analysis::kQuantityCount; ++q) {
    const auto id = static_cast<QuantityId>(q);
    if (analysis::Applies(request.kind, parts, id)) ids.push_back(id);
  }
  return ids;
}

// The corners of the --db ratio: a sweep of the frequency only (over a
// part's sweep the ratio is taken at one frequency).
std::optional<analysis::TransferCorners> CornersOf(const SweepPlan& request) {
  if (!request.transfer || request.swept != analysis::Swept::Frequency) return std::nullopt;
  return analysis::FindTransferCorners(request.kind, request.parts, *request.transfer);
}

// Writes the "# " lines and the head in Begin, then one padded line per Row. Head and rows line up
// only because both take their widths from Width(), which depends on the digits and the quantity
// and not on the values.
class TextWriter final : public SweepWriter {
 public:
  TextWriter(int digits, OutputSink& out) : digits_(digits), out_(out) {}

  void Begin(const SweepPlan& request) override {
    if (HasResonanceFigures(request)) out_.Write(FigureLines(request));
    if (const auto corners = CornersOf(request)) out_.Write(CornerLines(request, *corners));
    // The swept column borrows the width of ResonantFrequency whatever is swept, as Row does; the
    // two must change together.
    std::string head = RightAligned(std::string(analysis::SweptSymbol(request.swept)),
                                    Width(QuantityId::ResonantFrequency));
    for (QuantityId id : request.columns) {
      head += " " + RightAligned(std::string(InfoOf(id).symbol), Width(id));
    }
    if (request.transfer) {
      const std::string ratio = RatioName(*request.transfer);
      // Both ratio columns use the PhaseAngle width, here and in Row. The "°" in the head is why
      // RightAligned counts cells.
      head += " " + RightAligned(ratio + " dB", Width(QuantityId::PhaseAngle)) + " " +
              RightAligned(ratio + " °", Width(QuantityId::PhaseAngle));
    }
    out_.Write(head + "\n");
  }
  void Row(const SweepPlan& request, const CircuitAnalysis& a) override {
    std::string row;
    // A starting capacity that spares the row repeated growth; a longer row still fits, as the
    // string grows.
    row.reserve(256);
    AppendRightAligned(row,
                       analysis::FormatEngineering(SweptValue(request, a), digits_,
                                                   analysis::SweptUnit(request.swept)),
                       Width(QuantityId::ResonantFrequency));
    for (QuantityId id : request.columns) {
      const Quantity& q = a[id];
      std::string shown = q.HasValue()
                              ? analysis::FormatEngineering(q.value, digits_, InfoOf(id).unit)
                              : Faulted(q.fault);
      // The sense is shown only beside a value. A faulted power factor shows its bracketed fault
      // alone, and Width() leaves five more columns for the sense.
      if (id == QuantityId::PowerFactor && q.HasValue()) {
        shown += " " + std::string(analysis::SenseName(a.sense));
      }
      row += ' ';
      AppendRightAligned(row, shown, Width(id));
    }
    if (request.transfer) {
      // One Transfer carries both the gain and the phase with a single fault, so when it has no
      // value the same bracketed fault fills both cells.
      const Transfer t = analysis::TransferOf(a, *request.transfer);
      row += ' ';
      AppendRightAligned(row, t.HasValue() ? Decibels(t.decibels) : Faulted(t.fault),
                         Width(QuantityId::PhaseAngle));
      row += ' ';
      AppendRightAligned(
          row,
          t.HasValue() ? analysis::FormatEngineering(t.degrees, digits_, "°") : Faulted(t.fault),
          Width(QuantityId::PhaseAngle));
    }
    row += '\n';
    out_.Write(row);
  }
  void End() override {}

 private:
  static std::string Faulted(analysis::Fault fault) {
    return "(" + std::string(analysis::FaultName(fault)) + ")";
  }
  // Decibels to a fixed number of decimals: a gain is read against 0 dB,
  // so −0.0004 dB is "-0.00 dB", not a value with a prefix.
  std::string Decibels(double decibels) const {
    char text[48];
    // Two decimals fewer than the digits asked for, but at least one: 4 digits give "%.2f", 3 give
    // "%.1f", and 2 would give none but are held at one. snprintf cuts the text at the buffer's
    // end, so it cannot overrun.
    std::snprintf(text, sizeof text, "%.*f dB", std::max(1, digits_ - 2), decibels);
    return text;
  }
  // "# resonant frequency f0 1.592 kHz, quality factor Q 1.000, ..."
  std::string FigureLines(const SweepPlan& request) const {
    const CircuitAnalysis a = FiguresOf(request);
    std::string text;
    for (QuantityId id : FigureIds(request)) {
      const Quantity& q = a[id];
      text += "# " + std::string(InfoOf(id).name) + " " +
              (q.HasValue() ? analysis::FormatEngineering(q.value, digits_, InfoOf(id).unit)
                            : Faulted(q.fault));
      // The regime is a word about the damping ratio, not a quantity with an id of its own, so it
      // is added to that figure's line when the analysis has one.
      if (id == QuantityId::DampingRatio && a.regime) {
        text += " (" + std::string(analysis::RegimeName(*a.regime)) + ")";
      }
      text += "\n";
    }
    return text;
  }
  // "# VC/V peak 1.249 dB at 1.125 kHz", "# VC/V −3 dB corner 2.024 kHz
  // (3 dB below the passband's 0.000 dB)".
  std::string CornerLines(const SweepPlan& request, const analysis::TransferCorners& c) const {
    const std::string ratio = "# " + RatioName(*request.transfer);
    std::string text;
    if (c.peak) {
      // A peak that has a frequency but no decibels is one without a finite height, hence
      // "unbounded". With no peak at all the line is left out.
      text += ratio + " peak " + (c.peakDecibels ? Decibels(*c.peakDecibels) : "unbounded") +
              " at " + analysis::FormatEngineering(*c.peak, digits_, "Hz") + "\n";
    }
    // The singular is for exactly one corner. None reads "corners none", and two read "corners"
    // followed by both frequencies with a comma between.
    text += ratio + (c.corners.size() == 1 ? " −3 dB corner " : " −3 dB corners ");
    if (c.corners.empty()) text += "none";
    for (std::size_t k = 0; k < c.corners.size(); ++k) {
      text += (k ? ", " : "") + analysis::FormatEngineering(c.corners[k], digits_, "Hz");
    }
    // The level the corners are measured from is named only when there are corners and a reference
    // to name. The passband's own level is printed with it, the peak's is not, as the peak line
    // above deals with that.
    if (!c.corners.empty() && c.referenceDecibels) {
      text += c.reference == analysis::CornerReference::Peak
                  ? " (3 dB below the peak)"
                  : " (3 dB below the passband's " + Decibels(*c.referenceDecibels) + ")";
    }
    return text + "\n";
  }
  // "-999.9 kvar" at four digits; the power factor's sense is longer.
  std::size_t Width(QuantityId id) const {
    // With 4 digits the base is 12 columns, one more than the 11 of "-999.9 kvar", and the power
    // factor gets 17. The cast to unsigned needs digits that are not negative.
    const auto base = static_cast<std::size_t>(digits_) + 8;
    return id == QuantityId::PowerFactor ? base + 5 : base;
  }
  int digits_;
  OutputSink& out_;
};

// The faults of a row's columns, the transfer ratio's among them.
std::string FaultsOf(const SweepPlan& request, const CircuitAnalysis& a, bool json) {
  // Gives the joined list without braces or a cell around it; the caller adds those. Quantities
  // come in column order, then the ratio, and with no fault the text is empty.
  std::string faults;
  auto add = [&](std::string_view key, analysis::Fault fault) {
    if (!faults.empty()) faults += json ? ", " : "; ";
    const std::string_view name = analysis::FaultName(fault);
    faults += json ? JsonString(key) + ": " + JsonString(name)
                   : std::string(key) + ": " + std::string(name);
  };
  for (QuantityId id : request.columns) {
    const Quantity& q = a[id];
    if (!q.HasValue()) add(InfoOf(id).key, q.fault);
  }
  if (request.transfer) {
    const Transfer t = analysis::TransferOf(a, *request.transfer);
    if (!t.HasValue()) {
      // A ratio without a value leaves two cells empty, so its one fault is listed under both
      // keys.
      add(kGainKey, t.fault);
      add(kPhaseKey, t.fault);
    }
  }
  return faults;
}

// Begin keeps a pointer to the plan because End gets no argument and needs it for the second
// section. The plan must therefore outlive the call to End, as it does in RunSweep, where it is
// the caller's object for the whole run.
class CsvWriter final : public SweepWriter {
 public:
  explicit CsvWriter(OutputSink& out) : out_(out) {}
  void Begin(const SweepPlan& request) override {
    spec_ = &request;
    std::string head(analysis::SweptKey(request.swept));
    for (QuantityId id : request.columns) {
      head += "," + std::string(InfoOf(id).key);
      // The sense takes a column of its own right after the power factor. Row adds the matching
      // comma under the same test, so head and rows keep the same number of cells.
      if (id == QuantityId::PowerFactor) head += ",powerFactorSense";
    }
    if (request.transfer) head += "," + std::string(kGainKey) + "," + std::string(kPhaseKey);
    out_.Write(head + ",faults\n");
  }
  // Each row is built in one buffer kept from row to row.
  void Row(const SweepPlan& request, const CircuitAnalysis& a) override {
    row_.clear();
    analysis::AppendShortestText(row_, SweptValue(request, a));
    // Turns false at the first missing value of the row and decides whether FaultsOf runs at all,
    // so a row without faults costs no second pass over the columns.
    bool whole = true;
    for (QuantityId id : request.columns) {
      const Quantity& q = a[id];
      row_ += ',';
      if (q.HasValue()) analysis::AppendShortestText(row_, q.value);
      whole = whole && q.HasValue();
      if (id == QuantityId::PowerFactor) {
        // The comma is written even when the sense is not, which keeps the later cells under their
        // heads.
        row_ += ',';
        if (q.HasValue()) row_ += analysis::SenseName(a.sense);
      }
    }
    if (request.transfer) {
      const Transfer t = analysis::TransferOf(a, *request.transfer);
      row_ += ',';
      if (t.HasValue()) {
        analysis::AppendShortestText(row_, t.decibels);
        row_ += ',';
        analysis::AppendShortestText(row_, t.degrees);
      } else {
        // Both branches write two commas in all for the ratio, one before each cell. A faulted
        // ratio thus leaves two empty cells and does not shift the faults column.
        row_ += ',';
        whole = false;
      }
    }
    row_ += ',';
    if (!whole) row_ += FaultsOf(request, a, false);
    row_ += '\n';
    out_.Write(row_);
  }
  // The resonance figures as a second section after an empty line.
  void End() override {
    // Begin sets spec_, so without a Begin there is nothing to add. The same test decides on the
    // figures in the text and JSON forms.
    if (!spec_ || !HasResonanceFigures(*spec_)) return;
    const CircuitAnalysis a = FiguresOf(*spec_);
    std::string text = "\nfigure,value,unit,fault\n";
    for (QuantityId id : FigureIds(*spec_)) {
      const Quantity& q = a[id];
      text += std::string(InfoOf(id).key) + "," +
              (q.HasValue() ? analysis::ShortestText(q.value) : std::string()) + "," +
              CsvField(InfoOf(id).unit) + "," + std::string(analysis::FaultName(q.fault)) + "\n";
    }
    // The regime has no unit and no fault: the two closing commas are those empty cells, which
    // keep the row at four like its head.
    if (a.regime) text += "dampingRegime," + std::string(analysis::RegimeName(*a.regime)) + ",,\n";
    out_.Write(text);
  }

 private:
  OutputSink& out_;
  const SweepPlan* spec_ = nullptr;
  std::string row_;
};

// Builds one JSON document in pieces: Begin opens the object and leaves the "points" array open,
// Row adds an element, End closes both. The text is whole only after End. first_ and keys_ are
// never reset, so a writer serves one sweep.
class JsonWriter final : public SweepWriter {
 public:
  explicit JsonWriter(OutputSink& out) : out_(out) {}
  void Begin(const SweepPlan& request) override {
    std::string head =
        "{\n  \"kind\": " + JsonString(analysis::KindName(request.kind)) + ",\n  \"inputs\": {";
    const char* separator = "";
    for (const InputEntry& input : InputsOf(request.kind, request.parts, false)) {
      // The swept value has no single input value, so it is left out here and appears as "swept",
      // "from" and "to" instead.
      if (input.key == analysis::SweptKey(request.swept)) continue;
      head += separator + JsonString(input.key) + ": " + analysis::ShortestText(input.value);
      separator = ", ";
    }
    if (request.swept != analysis::Swept::Frequency) {
      // The separator is still empty if the loop wrote no entry, so no comma opens the object. It
      // is made a std::string because two C strings cannot be added.
      head += std::string(separator) +
              "\"frequency\": " + analysis::ShortestText(request.parts.frequency);
    }
    head += "},\n  \"swept\": " + JsonString(analysis::SweptKey(request.swept)) +
            ",\n  \"spacing\": " +
            JsonString(request.spacing == analysis::Spacing::Linear ? "linear" : "logarithmic") +
            ",\n  \"from\": " + analysis::ShortestText(request.from) +
            ",\n  \"to\": " + analysis::ShortestText(request.to) + ",\n";
    if (request.transfer) {
      head += "  \"transfer\": {\"of\": " + JsonString(InfoOf(*request.transfer).key) +
              ", \"against\": " +
              JsonString(analysis::IsSeries(request.kind) ? "sourceVoltage" : "totalCurrent");
      // There are corners only over a frequency sweep. Over any other sweep the "transfer" object
      // ends after "against", with the corner keys absent, not null.
      if (const auto c = CornersOf(request)) {
        auto number = [](const std::optional<double>& v) {
          return v ? analysis::ShortestText(*v) : std::string("null");
        };
        head +=
            ", \"peakFrequency\": " + number(c->peak) +
            ", \"peakGain\": " + number(c->peakDecibels) +
            ", \"peakUnbounded\": " + (c->peak && !c->peakDecibels ? "true" : "false") +
            ", \"cornerReference\": " +
            (c->referenceDecibels
                 ? JsonString(c->reference == analysis::CornerReference::Peak ? "peak" : "passband")
                 : std::string("null")) +
            ", \"referenceGain\": " + number(c->referenceDecibels) + ", \"corners\": [";
        for (std::size_t k = 0; k < c->corners.size(); ++k) {
          head += (k ? ", " : "") + analysis::ShortestText(c->corners[k]);
        }
        head += "]";
      }
      head += "},\n";
    }
    if (HasResonanceFigures(request)) head += Resonance(request);
    head += "  \"units\": {" + JsonString(analysis::SweptKey(request.swept)) + ": " +
            JsonString(analysis::SweptUnit(request.swept));
    for (QuantityId id : request.columns) {
      head += ", " + JsonString(InfoOf(id).key) + ": " + JsonString(InfoOf(id).unit);
    }
    if (request.transfer) {
      head += ", " + JsonString(kGainKey) + ": \"dB\", " + JsonString(kPhaseKey) + ": \"°\"";
    }
    out_.Write(head + "},\n  \"points\": [\n");
  }
  // Each row is built in one buffer kept from row to row, from the keys'
  // texts made once.
  void Row(const SweepPlan& request, const CircuitAnalysis& a) override {
    // The two ratio keys are added even without a ratio, so keys_ is never empty after the first
    // row and this block runs once, also for a plan with no columns.
    if (keys_.empty()) {
      sweptKey_ = JsonString(analysis::SweptKey(request.swept)) + ": ";
      for (QuantityId id : request.columns)
        keys_.push_back(", " + JsonString(InfoOf(id).key) + ": ");
      keys_.push_back(", " + JsonString(kGainKey) + ": ");
      keys_.push_back(", " + JsonString(kPhaseKey) + ": ");
    }
    // The comma and line break go before each row but the first, since Row cannot know whether
    // another follows. That is why a row ends without a line break and End supplies it.
    row_.assign(first_ ? "    {" : ",\n    {");
    first_ = false;
    row_ += sweptKey_;
    analysis::AppendShortestText(row_, SweptValue(request, a));
    bool whole = true;
    std::size_t column = 0;
    for (QuantityId id : request.columns) {
      const Quantity& q = a[id];
      // Counts through keys_ in the order they were made: the columns first, then gain and phase.
      // The loops here must keep that order, or values land under the wrong keys.
      row_ += keys_[column++];
      if (q.HasValue()) {
        analysis::AppendShortestText(row_, q.value);
      } else {
        row_ += "null";
        whole = false;
      }
      // The sense is there whenever the power factor is, null with it.
      // The senses' names are plain words: no escapes to make.
      if (id == QuantityId::PowerFactor) {
        row_ += ", \"powerFactorSense\": ";
        if (q.HasValue()) {
          row_ += '"';
          row_ += analysis::SenseName(a.sense);
          row_ += '"';
        } else {
          row_ += "null";
        }
      }
    }
    if (request.transfer) {
      const Transfer t = analysis::TransferOf(a, *request.transfer);
      for (const double value : {t.decibels, t.degrees}) {
        row_ += keys_[column++];
        if (t.HasValue()) {
          analysis::AppendShortestText(row_, value);
        } else {
          row_ += "null";
        }
      }
      whole = whole && t.HasValue();
    }
    row_ += ", \"faults\": {";
    if (!whole) row_ += FaultsOf(request, a, true);
    row_ += "}}";
    out_.Write(row_);
  }
  // With no rows Begin's text already ended in a line break, so only the bracket follows; after a
  // row the break has to come first.
  void End() override { out_.Write(first_ ? "  ]\n}\n" : "\n  ]\n}\n"); }

 private:
  static std::string Resonance(const SweepPlan& request) {
    const CircuitAnalysis a = FiguresOf(request);
    // Values and faults are gathered side by side in one pass, each with its own commas. A faulted
    // figure is null in the first list and named in the second, as in the points.
    std::string text = "  \"resonance\": {", faults;
    const char* separator = "";
    for (QuantityId id : FigureIds(request)) {
      const Quantity& q = a[id];
      text += separator + JsonString(InfoOf(id).key) + ": " +
              (q.HasValue() ? analysis::ShortestText(q.value) : std::string("null"));
      separator = ", ";
      if (!q.HasValue()) {
        faults += std::string(faults.empty() ? "" : ", ") + JsonString(InfoOf(id).key) + ": " +
                  JsonString(analysis::FaultName(q.fault));
      }
    }
    if (a.regime) text += ", \"dampingRegime\": " + JsonString(analysis::RegimeName(*a.regime));
    return text + ", \"faults\": {" + faults + "}},\n";
  }
  OutputSink& out_;
  bool first_ = true;
  std::string row_, sweptKey_;
  std::vector<std::string> keys_;  // ", \"key\": " of each column, then the transfer's two
};

}  // namespace

// Decides for all three writers. Frequency and voltage are the two swept values that leave the
// figures unchanged; sweeping a part alters them, and a kind that does not resonate has none.
bool HasResonanceFigures(const SweepPlan& request) {
  const bool constant =
      request.swept == analysis::Swept::Frequency || request.swept == analysis::Swept::Voltage;
  return constant && analysis::Resonates(request.kind);
}

// A kind with one reactive part gets five columns, one with both gets six. The order here is the
// order in the table.
std::vector<QuantityId> DefaultSweepColumns(analysis::Kind kind) {
  std::vector<QuantityId> columns;
  if (analysis::HasInductor(kind)) columns.push_back(QuantityId::InductiveReactance);
  if (analysis::HasCapacitor(kind)) columns.push_back(QuantityId::CapacitiveReactance);
  for (QuantityId id : {QuantityId::Impedance, QuantityId::TotalCurrent, QuantityId::PhaseAngle,
                        QuantityId::PowerFactor}) {
    columns.push_back(id);
  }
  return columns;
}

// Only the text form uses `digits`; CSV and JSON write the shortest round-trip numbers. Each
// writer holds `out` by reference, so the sink must outlive it.
std::unique_ptr<SweepWriter> MakeSweepWriter(SweepForm form, int digits, OutputSink& out) {
  switch (form) {
    case SweepForm::Csv:
      return std::make_unique<CsvWriter>(out);
    case SweepForm::Json:
      return std::make_unique<JsonWriter>(out);
    case SweepForm::Text:
      break;
  }
  return std::make_unique<TextWriter>(digits, out);
}

// Drives a writer in the order it relies on: Begin once, Row for each point in rising index, End
// once. One point is held at a time. The result covers the columns and the ratio of the points; a
// fault in the resonance figures does not count.
bool RunSweep(const SweepPlan& request, SweepWriter& writer) {
  bool faulted = false;
  writer.Begin(request);
  const analysis::SweepRange range = request.Range();
  const analysis::SweptCircuit circuit{request.kind, request.parts, request.swept};
  for (int index = 0; index < request.points; ++index) {
    CircuitAnalysis point = circuit.At(analysis::SweptValueAt(range, index));
    for (QuantityId id : request.columns) {
      // A real part's quantity where the swept resistance is zero: there
      // is none (no power in a resistance of 0 Ω), a finding, not a fault.
      if (!point[id].applies) {
        // Written into the loop's own point before Row sees it, so the writers can name the reason
        // in that row. The `continue` keeps it out of the returned result.
        point[id].fault = analysis::Fault::NoneExists;
        continue;
      }
      faulted = faulted || !point[id].HasValue();
    }
    // Checked apart from the columns because the --db quantity need not be one of them.
    if (request.transfer)
      faulted = faulted || !analysis::TransferOf(point, *request.transfer).HasValue();
    writer.Row(request, point);
  }
  writer.End();
  return faulted;
}

}  // namespace keldrix::cli
