// `keldrix design KIND TARGET=VALUE... [KNOWN=VALUE...] [--series E12]`:
// the words read, the design made, the report written.
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/engineering_value.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/design_report.h"
#include "cli/engineering_inputs.h"
#include "cli/suggestion.h"

namespace keldrix::cli {
namespace {

// Reads the words of the design command into a DesignReport, has the design made and writes it in
// one form. The kind comes first, then the NAME=VALUE words, then the series, and the first word
// that fails ends the command before any of the report is written. UnitOf gives each value the
// unit it is parsed in. Standard values are chosen last, because they start from the finished
// design.
analysis::Unit UnitOf(analysis::DesignInput input) {
  using analysis::DesignInput;
  switch (input) {
    case DesignInput::Q:
      return analysis::Unit::None;
    case DesignInput::Z:
    case DesignInput::R:
      return analysis::Unit::Ohm;
    case DesignInput::PHASE:
      return analysis::Unit::Degree;
    case DesignInput::L:
      return analysis::Unit::Henry;
    case DesignInput::C:
      return analysis::Unit::Farad;
    // The inputs not named above are read in hertz. A new input in another unit needs its own
    // case, and this default keeps the compiler from warning that it is absent.
    default:
      return analysis::Unit::Hertz;
  }
}

std::string AllInputNames() {
  std::string names;
  for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
    if (!names.empty()) names += ' ';
    names += info.name;
  }
  return names;
}

}  // namespace

int DesignCommand(const Invocation& words, CommandIo& io) {
  std::string error;
  int digits = 0;
  // The digits matter only to the text form, but a bad --digits is refused with --json and --csv
  // too.
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  const std::vector<std::string>& operands = words.Operands();
  if (operands.empty()) return Refuse(io, words, "which circuit? name a KIND: " + AllKindNames());
  const auto kind = KindOfWord(operands.front(), error);
  if (!kind) return Refuse(io, words, error);
  DesignReport report;
  report.kind = *kind;
  for (std::size_t k = 1; k < operands.size(); ++k) {
    const std::string& word = operands[k];
    // The word is split at its first equals sign: "R=50" gives the name "R" and the value "50".
    const std::size_t equals = word.find('=');
    const auto input = equals == std::string::npos
                           ? std::nullopt
                           : analysis::DesignInputOfName(std::string_view(word).substr(0, equals));
    if (!input) {
      std::string why = "\"" + word + "\" is not NAME=VALUE with NAME one of " + AllInputNames();
      std::vector<std::string_view> names;
      for (const analysis::DesignInputInfo& info : analysis::AllDesignInputs()) {
        names.push_back(info.name);
      }
      // Without an equals sign the position is npos, and substr then takes the whole word as the
      // name to compare.
      if (const auto near = Nearest(std::string_view(word).substr(0, equals), names)) {
        why += "; did you mean " + *near + "?";
      }
      return Refuse(io, words, why);
    }
    const std::string name(analysis::InfoOf(*input).name);
    // A repeated input is refused before its value is read, so a later word cannot silently
    // replace an earlier one.
    if (report.given[*input]) return Refuse(io, words, name + " is given twice");
    const analysis::EngineeringValue read =
        analysis::ParseEngineeringValue(std::string_view(word).substr(equals + 1), UnitOf(*input));
    if (!read.Read()) return Refuse(io, words, word + ": " + read.refusal);
    report.given.Set(*input, read.value);
  }
  if (words.Has("--series")) {
    const std::string name = words.Value("--series");
    report.series = analysis::SeriesOfName(name);
    if (!report.series) {
      return Refuse(io, words, "--series " + name + ": one of E6 E12 E24 E48 E96 E192");
    }
  }
  const analysis::DesignOutcome outcome = analysis::DesignCircuit(report.kind, report.given);
  if (!outcome.design) return Refuse(io, words, outcome.refusal);
  report.design = *outcome.design;
  // Without a series report.standard keeps its default contents, and the writers test
  // report.series before they read it.
  if (report.series) {
    report.standard =
        analysis::ChooseStandardValues(report.kind, report.given, report.design, *report.series);
  }
  if (words.Has("--json")) {
    WriteDesignJson(report, io.out);
  } else if (words.Has("--csv")) {
    WriteDesignCsv(report, io.out);
  } else {
    WriteDesignText(report, digits, io.out);
  }
  return kAllComputed;
}

}  // namespace keldrix::cli
