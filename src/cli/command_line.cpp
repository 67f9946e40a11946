// Choosing the command from the words of the command line, reading its
// options and arguments, and turning refusals into one line on standard
// error with exit status 2.
#include "cli/command_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/circuit_arguments.h"
#include "cli/convert_report.h"
#include "cli/solve_report.h"
#include "cli/sweep.h"
#include "cli/typed_values.h"
#include "cli/usage.h"

namespace keldrix::cli {
namespace {

// Used when --points is left out; PointCount then returns it without any range check.
constexpr int kDefaultPoints = 61;
// The upper bound is inclusive. It also keeps the count within an int and bounds the vector of
// points that SweepCommand holds for the table, JSON and CSV forms.
constexpr int kMostPoints = 100000;

// No option selects Text: it is what each command falls back to when no form was given. Plot can
// only come from a sweep, as SplitWords accepts --plot nowhere else.
enum class Format { Text, Json, Csv, Plot };

// A usage error: one line naming what was wrong, and where to look.
CommandOutcome Refused(const std::string& what) {
  return {"", "keldrix: " + what + " (see keldrix --help)\n", kBadUsage};
}

// A faulted computation still prints its whole report; only the exit status tells it from a clean
// one. Refusals take the other route, through Refused, and print nothing in the first text.
CommandOutcome Printed(std::string out, bool faulted) {
  return {std::move(out), "", faulted ? kSomeStepFaulted : kAllComputed};
}

// The words of a command split into options and the rest.
struct Words {
  // Kept in the order typed, so the circuit kind or the conversion way stands first and its values
  // follow.
  std::vector<std::string> plain;
  std::optional<Format> format;
  // Raw texts, checked later by SweepEnd and PointCount. They stay empty for solve and convert.
  std::optional<std::string> from, to, points;
};

// Reads the options the command allows; the first stranger is an error.
std::optional<Words> SplitWords(const std::vector<std::string>& words, bool sweep,
                                std::string& error) {
  Words split;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    // Outside a sweep these three words fall through to the check for unknown options below and
    // are refused there.
    const bool takesValue = sweep && (word == "--from" || word == "--to" || word == "--points");
    if (takesValue) {
      if (k + 1 == words.size()) {
        error = word + " needs a value";
        return std::nullopt;
      }
      // A reference, so the test for a repeat and the assignment below both act on the chosen
      // member of the split.
      std::optional<std::string>& slot = word == "--from" ? split.from
                                         : word == "--to" ? split.to
                                                          : split.points;
      if (slot) {
        error = word + " is given twice";
        return std::nullopt;
      }
      // The next word is taken whatever it looks like: in "--from --json" the text of --from
      // becomes "--json" and no output form is chosen.
      slot = words[++k];
      continue;
    }
    std::optional<Format> format;
    if (word == "--json") format = Format::Json;
    if (word == "--csv") format = Format::Csv;
    if (word == "--plot" && sweep) format = Format::Plot;
    if (format) {
      // Repeating the same form is accepted; only two different ones, such as --json with --csv,
      // are refused.
      if (split.format && *split.format != *format) {
        error = "choose one of the output forms, not several";
        return std::nullopt;
      }
      split.format = format;
      continue;
    }
    // A negative number ("-45.9") is a value, not an option.
    const bool number =
        word.size() > 1 && (std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    // A lone "-" and a dashed word containing "=" also pass as plain words, left for the command's
    // own argument reading to judge. "-.5" passes as a number because of its point.
    if (word.size() > 1 && word[0] == '-' && !number && word.find('=') == std::string::npos) {
      error = "unknown option \"" + word + "\"";
      return std::nullopt;
    }
    split.plain.push_back(word);
  }
  return split;
}

std::optional<CircuitKind> KindArgument(const std::vector<std::string>& plain, std::string& error) {
  if (plain.empty()) {
    error = "which circuit? name a KIND: " + KindNames();
    return std::nullopt;
  }
  const auto kind = KindOfName(plain.front());
  if (!kind) error = "unknown circuit kind \"" + plain.front() + "\"; one of " + KindNames();
  return kind;
}

CommandOutcome SolveCommand(const std::vector<std::string>& words) {
  std::string error;
  const auto split = SplitWords(words, false, error);
  if (!split) return Refused("solve: " + error);
  const auto kind = KindArgument(split->plain, error);
  if (!kind) return Refused("solve: " + error);
  // KindArgument has already refused an empty list, so there is a first word to step over.
  const std::vector<std::string> values(split->plain.begin() + 1, split->plain.end());
  const auto inputs = CircuitArguments(*kind, values, true, error);
  if (!inputs) return Refused("solve: " + error);

  const SolveReport report = Solve(*kind, *inputs);
  const Format format = split->format.value_or(Format::Text);
  if (format == Format::Json) return Printed(SolveJson(report), report.faulted);
  if (format == Format::Csv) return Printed(SolveCsv(report), report.faulted);
  return Printed(SolveText(report), report.faulted);
}

CommandOutcome ConvertCommand(const std::vector<std::string>& words) {
  std::string error;
  const auto split = SplitWords(words, false, error);
  if (!split) return Refused("convert: " + error);
  const std::vector<std::string>& plain = split->plain;
  // The way is checked before the number of words, so that the next refusal can name the two
  // values that this way needs.
  if (plain.empty() || (plain[0] != "rect" && plain[0] != "polar")) {
    return Refused("convert: say rect R X or polar Z ANGLE");
  }
  const bool rect = plain[0] == "rect";
  if (plain.size() != 3) {
    return Refused(std::string("convert ") + plain[0] + ": needs two values, " +
                   (rect ? "R and X" : "Z and ANGLE"));
  }
  const auto report =
      Convert(rect ? ConversionWay::RectangularToPolar : ConversionWay::PolarToRectangular,
              plain[1], plain[2], error);
  if (!report) return Refused("convert " + plain[0] + ": " + error);
  const Format format = split->format.value_or(Format::Text);
  if (format == Format::Json) return Printed(ConvertJson(*report), report->faulted);
  if (format == Format::Csv) return Printed(ConvertCsv(*report), report->faulted);
  return Printed(ConvertText(*report), report->faulted);
}

// A sweep's end frequency, typed as the frequency field takes it but
// without the field's width: a sweep's ends are not field entries.
std::optional<float> SweepEnd(std::string_view option, const std::optional<std::string>& text,
                              std::string& error) {
  if (!text) {
    error = std::string(option) + " is needed";
    return std::nullopt;
  }
  // A local copy, so widening it to the text's length affects this one reading only.
  FieldRules rules = RulesOf(CircuitValue::Frequency);
  rules.width = static_cast<int>(text->size());
  const TypedValue typed = TypeIntoField(*text, rules);
  if (!typed.refusal.empty()) {
    error = std::string(option) + " " + *text + ": the frequency " + typed.refusal;
    return std::nullopt;
  }
  // Written as a negated comparison so that a NaN would be refused along with zero and negative
  // numbers.
  if (!(typed.number > 0)) {
    error = std::string(option) + " " + *text + ": a sweep needs frequencies above 0";
    return std::nullopt;
  }
  return typed.number;
}

std::optional<int> PointCount(const std::optional<std::string>& text, std::string& error) {
  if (!text) return kDefaultPoints;
  char* end = nullptr;
  const long count = std::strtol(text->c_str(), &end, 10);
  // The end pointer catches trailing characters: "12.5" stops at the point and is refused. Empty
  // text reads as 0 and falls below 2. A number too large for long comes back as the largest long,
  // which is above kMostPoints, so the cast below always fits.
  if (text->empty() || *end != '\0' || count < 2 || count > kMostPoints) {
    error = "--points " + *text + ": a whole number from 2 to " + std::to_string(kMostPoints);
    return std::nullopt;
  }
  return static_cast<int>(count);
}

CommandOutcome SweepCommand(const std::vector<std::string>& words, const Surroundings& where) {
  std::string error;
  const auto split = SplitWords(words, true, error);
  if (!split) return Refused("sweep: " + error);
  const auto kind = KindArgument(split->plain, error);
  if (!kind) return Refused("sweep: " + error);
  const std::vector<std::string> values(split->plain.begin() + 1, split->plain.end());
  // The frequencies of a sweep come from --from and --to, not from these values; solve makes the
  // same call with true.
  const auto inputs = CircuitArguments(*kind, values, false, error);
  if (!inputs) return Refused("sweep: " + error);
  const auto from = SweepEnd("--from", split->from, error);
  if (!from) return Refused("sweep: " + error);
  const auto to = SweepEnd("--to", split->to, error);
  if (!to) return Refused("sweep: " + error);
  // The ends are compared after rounding to single precision, so two different texts that round to
  // the same float are refused too.
  if (!(*from < *to)) return Refused("sweep: --from must be below --to");
  const auto points = PointCount(split->points, error);
  if (!points) return Refused("sweep: " + error);

  const SweepRequest request{*kind, *inputs, *from, *to, *points};
  const Format format = split->format.value_or(Format::Text);
  // The plot is made straight from the request and reports faults through its last argument; the
  // other three forms share the points of one RunSweep.
  if (format == Format::Plot) {
    bool faulted = false;
    std::string chart = SweepPlot(request, where.terminalWidth, where.colours, faulted);
    return Printed(std::move(chart), faulted);
  }
  const std::vector<SweepPoint> swept = RunSweep(request);
  bool faulted = false;
  // One faulted step at a single frequency is enough to change the exit status of the whole sweep,
  // though the output still covers the swept points.
  for (const SweepPoint& point : swept) faulted = faulted || !point.results.faults.empty();
  if (format == Format::Json) return Printed(SweepJson(request, swept), faulted);
  if (format == Format::Csv) return Printed(SweepCsv(*kind, swept), faulted);
  return Printed(SweepTable(*kind, swept), faulted);
}

}  // namespace

CommandOutcome RunCommandLine(const std::vector<std::string>& arguments,
                              const Surroundings& surroundings) {
  // The list must hold at least one word, since front() on an empty vector is undefined. Only this
  // first word is tested for --help and --version: "solve --help" reaches SplitWords and is
  // refused as an unknown option.
  const std::string& first = arguments.front();
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (first == "--help" || first == "-h") return {UsageText(), "", kAllComputed};
  if (first == "--version") return {VersionText(), "", kAllComputed};
  if (first == "solve") return SolveCommand(rest);
  if (first == "convert") return ConvertCommand(rest);
  if (first == "sweep") return SweepCommand(rest, surroundings);
  if (!first.empty() && first[0] == '-') return Refused("unknown option \"" + first + "\"");
  return Refused("unknown command \"" + first + "\"");
}

// The reasons for no colour are tested first and win over any sign of a capable terminal. On a
// terminal with noColour unset, "xterm-256color" gives Many, plain "xterm" gives Eight, and
// "xterm" with a non-empty colourTerm gives Many. Null and empty strings count alike as unset.
ColourDepth ChartColours(bool terminal, const char* noColour, const char* term,
                         const char* colourTerm) {
  // A string_view must not be built from a null pointer, and an unset variable arrives as one.
  const std::string_view type = term ? term : "";
  if (!terminal || (noColour && *noColour) || type.empty() || type == "dumb") {
    return ColourDepth::None;
  }
  if (type.find("256color") != std::string_view::npos || (colourTerm && *colourTerm)) {
    return ColourDepth::Many;
  }
  return ColourDepth::Eight;
}

Surroundings SurroundingsOfStandardOutput() {
  Surroundings surroundings;
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  winsize size{};
  // When output goes to a pipe or file, the call fails, or the terminal reports zero columns,
  // terminalWidth keeps the default it was constructed with.
  if (terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    surroundings.terminalWidth = size.ws_col;
  }
  surroundings.colours = ChartColours(terminal, std::getenv("NO_COLOR"), std::getenv("TERM"),
                                      std::getenv("COLORTERM"));
  return surroundings;
}

}  // namespace keldrix::cli
