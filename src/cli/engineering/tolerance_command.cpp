// `keldrix tolerance KIND NAME=VALUE... --tol NAME=PCT...`: the circuit and
// its tolerances read (inline as R=100±5%, or with --tol), the study run
// on the threads asked for, the report written, and a histogram drawn
// for --plot and --svg.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "analysis/tolerance.h"
#include "chart/chart_json.h"
#include "chart/tolerance_chart.h"
#include "cli/engineering/study_inputs.h"
#include "cli/engineering/tolerance_report.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"

namespace keldrix::cli {
namespace {

bool ReadStudy(const Invocation& words, analysis::ToleranceStudy& study, std::string& error) {
  if (!ReadStudyWords(words.Operands(), words.Values("--tol"), words.Has("--tol"), study, error)) {
    return false;
  }
  if (words.Has("--output") && !ReadStudyOutputs(words.Value("--output"), study, error)) {
    return false;
  }
  study.law =
      words.Has("--normal") ? analysis::ToleranceLaw::Normal : analysis::ToleranceLaw::Uniform;
  const auto runs = words.Whole("--runs", error);
  const auto seed = runs ? words.Whole("--seed", error) : std::nullopt;
  const auto threads = seed ? words.Whole("--threads", error) : std::nullopt;
  if (!threads) return false;
  study.runs = *runs;
  study.seed = *seed;
  study.threads = words.Has("--threads") ? static_cast<unsigned>(*threads)
                                         : std::max(1u, std::thread::hardware_concurrency());
  if (const auto why = analysis::RefusalOf(study)) {
    error = *why;
    return false;
  }
  return true;
}

}  // namespace

int ToleranceCommand(const Invocation& words, CommandIo& io) {
  std::string error;
  int digits = 0;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  analysis::ToleranceStudy study;
  if (!ReadStudy(words, study, error)) return Refuse(io, words, error);
  std::optional<analysis::QuantityId> plotted;
  if (words.Has("--plot")) {
    const std::string name = words.Value("--plot");
    plotted = analysis::QuantityOfName(name);
    if (!plotted || !analysis::Applies(study.kind, *plotted)) {
      return Refuse(io, words,
                    "--plot " + name + ": not a quantity of " +
                        std::string(analysis::KindName(study.kind)) +
                        " (name it by its symbol, such as F0, or its JSON key)");
    }
  }
  const auto svgFile = words.File("--svg", error);
  if (!svgFile) return Refuse(io, words, error);
  if (svgFile->Given() && !plotted) {
    return Refuse(io, words, "--svg needs --plot QTY to name the quantity to draw");
  }
  // "--svg -" puts the document on standard output instead of the report.
  const bool svgToOutput = svgFile->ToStandardOutput();
  // The file --svg names is made before the study runs, so that a path
  // that cannot be written fails at once; an SVG already there is
  // replaced only once the new one is complete.
  std::optional<ReplacingFileSink> svg;
  if (svgFile->Given() && !svgToOutput) svg.emplace(svgFile->path);
  // The quantity drawn is computed whatever --output names.
  if (plotted && !study.outputs.empty() &&
      std::find(study.outputs.begin(), study.outputs.end(), *plotted) == study.outputs.end()) {
    study.outputs.push_back(*plotted);
  }
  study.keep = plotted;  // its histograms then take no pass of their own
  const analysis::ToleranceResult result = analysis::RunTolerance(study);
  const analysis::QuantitySpread* spread = nullptr;
  for (const analysis::QuantitySpread& s : result.quantities) {
    if (plotted && s.id == *plotted) spread = &s;
  }
  if (svgToOutput) {
    io.out.Write(HistogramSvg(study, result, *spread));
  } else if (words.Has("--json")) {
    WriteToleranceJson(study, result, io.out);
  } else if (words.Has("--csv")) {
    WriteToleranceCsv(study, result, io.out);
  } else if (spread && io.where.chartModelColumns > 0) {
    // A page's request: the report and the histogram for its plot's
    // width in pixels, from this one study.
    io.out.Write("{\"report\":");
    WriteToleranceJson(study, result, io.out);
    io.out.Write(",\"histogram\":");
    io.out.Write(
        ChartModelJson(HistogramChartForWidth(study, result, *spread, io.where.chartModelColumns)));
    io.out.Write("}\n");
  } else if (spread) {
    io.out.Write(HistogramText(study, result, *spread, io.where.terminalWidth, io.where.colours));
  } else {
    WriteToleranceText(study, result, digits, static_cast<std::size_t>(io.where.terminalWidth),
                       io.out);
  }
  if (svg) {
    svg->Write(HistogramSvg(study, result, *spread));
    svg->Commit();
  }
  return AnyRunFaulted(study, result) ? kSomeStepFaulted : kAllComputed;
}

}  // namespace keldrix::cli
