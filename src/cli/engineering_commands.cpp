// solve and sweep in the engineer's mode, the default: the analysis in
// double precision, values as engineers write them, the report written as
// it is made. --screen hands the command to the screens' arithmetic.
#include <cmath>
#include <cstdlib>

#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/engineering_inputs.h"
#include "cli/engineering_solve.h"
#include "cli/engineering_sweep.h"
#include "cli/sweep_plot.h"

namespace keldrix::cli {
namespace {

constexpr int kDefaultDigits = 4;
// 61 points make 60 steps, so a sweep over three decades has 20 steps in each.
constexpr int kDefaultPoints = 61;
constexpr int kMostPoints = 100000;

// The whole text must be the number: "12x" stops strtol at the x and is refused, as is an empty
// text. A number too large for a long is clamped by strtol and then fails the callers' upper
// limits. `number` may be overwritten even when the answer is false, so use it only after true.
bool WholeNumber(const std::string& text, long lowest, long highest, long& number) {
  if (text.empty()) return false;
  char* end = nullptr;
  number = std::strtol(text.c_str(), &end, 10);
  return *end == '\0' && number >= lowest && number <= highest && text[0] != '+' && text[0] != ' ';
}

bool Digits(const Invocation& words, int& digits, std::string& error) {
  // The default is set first, so a command without the option succeeds with a usable number.
  digits = kDefaultDigits;
  if (!words.Has("--digits")) return true;
  long number = 0;
  if (!WholeNumber(words.Value("--digits"), analysis::kFewestDigits, analysis::kMostDigits,
                   number)) {
    error = "--digits " + words.Value("--digits") + ": a whole number from 1 to 15";
    return false;
  }
  digits = static_cast<int>(number);
  return true;
}

bool SweepEnd(const Invocation& words, const char* option, double& frequency, std::string& error) {
  if (!words.Has(option)) {
    error = std::string(option) + " is needed";
    return false;
  }
  const std::string text = words.Value(option);
  const analysis::EngineeringValue read =
      analysis::ParseEngineeringValue(text, analysis::Unit::Hertz);
  if (!read.Read()) {
    error = std::string(option) + " " + text + ": " + read.refusal;
    return false;
  }
  // Written as a negated comparison so that a NaN is refused too. SweepFrequency divides by the
  // lower end and takes a logarithm, which needs both ends positive and finite.
  if (!(read.value > 0) || !std::isfinite(read.value)) {
    error = std::string(option) + " " + text + ": a sweep needs frequencies above 0";
    return false;
  }
  frequency = read.value;
  return true;
}

// A fault does not stop the report: it is written in full, and the exit status alone tells a
// script that some value is missing.
int Status(bool faulted) {
  return faulted ? kSomeStepFaulted : kAllComputed;
}

}  // namespace

int SolveCommand(const Invocation& words, CommandIo& io) {
  if (words.Has("--screen")) {
    if (words.Has("--digits")) return Refuse(io, words, "--digits is not for --screen");
    return RunScreenSolve(words, io);
  }
  std::string error;
  int digits = 0;
  // Everything is read before anything is written, so a refused command leaves no partial report.
  // When several words are wrong, the first one met in this order is the one reported.
  if (!Digits(words, digits, error)) return Refuse(io, words, error);
  const auto circuit = ReadCircuit(words.Operands(), true, error);
  if (!circuit) return Refuse(io, words, error);
  const analysis::CircuitAnalysis solved = analysis::Analyse(circuit->kind, circuit->parts);
  if (words.Has("--json")) {
    WriteSolveJson(solved, io.out);
  } else if (words.Has("--csv")) {
    WriteSolveCsv(solved, io.out);
  } else {
    WriteSolveText(solved, digits, io.out);
  }
  return Status(AnyFault(solved));
}

int SweepCommand(const Invocation& words, CommandIo& io) {
  if (words.Has("--screen")) {
    if (words.Has("--digits")) return Refuse(io, words, "--digits is not for --screen");
    return RunScreenSweep(words, io);
  }
  std::string error;
  int digits = 0;
  if (!Digits(words, digits, error)) return Refuse(io, words, error);
  const auto circuit = ReadCircuit(words.Operands(), false, error);
  if (!circuit) return Refuse(io, words, error);
  // The zeros for the two ends only hold their places until the SweepEnd calls below fill them.
  SweepSpec spec{
      circuit->kind, circuit->parts, 0, 0, kDefaultPoints, DefaultSweepColumns(circuit->kind)};
  if (!SweepEnd(words, "--from", spec.from, error)) return Refuse(io, words, error);
  if (!SweepEnd(words, "--to", spec.to, error)) return Refuse(io, words, error);
  // Equal ends are refused too, since every point would then be the same frequency.
  if (!(spec.from < spec.to)) return Refuse(io, words, "--from must be below --to");
  if (words.Has("--points")) {
    long points = 0;
    // Two is the least because a sweep has both its ends: SweepFrequency gives the lower one for
    // the first index and the upper one for the last.
    if (!WholeNumber(words.Value("--points"), 2, kMostPoints, points)) {
      return Refuse(io, words,
                    "--points " + words.Value("--points") + ": a whole number from 2 to " +
                        std::to_string(kMostPoints));
    }
    spec.points = static_cast<int>(points);
  }
  // This comes after the checks above, so a chart is refused for the same wrong words as a table.
  // The screens' code gets the words themselves, not the spec built here.
  if (words.Has("--plot")) {
    // The chart is drawn from the screens' computation until it has one of
    // its own.
    return RunScreenSweep(words, io);
  }
  const SweepForm form = words.Has("--json")  ? SweepForm::Json
                         : words.Has("--csv") ? SweepForm::Csv
                                              : SweepForm::Text;
  const auto writer = MakeSweepWriter(form, digits, io.out);
  return Status(RunSweep(spec, *writer));
}

}  // namespace keldrix::cli
