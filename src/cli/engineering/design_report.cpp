// The three forms of a design, each written in the order of the design's
// inputs: the targets first, then R, L and C.
#include "cli/engineering/design_report.h"

#include <cstdio>
#include <string>

#include "analysis/engineering_text.h"
#include "cli/front/commands.h"
#include "cli/front/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::DesignInput;
using analysis::DesignInputInfo;

// The loops over this array fix the order R, L, C in all three forms.
constexpr std::array<DesignInput, 3> kParts = {DesignInput::R, DesignInput::L, DesignInput::C};

// Anything but R or L is taken for C, here and in PartOf, so both may be called only with members
// of kParts.
bool KindHas(analysis::Kind kind, DesignInput part) {
  return part == DesignInput::R   ? analysis::HasResistor(kind)
         : part == DesignInput::L ? analysis::HasInductor(kind)
                                  : analysis::HasCapacitor(kind);
}

double PartOf(const analysis::Components& parts, DesignInput part) {
  return part == DesignInput::R   ? parts.resistance
         : part == DesignInput::L ? parts.inductance
                                  : parts.capacitance;
}

// The real parts given, each with its resistance in the parts: a coil
// given by QL has the DCR of its designed inductance.
struct RealPart {
  // The input as the user gave it, which decides whether the row is shown and how it is labelled.
  DesignInput input;  // DCR ESR RS, or QL
  double analysis::Components::*resistance;
};
// DCR and QL share one member on purpose: both end up as the coil's resistance, and differ only in
// the note beside it.
constexpr std::array<RealPart, 4> kRealParts = {{
    {DesignInput::DCR, &analysis::Components::coilResistance},
    {DesignInput::QL, &analysis::Components::coilResistance},
    {DesignInput::ESR, &analysis::Components::capacitorResistance},
    {DesignInput::RS, &analysis::Components::sourceResistance},
}};

// Tests the set of given inputs against a mask, so one of DCR, ESR, RS or QL is enough if the mask
// holds it.
bool HasRealParts(const DesignReport& report) {
  return (report.given.Set() & analysis::design_set::RealParts) != 0;
}

// The resistance's own name: a QL is shown as the DCR it gives.
const DesignInputInfo& ResistanceInfo(const RealPart& part) {
  return analysis::InfoOf(part.input == DesignInput::QL ? DesignInput::DCR : part.input);
}

// `found` is a bit set of the parts the design worked out; the text form marks the other parts of
// the kind as given.
bool Designed(const DesignReport& report, DesignInput part) {
  return (report.design.found & analysis::Bit(part)) != 0;
}

std::string Shown(double value, int digits, const DesignInputInfo& info) {
  return analysis::FormatEngineering(value, digits, info.unit);
}

// The plus in the format shows the sign of positive errors too: 1.5 becomes "+1.50%".
std::string Percent(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f%%", value);
  return text;
}

// Counts terminal cells, not bytes, so a multi-byte character does not push the next column out of
// line. Text wider than `width` is kept whole, not cut.
std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

// Two spaces, 22 and 7 columns put the value after 31 columns as long as neither text overflows
// its field.
std::string Line(const DesignInputInfo& info, const std::string& shown) {
  return "  " + Padded(std::string(info.what), 22) + Padded(std::string(info.name), 7) + shown +
         "\n";
}

// For JSON and CSV, which take no --digits; the text form goes through Shown instead.
std::string Number(double value) {
  return analysis::ShortestText(value);
}

}  // namespace

// Writes one block per kind, picking that kind's rows out of the common table and wrapping them
// within 80 columns under a hanging indent.
std::string DesignCombinationsText() {
  constexpr std::size_t kIndent = 16, kWidth = 80;
  std::string text = "\nCombinations (TARGET and KNOWN names, in any order):\n";
  for (analysis::Kind kind : analysis::kAllKinds) {
    std::string line = "  " + std::string(analysis::KindName(kind));
    // Pads the kind's name to the column where continuation lines start: "  series-rl" is 11
    // characters and gets 5 spaces. A longer name would be cut at 16.
    line.resize(kIndent, ' ');
    bool first = true;
    for (const analysis::WellPosedDesign& row : analysis::WellPosedDesigns()) {
      if (row.kind != kind) continue;
      const std::string combination = analysis::SetText(row.given);
      const std::string piece = (first ? "" : " | ") + combination;
      // With 70 characters on the line, a piece of 8 still fits (70 + 8 + 2 = 80), while one of 9
      // starts a new line.
      if (line.size() + piece.size() + 2 > kWidth) {  // room for a closing " |"
        text += line + " |\n";
        // The new line takes the bare combination, without the leading " | ", because the bar
        // already closes the line before.
        line = std::string(kIndent, ' ') + combination;
      } else {
        line += piece;
      }
      first = false;
    }
    text += line + "\n";
  }
  return text;
}

void WriteDesignText(const DesignReport& report, int digits, OutputSink& out) {
  std::string heading = std::string(analysis::KindName(report.kind)) + " from";
  const char* separator = " ";
  for (const DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (const auto value = report.given[info.input]) {
      heading += separator + std::string(info.name) + " = " + Shown(*value, digits, info);
      // The frequency a Q holds at is kept beside the inputs, not among them, so it has to be
      // added by hand in each of the three forms.
      if (info.input == DesignInput::QL) {
        heading += " at " + analysis::FormatEngineering(report.given.coilQualityAt, digits, "Hz");
      }
      separator = ", ";
    }
  }
  out.Write(heading + "\n\n");
  // Takes the parts as an argument because it runs twice: a resistance from QL depends on the
  // inductance, so the designed and the standard parts can differ in it.
  auto realParts = [&](const analysis::Components& parts) {
    for (const RealPart& part : kRealParts) {
      if (!report.given[part.input]) continue;
      const DesignInputInfo& info = ResistanceInfo(part);
      out.Write(Line(info, Shown(parts.*part.resistance, digits, info) +
                               (part.input == DesignInput::QL ? " (from QL)" : " (given)")));
    }
  };
  for (DesignInput part : kParts) {
    if (!KindHas(report.kind, part)) continue;
    const DesignInputInfo& info = analysis::InfoOf(part);
    out.Write(Line(info, Shown(PartOf(report.design.parts, part), digits, info) +
                             (Designed(report, part) ? "" : " (given)")));
  }
  realParts(report.design.parts);
  const analysis::DesignInputSet resonance =
      analysis::design_set::F0 | analysis::design_set::Q | analysis::design_set::BW;
  // Both conditions matter: without real parts the note has no subject, and without a given F0, Q
  // or BW there is no target for it to explain.
  if (HasRealParts(report) && (report.given.Set() & resonance)) {
    out.Write(
        "  (as measured with the real parts: F0 the peak frequency, Q the loaded Q,\n"
        "   BW the -3 dB bandwidth)\n");
  }
  // Without a series report.standard has not been filled, so nothing below may run.
  if (!report.series) return;
  out.Write("\n" + std::string(analysis::SeriesName(*report.series)) + " values\n");
  for (DesignInput part : kParts) {
    if (!KindHas(report.kind, part)) continue;
    const DesignInputInfo& info = analysis::InfoOf(part);
    out.Write(Line(info, Shown(PartOf(report.standard.parts, part), digits, info) +
                             (Designed(report, part) ? "" : " (given)")));
  }
  realParts(report.standard.parts);
  for (const analysis::AchievedTarget& t : report.standard.achieved) {
    const DesignInputInfo& info = analysis::InfoOf(t.target);
    // The error is left out when there is none to show; the achieved and wanted values are written
    // either way.
    out.Write(Line(info, Shown(t.achieved, digits, info) + ", wanted " +
                             Shown(t.wanted, digits, info) +
                             (t.errorPercent ? ": " + Percent(*t.errorPercent) : "")));
  }
}

// Writes the object piece by piece, so each optional member brings its own leading comma and the
// closing brace comes last.
void WriteDesignJson(const DesignReport& report, OutputSink& out) {
  out.Write("{\n  \"kind\": " + JsonString(analysis::KindName(report.kind)) + ",\n  \"given\": {");
  const char* separator = "";
  for (const DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (const auto value = report.given[info.input]) {
      out.Write(separator + JsonString(info.key) + ": " + Number(*value));
      if (info.input == DesignInput::QL) {
        // Starts with a comma of its own, which is correct because it directly follows the QL
        // entry just written.
        out.Write(", \"coilQualityFrequency\": " + Number(report.given.coilQualityAt));
      }
      separator = ", ";
    }
  }
  // Builds one parts object, used for the designed and the standard values alike, so both have the
  // same keys in the same order.
  auto parts = [&](const analysis::Components& components) {
    std::string text = "{";
    const char* between = "";
    for (DesignInput part : kParts) {
      if (!KindHas(report.kind, part)) continue;
      text += between + JsonString(analysis::InfoOf(part).key) + ": " +
              Number(PartOf(components, part));
      between = ", ";
    }
    // `between` is not set again in this loop: it holds a comma once the loop above has written a
    // part, and that loop must therefore stay first.
    for (const RealPart& part : kRealParts) {
      if (!report.given[part.input]) continue;
      text += between + JsonString(ResistanceInfo(part).key) + ": " +
              Number(components.*part.resistance);
    }
    return text + "}";
  };
  out.Write("},\n  \"parts\": " + parts(report.design.parts) + ",\n  \"designed\": [");
  // Reset because the loop over the given values leaves a comma in it, which would otherwise open
  // the array.
  separator = "";
  for (DesignInput part : kParts) {
    if (!Designed(report, part)) continue;
    out.Write(separator + JsonString(analysis::InfoOf(part).key));
    separator = ", ";
  }
  out.Write("]");
  if (HasRealParts(report)) out.Write(",\n  \"measuredTargets\": true");
  if (report.series) {
    out.Write(",\n  \"standard\": {\n    \"series\": " +
              JsonString(analysis::SeriesName(*report.series)) +
              ",\n    \"parts\": " + parts(report.standard.parts) + ",\n    \"achieved\": {");
    // The first target needs only a line break, the later ones a comma before it; with no targets
    // the object is still closed properly.
    separator = "\n";
    for (const analysis::AchievedTarget& t : report.standard.achieved) {
      // errorPercent is written as null when there is none, so each target has the same three
      // keys.
      out.Write(separator + ("      " + JsonString(analysis::InfoOf(t.target).key)) +
                ": {\"wanted\": " + Number(t.wanted) + ", \"achieved\": " + Number(t.achieved) +
                ", \"errorPercent\": " + (t.errorPercent ? Number(*t.errorPercent) : "null") + "}");
      separator = ",\n";
    }
    out.Write("\n    }\n  }");
  }
  out.Write("\n}\n");
}

// One value per row, with the last column telling where it comes from. A name can appear more than
// once, for example L as "designed" and again under the series' name.
void WriteDesignCsv(const DesignReport& report, OutputSink& out) {
  out.Write("name,value,unit,source\n");
  auto row = [&](std::string_view name, double value, std::string_view unit,
                 std::string_view source) {
    out.Write(std::string(name) + "," + Number(value) + "," + std::string(unit) + "," +
              std::string(source) + "\n");
  };
  for (const DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (const auto value = report.given[info.input]) row(info.key, *value, info.unit, "given");
    // The frequency gets a row of its own, right after the QL row it belongs to.
    if (info.input == DesignInput::QL && report.given[info.input]) {
      row("coilQualityFrequency", report.given.coilQualityAt, "Hz", "given");
    }
  }
  // Only a QL needs this extra row: a DCR given directly is already among the "given" rows, as are
  // ESR and RS.
  auto fromQl = [&](const analysis::Components& parts, std::string_view source) {
    if (!report.given[DesignInput::QL]) return;
    const DesignInputInfo& info = analysis::InfoOf(DesignInput::DCR);
    row(info.key, parts.coilResistance, info.unit, source);
  };
  // Parts that were given are skipped, since the first loop has written them as "given".
  for (DesignInput part : kParts) {
    if (!Designed(report, part)) continue;
    const DesignInputInfo& info = analysis::InfoOf(part);
    row(info.key, PartOf(report.design.parts, part), info.unit, "designed");
  }
  fromQl(report.design.parts, "from QL");
  if (!report.series) return;
  const std::string_view series = analysis::SeriesName(*report.series);
  // Unlike the designed rows, these cover each part the kind has, given ones included, so the
  // series' set can be read on its own.
  for (DesignInput part : kParts) {
    if (!KindHas(report.kind, part)) continue;
    const DesignInputInfo& info = analysis::InfoOf(part);
    row(info.key, PartOf(report.standard.parts, part), info.unit, series);
  }
  fromQl(report.standard.parts, series);
  for (const analysis::AchievedTarget& t : report.standard.achieved) {
    const DesignInputInfo& info = analysis::InfoOf(t.target);
    row(info.key, t.achieved, info.unit, "achieved");
    // A second row under a name made from the target's key, with % as its unit; it is left out
    // when the target has no error figure.
    if (t.errorPercent) row(std::string(info.key) + "ErrorPercent", *t.errorPercent, "%", "error");
  }
}

}  // namespace keldrix::cli
