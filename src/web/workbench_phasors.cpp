// The phasors of one circuit as the page's JSON.
#include "web/workbench_phasors.h"

#include "analysis/circuit_phasors.h"
#include "analysis/engineering_text.h"

namespace keldrix::web {
namespace {

using analysis::PhasorRole;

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

// The texts written here are the program's own (keys, symbols, names and
// the analysis's refusals), but a quote or a backslash is escaped all the
// same, and a control character written as \u00XX.
void AppendJsonText(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendMember(std::string& out, std::string_view name, double value) {
  out += ",\"";
  out += name;
  out += "\":";
  // The signed zero is written as 0, as every report writes it: a phasor
  // along an axis has no sign to show on its other part.
  analysis::AppendShortestText(out, value);
}

}  // namespace

std::string PhasorsRefusalJson(std::string_view reason) {
  std::string out = "{\"refusal\":";
  AppendJsonText(out, reason);
  return out + "}";
}

std::string PhasorsJson(analysis::Kind kind, const analysis::Components& parts) {
  if (const auto refusal = analysis::RefusalOf(kind, parts)) return PhasorsRefusalJson(*refusal);
  const analysis::PhasorsOutcome outcome = analysis::PhasorsOf(analysis::Analyse(kind, parts));
  if (!outcome.phasors) return PhasorsRefusalJson(outcome.refusal);
  std::string out = "{\"kind\":";
  AppendJsonText(out, analysis::KindName(kind));
  out += ",\"phasors\":[";
  bool first = true;
  for (const analysis::CircuitPhasor& p : outcome.phasors->phasors) {
    if (!first) out += ',';
    first = false;
    out += "{\"role\":";
    AppendJsonText(out, RoleName(p.role));
    out += ",\"key\":";
    AppendJsonText(out, p.key);
    out += ",\"symbol\":";
    AppendJsonText(out, p.symbol);
    out += ",\"name\":";
    AppendJsonText(out, p.name);
    out += ",\"unit\":";
    AppendJsonText(out, p.voltage ? "V" : "A");
    AppendMember(out, "re", p.value.real());
    AppendMember(out, "im", p.value.imag());
    AppendMember(out, "magnitude", p.magnitude);
    AppendMember(out, "degrees", p.degrees);
    out += '}';
  }
  return out + "]}";
}

}  // namespace keldrix::web
