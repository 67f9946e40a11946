// `keldrix tolerance KIND NAME=VALUE... --tol NAME=PCT...`: the circuit and
// its tolerances read (inline as R=100±5%, or with --tol), the study run
// on the threads asked for, the report written, and a histogram drawn
// for --plot and --svg.
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "analysis/tolerance.h"
#include "chart/tolerance_chart.h"
#include "cli/engineering/study_inputs.h"
#include "cli/engineering/tolerance_report.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"

namespace keldrix::cli {
namespace {

constexpr std::uint64_t kDefaultRuns = 100000;
constexpr std::uint64_t kMostRuns = 1000000000;
constexpr unsigned kMostThreads = 256;

// A whole number written plainly: digits only.
bool WholeNumber(const std::string& text, std::uint64_t lowest, std::uint64_t highest,
                 std::uint64_t& number) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  const unsigned long long read = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  number = read;
  return number >= lowest && number <= highest;
}

bool ReadStudy(const Invocation& words, analysis::ToleranceStudy& study, std::string& error) {
  if (!ReadStudyWords(words.Operands(), words.Values("--tol"), words.Has("--tol"), study, error)) {
    return false;
  }
  study.law =
      words.Has("--normal") ? analysis::ToleranceLaw::Normal : analysis::ToleranceLaw::Uniform;
  study.runs = kDefaultRuns;
  if (words.Has("--runs") && !WholeNumber(words.Value("--runs"), 1, kMostRuns, study.runs)) {
    error = "--runs " + words.Value("--runs") + ": a whole number from 1 to " +
            std::to_string(kMostRuns);
    return false;
  }
  std::uint64_t seed = 1;
  if (words.Has("--seed") && !WholeNumber(words.Value("--seed"), 0, UINT64_MAX, seed)) {
    error = "--seed " + words.Value("--seed") + ": a whole number from 0 to " +
            std::to_string(UINT64_MAX);
    return false;
  }
  study.seed = seed;
  std::uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
  if (words.Has("--threads") && !WholeNumber(words.Value("--threads"), 1, kMostThreads, threads)) {
    error = "--threads " + words.Value("--threads") + ": a whole number from 1 to " +
            std::to_string(kMostThreads);
    return false;
  }
  study.threads = static_cast<unsigned>(threads);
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
  if (words.Has("--svg") && !plotted) {
    return Refuse(io, words, "--svg needs --plot QTY to name the quantity to draw");
  }
  // "--svg -" puts the document on standard output instead of the report.
  const bool svgToOutput = words.Has("--svg") && words.Value("--svg") == "-";
  // The file --svg names is made before the study runs, so that a path
  // that cannot be written fails at once; an SVG already there is
  // replaced only once the new one is complete.
  std::optional<ReplacingFileSink> svg;
  if (words.Has("--svg") && !svgToOutput) svg.emplace(words.Value("--svg"));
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
