// `keldrix design KIND TARGET=VALUE... [KNOWN=VALUE...] [--series E12]`:
// the words read, the design made, the report written.
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/standard_series.h"
#include "cli/engineering/design_report.h"
#include "cli/engineering/study_inputs.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"

namespace keldrix::cli {

// Everything that can be refused is checked before a writer is called, so a refused command puts
// no half report in io.out. The report is filled step by step: kind and given words, series,
// design, then standard values.
int DesignCommand(const Invocation& words, CommandIo& io) {
  std::string error;
  int digits = 0;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  const auto read = ReadDesignWords(words.Operands(), error);
  if (!read) return Refuse(io, words, error);
  DesignReport report;
  report.kind = read->kind;
  report.given = read->given;
  // Two different absences: no value at all is a refused choice, with the reason in `error`, while
  // an empty string leaves report.series unset.
  const auto series = words.Choice("--series", error);
  if (!series) return Refuse(io, words, error);
  if (!series->empty()) report.series = analysis::SeriesOfName(*series);
  const analysis::DesignOutcome outcome = analysis::DesignCircuit(report.kind, report.given);
  if (!outcome.design) return Refuse(io, words, outcome.refusal);
  report.design = *outcome.design;
  // Needs the finished design, so it comes after it. The writers read report.standard only when
  // report.series is set.
  if (report.series) {
    report.standard =
        analysis::ChooseStandardValues(report.kind, report.given, report.design, *report.series);
  }
  // JSON wins over CSV when both are given; `digits` reaches the text form alone.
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
