// The phasors of a solved circuit after its report, as text or JSON.
#include "cli/engineering/phasor_report.h"

#include <array>
#include <string>

#include "analysis/circuit_phasors.h"
#include "analysis/engineering_text.h"
#include "cli/engineering/solve_report.h"
#include "cli/front/report_text.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

using analysis::PhasorRole;

// The columns of the solve report's lines: name, symbol, then the value.
constexpr std::size_t kNameWidth = 28, kSymbolWidth = 7, kValueWidth = 13;

// The width is counted in cells, not bytes, so a multi-byte character such as Ω does not pull the
// next column to the left. A text already as wide as its column comes back whole, with no space
// added.
std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Utf8CellCount(text);
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

// The words go into the JSON as each phasor's "role". BranchCurrent leaves the switch for the
// return below it, and with no default case a compiler can still warn of a role missing here.
std::string_view RoleName(PhasorRole role) {
  switch (role) {
    case PhasorRole::Source:
      return "source";
    case PhasorRole::SourceDrop:
      return "sourceDrop";
    case PhasorRole::Terminal:
      return "terminal";
    case PhasorRole::Current:
      return "current";
    case PhasorRole::Drop:
      return "drop";
    case PhasorRole::BranchCurrent:
      break;
  }
  return "branch";
}

}  // namespace

void WritePhasorsText(const analysis::CircuitAnalysis& a, int digits, OutputSink& out) {
  WriteSolveText(a, digits, out);
  const analysis::PhasorsOutcome outcome = analysis::PhasorsOf(a);
  if (!outcome.phasors) {
    out.Write("\nphasors: none, " + outcome.refusal + "\n");
    return;
  }
  std::string text = "\nphasors, angles from the source voltage V at 0°\n";
  for (const analysis::CircuitPhasor& p : outcome.phasors->phasors) {
    text += "  " + Padded(std::string(p.name), kNameWidth) +
            Padded(std::string(p.symbol), kSymbolWidth) +
            Padded(analysis::FormatEngineering(p.magnitude, digits, p.voltage ? "V" : "A"),
                   kValueWidth) +
            " ∠ " + analysis::FormatEngineering(p.degrees, digits, "°") + "\n";
  }
  out.Write(text);
}

void WritePhasorsJson(const analysis::CircuitAnalysis& a, OutputSink& out) {
  // WriteSolveJsonMembers needs a place to leave its value texts; the phasors below are written
  // from their own numbers and don't read it.
  std::array<std::string, analysis::kQuantityCount> values;
  WriteSolveJsonMembers(a, out, values);
  const analysis::PhasorsOutcome outcome = analysis::PhasorsOf(a);
  if (!outcome.phasors) {
    // The members before this left the report open after an object, hence the leading comma. Both
    // this branch and the list below must write the report's closing brace.
    out.Write(",\n  \"phasors\": null,\n  \"phasorRefusal\": " + JsonString(outcome.refusal) +
              "\n}\n");
    return;
  }
  std::string text = ",\n  \"phasors\": [";
  const char* separator = "\n";
  for (const analysis::CircuitPhasor& p : outcome.phasors->phasors) {
    // The inner parentheses make a std::string first, as two C strings cannot be added. A phasor
    // without a quantity has "quantity": null, and its unit follows from whether it is a voltage.
    text += separator + ("    {\"symbol\": " + JsonString(p.symbol)) +
            ", \"name\": " + JsonString(p.name) + ", \"role\": " + JsonString(RoleName(p.role)) +
            ", \"quantity\": " + (p.quantity ? JsonString(p.key) : std::string("null")) +
            ", \"unit\": " + JsonString(p.voltage ? "V" : "A") +
            ", \"re\": " + analysis::ShortestText(p.value.real()) +
            ", \"im\": " + analysis::ShortestText(p.value.imag()) +
            ", \"magnitude\": " + analysis::ShortestText(p.magnitude) +
            ", \"degrees\": " + analysis::ShortestText(p.degrees) + "}";
    separator = ",\n";
  }
  out.Write(text + "\n  ]\n}\n");
}

}  // namespace keldrix::cli
