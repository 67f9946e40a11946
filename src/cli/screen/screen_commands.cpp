// The commands as the screens compute them (--screen): single precision,
// the fields' typing rules, widths and limits, the rows of the results
// windows.
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/front/command_line.h"
#include "cli/front/commands.h"
#include "cli/front/escaped_text.h"
#include "cli/front/suggestion.h"
#include "cli/screen/circuit_arguments.h"
#include "cli/screen/screen_convert_report.h"
#include "cli/screen/screen_solve_report.h"
#include "cli/screen/screen_sweep.h"
#include "cli/screen/screen_sweep_chart.h"
#include "cli/screen/typed_values.h"

namespace keldrix::cli {
namespace {

// Runs solve, convert and sweep for the --screen mode. The Run functions check their arguments
// step by step; a helper that fails returns nothing and fills `error`, which goes to Refuse before
// any report is written. Solve and convert build a whole report and pass one rendering of it to
// Printed, as a sweep does with its chart, while a sweep's table, JSON or CSV is written straight
// to io.out. A fault in the computation is not a refusal: the output is still written and the exit
// status tells of it.
int Printed(CommandIo& io, const std::string& text, bool faulted) {
  io.out.Write(text);
  return faulted ? kSomeStepFaulted : kAllComputed;
}

std::optional<CircuitKind> KindArgument(const std::vector<std::string>& plain, std::string& error) {
  if (plain.empty()) {
    error = "which circuit? name a KIND: " + KindNames();
    return std::nullopt;
  }
  const auto kind = KindOfName(plain.front());
  if (!kind) {
    error = "unknown circuit kind \"" + plain.front() + "\"";
    // The views made below point into `all`, so it must stay alive and unchanged until Nearest has
    // returned.
    std::string all = KindNames();
    std::vector<std::string_view> views;
    // In "series-rl series-rc" the first word ends at 9 and the next starts at 10. The last word
    // has no blank after it, so the end of the string closes it.
    for (std::size_t start = 0; start < all.size();) {
      std::size_t end = all.find(' ', start);
      if (end == std::string::npos) end = all.size();
      views.push_back(std::string_view(all).substr(start, end - start));
      start = end + 1;
    }
    if (const auto near = Nearest(plain.front(), views)) {
      error += "; did you mean " + *near + "?";
    } else {
      error += "; one of " + all;
    }
  }
  return kind;
}

// A sweep's end frequency, typed as the frequency field takes it but
// without the field's width: a sweep's ends are not field entries.
std::optional<float> SweepEnd(std::string_view option, const std::string& text,
                              std::string& error) {
  if (text.empty()) {
    error = std::string(option) + " is needed";
    return std::nullopt;
  }
  FieldRules rules = RulesOf(CircuitValue::Frequency);
  // Taking the text's own byte count as the width lifts that limit while the field's other rules
  // stay in force.
  rules.width = static_cast<int>(text.size());
  const TypedValue typed = TypeIntoField(text, rules);
  if (!typed.refusal.empty()) {
    error = std::string(option) + " " + text + ": the frequency " + typed.refusal;
    return std::nullopt;
  }
  // The negated comparison refuses NaN along with zero and negative numbers.
  if (!(typed.number > 0)) {
    error = std::string(option) + " " + text + ": a sweep needs frequencies above 0";
    return std::nullopt;
  }
  return typed.number;
}

std::optional<int> PointCount(const Invocation& words, std::string& error) {
  const auto count = words.Whole("--points", error);
  if (!count) return std::nullopt;
  return static_cast<int>(*count);
}

}  // namespace

int RunScreenSolve(const Invocation& words, CommandIo& io) {
  std::string error;
  const auto kind = KindArgument(words.Operands(), error);
  if (!kind) return Refuse(io, words, error);
  // KindArgument has refused an empty list, so begin() + 1 is valid. With a kind alone the copy is
  // empty, and CircuitArguments reports a value the kind needs.
  const std::vector<std::string> values(words.Operands().begin() + 1, words.Operands().end());
  const auto inputs = CircuitArguments(*kind, values, true, error);
  if (!inputs) return Refuse(io, words, error);

  const SolveReport report = Solve(*kind, *inputs);
  if (words.Has("--json")) return Printed(io, SolveJson(report), report.faulted);
  if (words.Has("--csv")) return Printed(io, SolveCsv(report), report.faulted);
  return Printed(io, SolveText(report), report.faulted);
}

int RunScreenConvert(const Invocation& words, CommandIo& io) {
  const std::vector<std::string>& plain = words.Operands();
  // This must come first: the code below relies on it for three operands, and takes any first word
  // other than "rect" as the polar conversion.
  if (const std::string refusal = ConvertOperandsRefusal(plain); !refusal.empty()) {
    return Refuse(io, words, refusal);
  }
  const bool rect = plain[0] == "rect";
  std::string error;
  const auto report =
      Convert(rect ? ConversionWay::RectangularToPolar : ConversionWay::PolarToRectangular,
              plain[1], plain[2], error);
  if (!report) return Refuse(io, words, plain[0] + ": " + error);
  if (words.Has("--json")) return Printed(io, ConvertJson(*report), report->faulted);
  if (words.Has("--csv")) return Printed(io, ConvertCsv(*report), report->faulted);
  return Printed(io, ConvertText(*report), report->faulted);
}

int RunScreenSweep(const Invocation& words, CommandIo& io) {
  std::string error;
  const auto kind = KindArgument(words.Operands(), error);
  if (!kind) return Refuse(io, words, error);
  const std::vector<std::string> values(words.Operands().begin() + 1, words.Operands().end());
  // Passing false makes an F= word a refusal and lets the frequency be absent, since the sweep
  // supplies it.
  const auto inputs = CircuitArguments(*kind, values, false, error);
  if (!inputs) return Refuse(io, words, error);
  const auto from = SweepEnd("--from", words.Value("--from"), error);
  if (!from) return Refuse(io, words, error);
  const auto to = SweepEnd("--to", words.Value("--to"), error);
  if (!to) return Refuse(io, words, error);
  // Equal ends are refused as well as reversed ones. The ends are single-precision values by now,
  // so two texts that differ only beyond that precision count as equal.
  if (!(*from < *to)) return Refuse(io, words, "--from must be below --to");
  const auto points = PointCount(words, error);
  if (!points) return Refuse(io, words, error);

  const SweepRequest request{*kind, *inputs, *from, *to, *points};
  // Tested before the other forms, so --plot wins over --json and --csv; further down, --json wins
  // over --csv.
  if (words.Has("--plot")) {
    bool faulted = false;
    // The chart gets its own statement because SweepPlot sets `faulted` by reference. Inside the
    // call to Printed the flag could be copied before it was set, as the order in which arguments
    // are evaluated is not fixed.
    const std::string chart = SweepPlot(request, io.where.terminalWidth, io.where.colours, faulted);
    return Printed(io, chart, faulted);
  }
  const ScreenSweepForm form = words.Has("--json")  ? ScreenSweepForm::Json
                               : words.Has("--csv") ? ScreenSweepForm::Csv
                                                    : ScreenSweepForm::Table;
  return WriteScreenSweep(request, form, io.out) ? kSomeStepFaulted : kAllComputed;
}

}  // namespace keldrix::cli
