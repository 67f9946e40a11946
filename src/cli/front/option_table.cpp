// The declarations of every command and option, and the reading of a
// command's words against them.
//
// To add a command: write its run function (see commands.h) and add one
// CommandDeclaration to kCommands; the options marked "*" come with it. To give a
// command an option: add one OptionDeclaration to kOptions naming the command (or
// add the command's name to an existing option's list), and read it in the
// run function with words.Has("--name") or words.Value("--name"), or, for a
// value declared with its kind (a whole number, a value with a unit, a
// choice of words, a file), words.Whole / Measure / Choice / File("--name",
// error), which read, bound and refuse it alike. The usage texts and the
// manual-page test follow from these two tables (kOptions in the header,
// so that a name asked for is checked when the program is built).
#include "cli/front/option_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "analysis/engineering_text.h"
#include "cli/front/commands.h"
#include "cli/front/suggestion.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

// Holds the command table, sorts a command's words into options and operands, turns option texts
// into values and builds the usage texts. ReadInvocation checks names, missing values, repeats and
// groups, but stores values as plain text; a number, choice or file name is checked when the run
// function asks the Invocation for it. What the user got wrong comes back as a reason in `error`,
// while asking for an option the command does not declare, or as the wrong kind, throws
// std::logic_error. Since parsing, lookups and help all read the same declarations, the limits
// shown are the limits enforced.
constexpr CommandDeclaration kCommands[] = {
    {"solve", "KIND NAME=VALUE...", "one circuit at one frequency",
     "Computes the circuit KIND with the values given (R, L, C, V and F, each the kind\n"
     "has, once) and prints every quantity the kind has.\n"
     "\n"
     "Real parts, each optional: DCR=OHMS the coil's winding resistance (or QL=Q@F,\n"
     "its Q at the frequency F), ESR=OHMS the capacitor's, RS=OHMS the source's own.\n"
     "With them the report adds the power in each resistance, the source's terminal\n"
     "voltage (RS), and the resonance as measured: zero-phase and peak frequencies,\n"
     "the coil's Q, the -3 dB points, their bandwidth and the loaded Q.\n"
     "  keldrix solve parallel-lc L=10m C=1u V=1 F=1.6k DCR=5 RS=50\n",
     SolveCommand},
    {"convert", "rect R X | polar Z ANGLE", "a complex number from one form to the other",
     "rect gives the impedance and angle of R + jX; polar gives the resistance and\n"
     "reactance of the impedance Z at ANGLE degrees.\n",
     ConvertCommand},
    {"sweep", "KIND NAME=VALUE... --from A --to B", "one circuit across a range of frequencies",
     "Computes the circuit KIND at N frequencies from A to B, spaced evenly on a\n"
     "logarithmic scale (or a linear one, --linear), and prints one row per point: a\n"
     "table, CSV, JSON or a chart. F is not given: the sweep sets it. With --vary P\n"
     "the sweep steps the part P (R, L, C) or the source voltage V from A to B at the\n"
     "circuit's own F instead, and P is not given.\n"
     "\n"
     "A circuit that resonates has its figures (f0, Q, zeta, f1, f2, bandwidth) in\n"
     "the table's \"# \" lines, in JSON's \"resonance\" and in a second CSV section.\n"
     "A chart shows each column's least and greatest value over the whole of its\n"
     "span, and marks f0, f1 and f2. With --db X over frequency, the ratio's peak\n"
     "and its -3 dB corners follow the figures: 3 dB below the peak for a band-pass,\n"
     "else below the passband's level (\"transfer\" in JSON).\n",
     SweepCommand},
    {"design", "KIND TARGET=VALUE... [KNOWN=VALUE...]", "the parts that give a circuit its targets",
     "Finds the missing parts of the circuit KIND from targets and the parts already\n"
     "chosen: F0 (resonant frequency), Q and BW (quality factor and bandwidth, RLC),\n"
     "FC (corner frequency of RL and RC, where R equals the reactance), or Z and PHASE\n"
     "at F (impedance and its angle); R, L and C for the parts known. With --series\n"
     "the designed parts are also rounded to the standard series, each trying its\n"
     "neighbours together with the others', and the set that best meets the targets\n"
     "is shown with the targets it reaches.\n"
     "\n"
     "Real parts are known and kept: DCR (or the coil's Q at a frequency, QL=Q@F),\n"
     "ESR and RS. The targets are then those a bench measures: F0 the peak frequency,\n"
     "Q the loaded Q from the -3 dB points, BW their distance, Z and PHASE at the\n"
     "terminals; an LC circuit is designed from F0 and Q with them. Targets they put\n"
     "out of reach (a coil whose Q is not above the Q asked for) are refused.\n"
     "  keldrix design series-rlc F0=1k Q=5 R=50 --series E12\n"
     "  keldrix design parallel-lc F0=455k Q=80 DCR=2\n",
     DesignCommand, DesignCombinationsText},
    {"tolerance", "KIND NAME=VALUE... --tol NAME=PCT...", "a circuit's spread with real parts",
     "Runs the circuit KIND many times with each toleranced value drawn anew within\n"
     "its tolerance, and prints for every quantity its nominal value, the minimum,\n"
     "the 1st, 5th, 50th, 95th and 99th percentiles and the maximum over the runs,\n"
     "and the worst case: the lowest and highest value anywhere in the tolerance box,\n"
     "searched for from its corners and the runs' extremes. DCR, ESR and RS take\n"
     "tolerances as the parts do. Run i draws its numbers from the seed and i alone:\n"
     "the same seed gives the same result, to the bit, on any number of threads.\n"
     "  keldrix tolerance series-rlc R=100±5% L=10m±10% C=1u V=1 F=1k --tol C=10\n",
     ToleranceCommand},
    {"step", "KIND NAME=VALUE... [--sine]", "what a circuit does when it is switched on",
     "Switches the source of the circuit KIND on at t = 0, the circuit at rest (or\n"
     "at VC0= and IL0=), and prints its currents and voltages over time: a table,\n"
     "CSV, JSON or a chart. The source is a DC step of V, or with --sine the sine\n"
     "of RMS value V at F, v(t) = √2·V·sin(2πFt + phase). RS=, DCR= and ESR= give\n"
     "the source's, the coil's and the capacitor's resistance. The responses are\n"
     "exact (from the circuit's poles), not integrated step by step.\n"
     "\n"
     "Ahead of the points stand the figures. First order: the time constant τ.\n"
     "Second order: the natural frequency ωn, the damping ratio ζ and its regime,\n"
     "the damped frequency ωd. For a step, read off the curve of one\n"
     "quantity (--figures-of): its final value; the overshoot, the largest excess\n"
     "over the final value in percent of the change, and its peak time; the rise\n"
     "time from 10% to 90% of the change; the settling time, after which the curve\n"
     "stays within --band of the final value. Also the peak inrush current (the\n"
     "largest current from the source; for a sine, over the default span) and\n"
     "the energy stored in L and C at the end. Where an ideal source would drive an\n"
     "impulse or a current without bound, the command says so and what makes it\n"
     "finite.\n"
     "  keldrix step series-rlc R=10 L=10m C=1u V=1 --plot\n",
     StepCommand},
};

}  // namespace

// An infinite bound means no limit on that side, and no limits at all give "". A lowest of 0 that
// is open, with no highest, gives "above 0". ReadMeasure looks for the leading "at " of the
// one-sided forms to place a comma, so a change of wording here affects its messages.
std::string MeasureBoundsOf(const MeasureRange& range) {
  const bool low = std::isfinite(range.lowest), high = std::isfinite(range.highest);
  const std::string lowest = analysis::ShortestText(range.lowest);
  const std::string highest = analysis::ShortestText(range.highest);
  if (low && high) {
    return (range.openLowest ? "above " : "from ") + lowest +
           (range.openHighest ? " and below " : " to ") + highest;
  }
  if (low) return (range.openLowest ? "above " : "at least ") + lowest;
  if (high) return (range.openHighest ? "below " : "at most ") + highest;
  return "";
}

namespace {

// Lets negative numbers pass as operands: in "polar 50 -45" the last word is a number, not an
// option. "-.5" counts too, a lone "-" does not. An option whose name has a digit or a dot right
// after its first dash could therefore not be recognised.
bool IsNumber(const std::string& word) {
  return word.size() > 1 && word[0] == '-' &&
         ((word[1] >= '0' && word[1] <= '9') || word[1] == '.');
}

// The option `name` as the command takes it (one name may be declared
// for different commands in different ways: --plot); else the first of
// that name, or nothing.
const OptionDeclaration* OptionNamed(std::string_view name, const CommandDeclaration* command) {
  const OptionDeclaration* first = nullptr;
  for (const OptionDeclaration& option : kOptions) {
    if (option.name != name) continue;
    // A declaration the command takes wins at once, even when another of the same name stands
    // earlier in the table.
    if (command && TakesOption(*command, option)) return &option;
    if (!first) first = &option;
  }
  // May be a declaration the command does not take, so callers must still ask TakesOption.
  // ReadInvocation uses the difference to tell an option of another command from an unknown one.
  return first;
}

// The gate for the Invocation's lookups by name: a run function that asks for an option missing
// from its command's declarations fails loudly here instead of seeing it as not given. The
// command's name must have been set first, as ReadInvocation does.
const OptionDeclaration& DeclaredOption(std::string_view command, std::string_view name) {
  const CommandDeclaration* declared = CommandNamed(command);
  const OptionDeclaration* option = OptionNamed(name, declared);
  if (!option || !declared || !TakesOption(*declared, *option)) {
    throw std::logic_error("option " + std::string(name) + " is not declared for " +
                           std::string(command));
  }
  return *option;
}

// Builds the form shown both in the usage text and in the "needs a value" refusal: the name, then
// the value's name, then in brackets the words a switch may take.
std::string OptionWords(const OptionDeclaration& option) {
  std::string words(option.name);
  if (!option.valueName.empty()) words += " " + std::string(option.valueName);
  if (!option.valueWords.empty()) words += " [" + std::string(option.valueWords) + "]";
  return words;
}

// Whether `word` is one of the words a switch may take as its value.
bool IsValueWord(const OptionDeclaration& option, std::string_view word) {
  std::string_view list = option.valueWords;
  // An empty word never matches, so a switch written with "=" and nothing after it is refused.
  while (!list.empty() && !word.empty()) {
    const std::size_t space = list.find(' ');
    if (list.substr(0, space) == word) return true;
    // The last word has no space after it; substr has already taken the rest of the list, so the
    // search ends here.
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return false;
}

// `text` broken into lines of at most kUsageWidth cells at its spaces, the
// first beginning at cell `column` of a line already started, the others
// indented to `indent`.
constexpr std::size_t kUsageWidth = 80;

// Fills lines greedily and ends the text with a newline. A word is never split: one wider than the
// line stands on a line alone and runs over. The first word goes at `column` with no space before
// it, since the caller has already padded up to there.
std::string Wrapped(std::string_view text, std::size_t column, std::size_t indent) {
  std::string out;
  std::size_t at = column;
  bool lineEmpty = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Widths are counted in cells, not bytes, because letters such as Ω take more than one byte
    // but one cell.
    const std::size_t cells = Utf8CellCount(word);
    // The 1 is the space before the word: at cell 75 a word of 4 cells still fits (75 + 1 + 4 =
    // 80), one of 5 goes to the next line.
    if (!lineEmpty && at + 1 + cells > kUsageWidth) {
      out += "\n" + std::string(indent, ' ');
      at = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++at;
    }
    out += word;
    at += cells;
    lineEmpty = false;
  }
  return out + "\n";
}

}  // namespace

// The writing side of Invocation, whose own methods here just read. ReadInvocation fills the
// object through these functions.
struct InvocationBuilder {
  static void SetCommand(Invocation& read, std::string_view name) { read.command_ = name; }
  // Creates an empty list when the option has none yet, after which Given answers true; ask Given
  // before calling this.
  static std::vector<std::string>& Slot(Invocation& read, std::string_view name) {
    return read.given_[name];
  }
  static bool Given(const Invocation& read, std::string_view name) {
    return read.given_.count(name) > 0;
  }
  static void AddOperand(Invocation& read, std::string word) {
    read.operands_.push_back(std::move(word));
  }
};

std::span<const CommandDeclaration> AllCommands() {
  return kCommands;
}

std::span<const OptionDeclaration> AllOptions() {
  return kOptions;
}

// The match is exact, case included. The pointer leads into the static table, so it stays valid
// and must not be freed; it is null when no command has the name.
const CommandDeclaration* CommandNamed(std::string_view name) {
  for (const CommandDeclaration& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool TakesOption(const CommandDeclaration& command, const OptionDeclaration& option) {
  if (option.commands == "*") return true;
  // The list holds names parted by single spaces and is compared name by name, so a command whose
  // name is merely part of another's does not match.
  std::string_view list = option.commands;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    if (list.substr(0, space) == command.name) return true;
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return false;
}

// Takes decimal digits and nothing else: a sign, a space, a unit or an empty text gives no number.
// Both bounds are included.
std::optional<std::uint64_t> ReadWholeNumber(std::string_view text, std::uint64_t lowest,
                                             std::uint64_t highest) {
  // The largest 64-bit number, 18446744073709551615, has 20 digits. Leading zeros count towards
  // the length too.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow would wrap silently. With
    // 1844674407370955161 read so far, a next digit 5 passes and gives the largest value, while a
    // 6 lowers the limit to 1844674407370955160 and is refused.
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;  // beyond 2^64 - 1
    number = number * 10 + digit;
  }
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

std::optional<double> ReadMeasure(std::string_view name, std::string_view text,
                                  const MeasureRange& range, std::optional<analysis::Unit> unit,
                                  std::string& error) {
  // "s" and "%" are no units of the circuits: a pure number that may end
  // in that letter ("10ms", "5%").
  std::string_view number = text;
  // A unit passed by the caller replaces the declared one, and the ending is then left for the
  // parser to judge.
  if (!unit) {
    if (range.unit == "s" || range.unit == "%") {
      // One ending is removed, so "10ms" reaches the parser as "10m" and its m is read there as
      // part of the number.
      if (number.ends_with(range.unit)) number.remove_suffix(1);
      unit = analysis::Unit::None;
    } else {
      unit = analysis::UnitOfSymbol(range.unit);
      // A symbol the parser does not know is a mistake in the option's declaration, not in the
      // user's input, so it is thrown and not put in `error`.
      if (!unit) throw std::logic_error("no unit of the symbol " + std::string(range.unit));
    }
  }
  // Quotes the text as typed, before any ending was removed, so the user recognises it in the
  // refusal.
  const std::string what = std::string(name) + " " + std::string(text) + ": ";
  const analysis::EngineeringValue read = analysis::ParseEngineeringValue(number, *unit);
  if (!read.Read()) {
    error = what + read.refusal;
    return std::nullopt;
  }
  // Must precede the range test: an infinite value would pass a range without a limit on that
  // side, and NaN compares false with closed bounds and would pass them.
  if (!std::isfinite(read.value)) {
    error = what + "a finite number";
    return std::nullopt;
  }
  // An open bound refuses the bound itself: with an open lowest of 0, 0 is too low, while a closed
  // one lets it through.
  const bool tooLow = range.openLowest ? !(read.value > range.lowest) : read.value < range.lowest;
  const bool tooHigh =
      range.openHighest ? !(read.value < range.highest) : read.value > range.highest;
  if (tooLow || tooHigh) {
    const std::string bounds = MeasureBoundsOf(range);
    // The comma goes before "at least" and "at most"; the other forms read on from the noun, as in
    // "from 1 to 5".
    error = what + std::string(range.noun) + (bounds.starts_with("at ") ? ", " : " ") + bounds;
    return std::nullopt;
  }
  return read.value;
}

// Fills the marks in an option's help from its declaration, so the text cannot drift from the
// limits. Each mark is replaced once, at its first place, and a help text without marks comes back
// unchanged.
std::string HelpText(const OptionDeclaration& option) {
  std::string help(option.help);
  const bool measure = option.kind == ValueKind::Measure;
  const WholeRange& whole = option.whole;
  // A declaration may give its default as words; these then replace the number in the help.
  const char* fallbackText = measure ? option.measure.fallbackText : whole.fallbackText;
  const std::string fallback = "(" +
                               (fallbackText ? std::string(fallbackText)
                                : measure    ? analysis::ShortestText(option.measure.fallback)
                                             : std::to_string(whole.fallback)) +
                               " when not given)";
  // The range already includes the default: limits 1 and 15 with default 4 give "from 1 to 15 (4
  // when not given)". A help text therefore needs {range} or {default}, not both.
  const std::string range =
      (measure ? MeasureBoundsOf(option.measure)
               : "from " + std::to_string(whole.lowest) + " to " + std::to_string(whole.highest)) +
      " " + fallback;
  for (const auto& [mark, text] : {std::pair{"{range}", range}, std::pair{"{default}", fallback}}) {
    if (const std::size_t at = help.find(mark); at != std::string::npos) {
      help.replace(at, std::string_view(mark).size(), text);
    }
  }
  return help;
}

std::optional<std::uint64_t> Invocation::Whole(OptionName name, std::string& error) const {
  return WholeByName(name.text, error);
}

// Each kind reads its own part of the declaration, so asking with the wrong kind would apply
// limits or choices never declared for the option. It throws instead.
const OptionDeclaration& Invocation::DeclaredAs(std::string_view name, ValueKind kind) const {
  const OptionDeclaration& option = DeclaredOption(command_, name);
  if (option.kind != kind) {
    throw std::logic_error("option " + std::string(name) + " is not declared of this kind");
  }
  return option;
}

// The last value given, or null when the option was not given. An empty value, as in "--digits=",
// is not null, so it is read and refused instead of silently becoming the default. The pointer
// leads into the Invocation and must not outlive it.
const std::string* Invocation::Given(const OptionDeclaration& option) const {
  const auto found = given_.find(option.name);
  return found == given_.end() || found->second.empty() ? nullptr : &found->second.back();
}

std::optional<double> Invocation::Measure(OptionName name, std::string& error) const {
  return MeasureByName(name.text, error);
}

std::optional<double> Invocation::MeasureByName(std::string_view name, std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name, ValueKind::Measure);
  const std::string* text = Given(option);
  // The default is returned as declared, without the range test. An empty result thus means a
  // refusal, with the reason in `error`, and not an option left out.
  if (!text) return option.measure.fallback;
  return ReadMeasure(option.name, *text, option.measure, std::nullopt, error);
}

// For an option whose unit the caller decides: the limits and the default still come from the
// declaration, but its unit is not used. The default is therefore taken to be in the caller's
// unit.
std::optional<double> Invocation::MeasureIn(OptionName name, analysis::Unit unit,
                                            std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name.text, ValueKind::Measure);
  const std::string* text = Given(option);
  if (!text) return option.measure.fallback;
  return ReadMeasure(option.name, *text, option.measure, unit, error);
}

std::optional<std::vector<double>> Invocation::Measures(OptionName name, std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name.text, ValueKind::Measure);
  if (!option.measure.list) throw std::logic_error(std::string(name.text) + " is not a list");
  std::vector<double> values;
  const std::string* given = Given(option);
  // An option not given yields an empty list, not the declared default; the caller must handle
  // that case.
  if (!given) return values;
  const std::string_view list = *given;
  // The <= keeps an empty item after a trailing comma: "1,2," hands "1", "2" and "" to
  // ReadMeasure, so the comma is not quietly dropped. For "1,2" the start moves to 4, past the
  // size of 3, and the loop ends.
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const auto value = ReadMeasure(option.name, list.substr(start, comma - start), option.measure,
                                   std::nullopt, error);
    // One bad item refuses the whole list; the reason names that item alone.
    if (!value) return std::nullopt;
    values.push_back(*value);
    start = comma + 1;
  }
  return values;
}

std::optional<std::string_view> Invocation::Choice(OptionName name, std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name.text, ValueKind::Choice);
  const std::string* text = Given(option);
  // An empty view means not given, while no value at all means refused.
  if (!text) return std::string_view();
  std::string_view list = option.choices;
  while (!list.empty()) {
    const std::size_t space = std::min(list.find(' '), list.size());
    const std::string_view word = list.substr(0, space);
    bool same = word.size() == text->size();
    // Case is ignored, and the cast to unsigned char is needed because toupper is undefined for
    // negative values, which bytes from 0x80 up can be in a plain char.
    for (std::size_t c = 0; same && c < word.size(); ++c) {
      same = std::toupper(static_cast<unsigned char>(word[c])) ==
             std::toupper(static_cast<unsigned char>((*text)[c]));
    }
    // Returns the table's spelling, not the user's, so callers can compare it exactly; the view
    // leads into the static table.
    if (same) return word;
    // After the last word `space` equals the list's size, and removing one more than that would be
    // undefined; the min leaves an empty list, which ends the loop.
    list.remove_prefix(std::min(space + 1, list.size()));
  }
  error = std::string(option.name) + " " + *text + ": one of " + std::string(option.choices);
  return std::nullopt;
}

std::optional<OutputFile> Invocation::File(OptionName name, std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name.text, ValueKind::File);
  const std::string* text = Given(option);
  // An empty name is refused because an empty name in the result stands for an option not given.
  // "-" is passed on as it is.
  if (text && text->empty()) {
    error = std::string(option.name) + ": a file name, or - for standard output";
    return std::nullopt;
  }
  return OutputFile{text ? *text : std::string()};
}

std::optional<std::uint64_t> Invocation::WholeByName(std::string_view name,
                                                     std::string& error) const {
  const OptionDeclaration& option = DeclaredAs(name, ValueKind::Whole);
  const std::string* given = Given(option);
  if (!given) return option.whole.fallback;
  const std::string& text = *given;
  // The limits are tested inside ReadWholeNumber, so a malformed number and one out of range get
  // the same refusal, which states both limits.
  if (const auto number = ReadWholeNumber(text, option.whole.lowest, option.whole.highest)) {
    return number;
  }
  error = std::string(option.name) + " " + text + ": a whole number from " +
          std::to_string(option.whole.lowest) + " to " + std::to_string(option.whole.highest);
  return std::nullopt;
}

// Presence counts, not the value: a switch is stored with an empty value and still answers true.
bool Invocation::Has(std::string_view name) const {
  return given_.count(DeclaredOption(command_, name).name) > 0;
}

// "" can mean not given, a bare switch or an empty value; ask Has to tell them apart. Of a
// repeated option the last value counts.
std::string Invocation::Value(std::string_view name) const {
  const auto found = given_.find(DeclaredOption(command_, name).name);
  return found == given_.end() || found->second.empty() ? "" : found->second.back();
}

// The values of a repeatable option in the order they were given, copied out; empty when there are
// none.
std::vector<std::string> Invocation::Values(std::string_view name) const {
  const auto found = given_.find(DeclaredOption(command_, name).name);
  return found == given_.end() ? std::vector<std::string>{} : found->second;
}

// Expects a fresh Invocation, since operands and values are added to what it holds. It stops at
// the first bad word with the reason in `error`, and `read` then keeps what came before and should
// not be used.
bool ReadInvocation(const CommandDeclaration& command, const std::vector<std::string>& words,
                    Invocation& read, std::string& error) {
  InvocationBuilder::SetCommand(read, command.name);
  bool optionsEnded = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string& word = words[k];
    // An empty word and a lone "-" are operands as well. After "--" so is every word, dashes or
    // not.
    if (optionsEnded || word.size() < 2 || word[0] != '-' || IsNumber(word)) {
      InvocationBuilder::AddOperand(read, word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // Splits at the first "=", so the value may itself contain one: a word such as --tol=C=10
    // gives the name --tol and the value C=10.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const OptionDeclaration* option = OptionNamed(name, &command);
    if (!option || !TakesOption(command, *option)) {
      std::vector<std::string_view> known;
      // Suggestions are drawn from the options this command takes, so a hint never names one that
      // would be refused next.
      for (const OptionDeclaration& candidate : kOptions) {
        if (TakesOption(command, candidate)) known.push_back(candidate.name);
      }
      error = option ? name + " is not an option of " + std::string(command.name)
                     : "unknown option \"" + name + "\"";
      if (const auto near = Nearest(name, known)) error += "; did you mean " + *near + "?";
      return false;
    }
    const bool takesValue = !option->valueName.empty();
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
      if (!takesValue && !IsValueWord(*option, value)) {
        error = option->valueWords.empty()
                    ? name + " takes no value"
                    : name + " takes no value but " + std::string(option->valueWords);
        return false;
      }
    } else if (!takesValue && k + 1 < words.size() && IsValueWord(*option, words[k + 1])) {
      value = words[++k];
    } else if (takesValue) {
      if (k + 1 == words.size()) {
        error = name + " needs a value (" + OptionWords(*option) + ")";
        return false;
      }
      // The next word is taken whatever it begins with, so "-" and "-5" work as values. Advancing
      // k keeps it from being read again.
      value = words[++k];
    }
    if (InvocationBuilder::Given(read, option->name) && !option->repeatable) {
      error = name + " is given twice";
      return false;
    }
    if (!option->group.empty()) {
      for (const OptionDeclaration& other : kOptions) {
        // The name is compared as well because one option may be declared several times under the
        // same name, and it must not clash with itself.
        if (other.group == option->group && other.name != option->name &&
            InvocationBuilder::Given(read, other.name)) {
          error = "choose one of " + std::string(other.name) + " and " + name + ", not both";
          return false;
        }
      }
    }
    // A bare switch adds an empty string, which is what makes Has and the test for repeats see it.
    InvocationBuilder::Slot(read, option->name).push_back(std::move(value));
  }
  return true;
}

std::string ProgramUsage() {
  std::string usage =
      "Usage: keldrix                     the full-screen calculator (80x25 terminal)\n";
  for (const CommandDeclaration& command : kCommands) {
    usage += "       keldrix " + std::string(command.name) + " " + std::string(command.synopsis) +
             " [OPTION...]\n";
  }
  usage += "       keldrix COMMAND --help\n       keldrix --help | -h | --version\n\nCommands:\n";
  std::size_t nameWidth = 0;
  for (const CommandDeclaration& command : kCommands) {
    // The widest name sets the column: "tolerance" has 9 letters, plus 2 for the gap gives 11, and
    // with the 2 spaces in front the summaries start at cell 13, where wrapped lines are indented
    // too.
    nameWidth = std::max(nameWidth, command.name.size() + 2);
  }
  for (const CommandDeclaration& command : kCommands) {
    std::string name(command.name);
    name.resize(nameWidth, ' ');
    usage += "  " + name + Wrapped(command.summary, 2 + nameWidth, 2 + nameWidth);
  }
  return usage;
}

std::string CommandUsage(const CommandDeclaration& command) {
  std::string usage =
      "Usage: keldrix " + std::string(command.name) + " " + std::string(command.synopsis) +
      " [OPTION...]\n\n" + std::string(command.details) +
      (command.moreDetails ? command.moreDetails() : std::string()) + "\nOptions:\n";
  for (const OptionDeclaration& option : kOptions) {
    if (!TakesOption(command, option)) continue;
    // The help beside the option's words, or below them when they are
    // too long for its column; wrapped lines keep to that column.
    constexpr std::size_t kHelpColumn = 18;
    std::string words = "  " + OptionWords(option);
    // The 2 is the least gap before the help: with the two leading spaces, option words of up to
    // 14 cells share the line, and from 15 on the help starts on the next line.
    if (Utf8CellCount(words) + 2 > kHelpColumn) {
      words += "\n";
      words.append(kHelpColumn, ' ');
    } else {
      words.resize(kHelpColumn, ' ');
    }
    usage += words + Wrapped(HelpText(option), kHelpColumn, kHelpColumn);
  }
  usage +=
      "\nAn option's value may follow it as the next word or after \"=\" (--points=101);\n"
      "\"--\" ends the options.\n";
  return usage;
}

}  // namespace keldrix::cli
