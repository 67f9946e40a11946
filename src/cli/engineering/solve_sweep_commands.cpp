// solve and sweep in the engineer's mode, the default: the analysis in
// double precision, values as engineers write them, the report written as
// it is made. --screen hands the command to the screens' arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/engineering_text.h"
#include "analysis/engineering_value.h"
#include "chart/chart_json.h"
#include "chart/response_chart.h"
#include "cli/engineering/circuit_inputs.h"
#include "cli/engineering/phasor_report.h"
#include "cli/engineering/solve_report.h"
#include "cli/engineering/sweep_report.h"
#include "cli/front/command_line.h"
#include "cli/front/commands.h"
#include "cli/front/escaped_text.h"
#include "cli/front/suggestion.h"

namespace keldrix::cli {
namespace {

// Kept in one place because the --screen sweep and the engineer's sweep both refuse with these
// words.
constexpr const char* kPointsWithAChart =
    "--points is for the report: a chart samples each of its columns over its whole span";

// On failure `digits` keeps its value and `error` holds the reason, which the commands pass
// straight to Refuse.
bool Digits(const Invocation& words, int& digits, std::string& error) {
  const auto number = words.Whole("--digits", error);
  if (!number) return false;
  digits = static_cast<int>(*number);
  return true;
}

// An end of the range, read as a value of what is swept; the range as a
// whole is checked once both are read.
bool SweepEnd(const Invocation& words, OptionName option, analysis::Swept swept, double& value,
              std::string& error) {
  if (!words.Has(option.text)) {
    error = std::string(option.text) + " is needed";
    return false;
  }
  // The unit comes from what is swept, so the same --from is a frequency in one sweep and a
  // resistance in another. That is why --vary has to be settled before the ends are read.
  const auto read = words.MeasureIn(option, analysis::SweptValueUnit(swept), error);
  if (!read) return false;
  value = *read;
  return true;
}

// Whether a quantity can be a sweep's column: every one of the circuit's
// but the measured resonance, a figure of the circuit in the header, unless
// the sweep changes it from point to point (a part's sweep).
bool Column(analysis::Kind kind, const analysis::Components& parts, analysis::QuantityId id,
            bool figuresVary) {
  // The comparison rests on the order of QuantityId: the measured figures are those from
  // ZeroPhaseFrequency on, so an id added after it is treated as one of them.
  return analysis::Applies(kind, parts, id) &&
         (figuresVary || id < analysis::QuantityId::ZeroPhaseFrequency);
}

// The columns of --output: quantities by symbol or JSON name, separated
// by commas, each one the kind has, each once.
bool Columns(const std::string& list, analysis::Kind kind, const analysis::Components& parts,
             bool figuresVary, std::vector<analysis::QuantityId>& columns, std::string& error) {
  // The list replaces the default columns already in `columns`. After a refusal it may hold only
  // part of the list, and the caller then gives up the whole sweep.
  columns.clear();
  std::vector<std::string_view> known;
  for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
    if (Column(kind, parts, info.id, figuresVary)) known.push_back(info.symbol);
  }
  std::size_t start = 0;
  // The test is <= so that an empty name at the end is seen. For "XL," the first name ends at 2
  // and start becomes 3, the list's length; one more round reads an empty name, which is refused.
  // After a last name without a comma, start is the length plus 1 and the loop ends.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    start = comma + 1;
    const auto id = analysis::QuantityOfName(name);
    if (!id || !Column(kind, parts, *id, figuresVary)) {
      error = "--output: ";
      if (name.empty()) {
        error += "an empty name";
      } else {
        error += '"';
        error += EscapedText(name);
        error += '"';
      }
      // A known quantity that this circuit cannot have as a column is told apart from a word that
      // names none. Only the second gets a suggestion, drawn from the symbols that would be
      // accepted.
      if (id) {
        error += " is not a quantity of a ";
        error += analysis::KindName(kind);
        error += " circuit";
      } else {
        error += " is not a quantity";
        if (const auto near = Nearest(name, known)) error += "; did you mean " + *near + "?";
      }
      error += " (one of";
      for (const std::string_view symbol : known) {
        error += ' ';
        error += symbol;
      }
      error += ")";
      return false;
    }
    // Ids are compared, not the words typed, so a symbol and the JSON name of the same quantity
    // also count as given twice.
    if (std::find(columns.begin(), columns.end(), *id) != columns.end()) {
      error = "--output: " + name + " is given twice";
      return false;
    }
    columns.push_back(*id);
  }
  return true;
}

// A fault does not stop a report from being written; it shows only in the exit status, so that a
// script can notice it.
int Status(bool faulted) {
  return faulted ? kSomeStepFaulted : kAllComputed;
}

}  // namespace

// Digits itself is local to this file; this gives it a name that other files can link to.
bool ReadDigits(const Invocation& words, int& digits, std::string& error) {
  return Digits(words, digits, error);
}

// Every refusal in the engineer's mode comes before anything is written, so a refused command
// leaves no half report on standard output. The three ways through, steps, phasors and plain, all
// end in the status from AnyFault.
int SolveCommand(const Invocation& words, CommandIo& io) {
  if (words.Has("--screen")) {
    if (words.Has("--digits")) return Refuse(io, words, "--digits is not for --screen");
    if (words.Has("--steps")) return Refuse(io, words, "--steps is not for --screen");
    if (words.Has("--phasors")) return Refuse(io, words, "--phasors is not for --screen");
    return RunScreenSolve(words, io);
  }
  std::string error;
  int digits = 0;
  if (!ReadDigits(words, digits, error)) return Refuse(io, words, error);
  const auto circuit = ReadCircuit(words.Operands(), true, error);
  if (!circuit) return Refuse(io, words, error);
  if (words.Has("--phasors") && words.Has("--steps")) {
    return Refuse(io, words, "--phasors and --steps are one at a time");
  }
  if (words.Has("--steps")) {
    if (words.Has("--csv")) return Refuse(io, words, "--steps is for the text and --json");
    // The worked solution needs the working values of this very analysis, so Analyse has to run
    // first and both results are handed on together.
    analysis::WorkingValues working;
    const analysis::CircuitAnalysis solved =
        analysis::Analyse(circuit->kind, circuit->parts, working);
    const auto steps = analysis::WorkedSolution(solved, working, digits);
    if (words.Has("--json")) {
      WriteSolveJsonWithSteps(solved, steps, io.out);
    } else {
      WriteStepsText(solved, steps, digits, io.out);
    }
    return Status(AnyFault(solved));
  }
  if (words.Has("--phasors")) {
    if (words.Has("--csv")) return Refuse(io, words, "--phasors is for the text and --json");
    const analysis::CircuitAnalysis solved = analysis::Analyse(circuit->kind, circuit->parts);
    if (words.Has("--json")) {
      WritePhasorsJson(solved, io.out);
    } else {
      WritePhasorsText(solved, digits, io.out);
    }
    return Status(AnyFault(solved));
  }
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

// The words are read in an order that matters: what is swept, then the circuit, then the ends in
// the swept unit, then columns and ratio, which depend on the kind. All conflicts between options
// are settled before the first chart or row is made.
int SweepCommand(const Invocation& words, CommandIo& io) {
  if (words.Has("--screen")) {
    for (const char* option : {"--digits", "--output", "--db", "--linear", "--vary", "--svg"}) {
      if (words.Has(option)) return Refuse(io, words, std::string(option) + " is not for --screen");
    }
    // A bare --plot has an empty value and is allowed with --screen; only a named form of plot is
    // refused.
    if (!words.Value("--plot").empty()) return Refuse(io, words, "--plot bode is not for --screen");
    if (words.Has("--plot") && words.Has("--points")) return Refuse(io, words, kPointsWithAChart);
    return RunScreenSweep(words, io);
  }
  std::string error;
  int digits = 0;
  if (!Digits(words, digits, error)) return Refuse(io, words, error);
  analysis::Swept swept = analysis::Swept::Frequency;
  const auto vary = words.Choice("--vary", error);
  if (!vary) return Refuse(io, words, error);
  // An empty choice means --vary was not given, and the sweep stays over frequency. The result is
  // dereferenced without a test, so every word --vary accepts must be one that SweptOfSymbol
  // knows.
  if (!vary->empty()) swept = *analysis::SweptOfSymbol(*vary);
  // This is checked before the circuit is read, so the message can say which part the kind lacks.
  // An absent or unknown kind passes here and is left for ReadSweptCircuit.
  if (const auto kind =
          words.Operands().empty() ? std::nullopt : analysis::KindOfName(words.Operands().front());
      kind && !analysis::KindHas(*kind, swept)) {
    return Refuse(io, words,
                  "--vary " + words.Value("--vary") + ": a " +
                      std::string(analysis::KindName(*kind)) + " circuit has no " +
                      std::string(swept == analysis::Swept::CoilResistance ? "coil"
                                  : swept == analysis::Swept::CapacitorResistance
                                      ? "capacitor"
                                      : analysis::SweptKey(swept)));
  }
  const auto circuit = ReadSweptCircuit(words.Operands(), analysis::SweptSymbol(swept), error);
  if (!circuit) return Refuse(io, words, error);
  SweepPlan request;
  request.kind = circuit->kind;
  request.parts = circuit->parts;
  request.columns = DefaultSweepColumns(circuit->kind);
  request.swept = swept;
  request.spacing =
      words.Has("--linear") ? analysis::Spacing::Linear : analysis::Spacing::Logarithmic;
  if (!SweepEnd(words, "--from", swept, request.from, error)) return Refuse(io, words, error);
  if (!SweepEnd(words, "--to", swept, request.to, error)) return Refuse(io, words, error);
  // Each end may be a good value alone and the two still not make a range, so this waits until
  // both are in place.
  if (const auto refusal = analysis::RangeRefusal(swept, request.Range())) {
    return Refuse(io, words, *refusal);
  }
  // A swept real part is not zero over the whole sweep: its quantities are
  // columns too (and at a point where it is zero, they have no value).
  const bool figuresVary = swept != analysis::Swept::Frequency && swept != analysis::Swept::Voltage;
  // The columns are judged with the swept part at its --to value. In a sweep of a coil resistance
  // from 0 to 10 Ω, the value at the start would make the coil look ideal and its measured
  // resonance would be refused.
  if (words.Has("--output") && !Columns(words.Value("--output"), request.kind,
                                        analysis::WithSwept(request.parts, swept, request.to),
                                        figuresVary, request.columns, error)) {
    return Refuse(io, words, error);
  }
  if (words.Has("--db")) {
    const auto id = analysis::QuantityOfName(words.Value("--db"));
    if (!id || !analysis::HasTransfer(request.kind, *id)) {
      // The choices are gathered only for the refusal, from the same test that turned the name
      // down, so the list cannot differ from what is accepted.
      std::string choices;
      for (const analysis::QuantityInfo& info : analysis::AllQuantities()) {
        if (!analysis::HasTransfer(request.kind, info.id)) continue;
        if (!choices.empty()) choices += ' ';
        choices += info.symbol;
      }
      std::string refusal = "--db " + words.Value("--db") + ": one of " + choices + " for a ";
      refusal += analysis::KindName(request.kind);
      refusal += analysis::IsSeries(request.kind)
                     ? " circuit (a voltage drop, against the source voltage)"
                     : " circuit (a branch current, against the total current)";
      return Refuse(io, words, refusal);
    }
    request.transfer = id;
  }

  // What goes where: the report or the terminal chart on standard output,
  // and the SVG to its file (or instead, to standard output).
  const bool plot = words.Has("--plot"), bode = words.Value("--plot") == "bode";
  const auto svgFile = words.File("--svg", error);
  if (!svgFile) return Refuse(io, words, error);
  const bool svg = svgFile->Given(), svgOut = svgFile->ToStandardOutput();
  // An SVG written to a file does not count as chart only: the report still goes to standard
  // output beside it, and --points still has a use.
  const bool chartOnly = plot || svgOut;
  if (chartOnly && words.Has("--points")) return Refuse(io, words, kPointsWithAChart);
  // Standard output can carry one document, so an SVG sent there excludes the terminal chart, JSON
  // and CSV.
  if (svgOut && (plot || words.Has("--json") || words.Has("--csv"))) {
    return Refuse(io, words, "--svg - writes to standard output: give no other form with it");
  }
  if (bode && !request.transfer)
    return Refuse(io, words, "--plot bode needs --db X, the ratio to draw");
  if (plot && !bode && request.transfer) {
    return Refuse(io, words, "--plot draws |Z| and I: --db X is drawn by --plot bode");
  }
  if (plot && words.Has("--output")) {
    return Refuse(io, words, "--output is for the report: --plot draws |Z| and I");
  }
  if (bode && request.spacing == analysis::Spacing::Linear) {
    return Refuse(io, words, "--plot bode has a logarithmic axis: --linear is not for it");
  }

  const auto points = words.Whole("--points", error);
  if (!points) return Refuse(io, words, error);
  request.points = static_cast<int>(*points);

  ChartRequest chart{
      request.kind, request.parts, request.swept, request.from, request.to, request.spacing, {}};
  // The Bode plot when asked for, and for an SVG of a sweep with --db.
  if (bode || (!plot && request.transfer)) chart.bode = request.transfer;
  bool faulted = false;
  // The SVG is made first. Sent to standard output it ends the command; written to a file it is
  // followed by the chart or the report, and its faults are carried into the final status.
  if (svg) {
    const std::string document = ChartSvg(chart, faulted);
    if (svgOut) {
      io.out.Write(document);
      return Status(faulted);
    }
    ReplaceFileWith(svgFile->path, document);
  }
  // The layout width is looked at before the model columns, so it decides if both are set. Each
  // gives the chart as JSON in place of the terminal drawing, and neither is used without --plot.
  if (plot && io.where.chartLayoutWidth > 0) {
    const int width = io.where.chartLayoutWidth;
    io.out.Write(
        ChartLayoutJson(ResponseChart(chart, SvgPlotColumns(!chart.bode, width), faulted), width));
    return Status(faulted);
  }
  if (plot && io.where.chartModelColumns > 0) {
    io.out.Write(ChartModelJson(ResponseChart(chart, io.where.chartModelColumns, faulted)));
    return Status(faulted);
  }
  if (plot) {
    // The terminal chart reports its faults apart from the SVG's and the two are joined
    // afterwards, so drawing one cannot wipe out what the other found.
    bool plotFaulted = false;
    io.out.Write(ChartText(chart, io.where.terminalWidth, io.where.colours, plotFaulted));
    return Status(faulted || plotFaulted);
  }
  const SweepForm form = words.Has("--json")  ? SweepForm::Json
                         : words.Has("--csv") ? SweepForm::Csv
                                              : SweepForm::Text;
  const auto writer = MakeSweepWriter(form, digits, io.out);
  // RunSweep must stay on the left of the ||. With `faulted` first, a fault in the SVG would cut
  // the expression short and the report would never be written.
  return Status(RunSweep(request, *writer) || faulted);
}

}  // namespace keldrix::cli
