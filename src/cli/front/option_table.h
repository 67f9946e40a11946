// The command line declared once: every command and every option, with the
// words that describe them. The same declarations drive the reading of the
// words, the usage texts (`keldrix --help`, `keldrix COMMAND --help`) and a
// test that the manual page names every option, so the three cannot
// disagree.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/engineering_value.h"
#include "cli/front/output_sink.h"
#include "cli/front/surroundings.h"

namespace keldrix::cli {

// What an option's value is, and so how it is read and refused, alike
// for every option of that kind:
//   Text     a word the command reads itself (a list of quantities, --tol);
//   Whole    a whole number in a range (WholeRange);
//   Measure  a value in engineering notation with its unit (MeasureRange);
//   Choice   one of a few words (`choices`), in any case;
//   File     a file to write, or "-" for standard output.
enum class ValueKind { Text, Whole, Measure, Choice, File };

// A whole number's range and its default, which the help text shows where
// it says "{range}" ("from 2 to 100000 (61 when not given)") or
// "{default}" ("(1 when not given)"); a default described in words (the
// machine's cores) is `fallbackText`, and the command chooses its value.
struct WholeRange {
  std::uint64_t lowest = 0, highest = 0;
  std::uint64_t fallback = 0;
  const char* fallbackText = nullptr;
};

// A value as engineers write it ("10k", "2.2m", "45deg"), finite, in
// `unit`: a unit symbol the value may end in ("Hz", "°"), or "s" or "%"
// for a number that may end in that letter. `noun` names it in a refusal
// ("--band 200: a percentage above 0 and below 100"), where the bounds are
// written from `lowest` and `highest` (each left out when infinite, and
// taken as "above" or "below" when `open`). The help's "{range}" and
// "{default}" are written as for whole numbers. A `list` is several
// values separated by commas, each read by this rule.
struct MeasureRange {
  std::string_view unit = "";
  std::string_view noun = "a value";
  double lowest = -std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();
  bool openLowest = false, openHighest = false;
  double fallback = 0;
  const char* fallbackText = nullptr;
  bool list = false;
};

// One option. `commands` names the commands that take it, separated by
// spaces, or "*" for every command.
struct OptionDeclaration {
  std::string_view name;       // "--from"
  std::string_view valueName;  // "F1" when the option takes a value; "" for a switch
  std::string_view commands;   // "sweep", "solve sweep" or "*"
  std::string_view help;       // one sentence, for the usage text
  // Options sharing a group exclude each other (the output forms: "form").
  std::string_view group = "";
  bool repeatable = false;  // may be given more than once; every value is kept
  // A switch that may be followed by one of these words (separated by
  // spaces) as its value: "--plot" or "--plot bode". Any other next word
  // is not its value.
  std::string_view valueWords = "";
  ValueKind kind = ValueKind::Text;
  WholeRange whole = {};
  MeasureRange measure = {};
  // A Choice's words, separated by spaces, as the refusal lists them.
  std::string_view choices = "";
};

// Every option of every command, in the order the usage texts list them.
inline constexpr OptionDeclaration kOptions[] = {
    {"--help", "", "*", "print this command's usage and exit"},
    {"--json", "", "solve convert sweep design tolerance step", "write JSON", "form"},
    {"--csv", "", "solve convert sweep design tolerance step",
     "write CSV: a header line, then one line per row", "form"},
    {"--screen", "", "solve convert sweep",
     "compute as the full-screen program's results and conversion screens do: single "
     "precision, the fields' typing rules, the windows' rows"},
    {"--steps", "", "solve",
     "write the worked solution: each quantity's formula, the formula with the circuit's "
     "numbers put in, and the result (with --json, as a \"steps\" array)"},
    {"--phasors", "", "solve",
     "write the phasors after the report: the source, the current and each drop or branch "
     "current, its magnitude and its angle from the source's V at 0 degrees (with --json, as "
     "a \"phasors\" array)"},
    {.name = "--digits",
     .valueName = "N",
     .commands = "solve convert sweep design tolerance step",
     .help = "significant digits in the text, {range}",
     .kind = ValueKind::Whole,
     .whole = {1, 15, 4}},
    {"--plot", "", "sweep",
     "draw a chart in the terminal: impedance and current, or with bode the gain and phase of "
     "--db X",
     "form", false, "bode"},
    {.name = "--svg",
     .valueName = "FILE",
     .commands = "sweep",
     .help = "also write the chart as an SVG document to FILE (- for standard output, instead of "
             "the report): the one --plot names, else the Bode plot of --db X, else |Z| and I",
     .kind = ValueKind::File},
    // The unit of --from and --to is the swept value's: Hz, or the --vary part's.
    {.name = "--from",
     .valueName = "A",
     .commands = "sweep",
     .help = "the first frequency in hertz, or value of the --vary part",
     .kind = ValueKind::Measure,
     .measure = {.unit = "Hz"}},
    {.name = "--to",
     .valueName = "B",
     .commands = "sweep",
     .help = "the last frequency, or value of the --vary part (above A)",
     .kind = ValueKind::Measure,
     .measure = {.unit = "Hz"}},
    {.name = "--points",
     .valueName = "N",
     .commands = "sweep",
     .help = "how many points, {range}; not for a chart, which samples each column itself",
     .kind = ValueKind::Whole,
     .whole = {2, 100000, 61}},
    {"--output", "Q1,Q2,...", "sweep",
     "the quantities to give, by symbol or JSON name (XL,XC,Z,I,PHASE,PF when not given)"},
    {"--db", "X", "sweep",
     "add the ratio of X to its source in dB and its phase: VR, VL, VC against the source "
     "voltage, IR, IL, IC against the total current"},
    {"--linear", "", "sweep", "space the points evenly on a linear scale, not a logarithmic one"},
    {.name = "--vary",
     .valueName = "R|L|C|V|DCR|ESR|RS",
     .commands = "sweep",
     .help = "sweep that part (or the source voltage, or a real part's resistance) at the "
             "circuit's own F instead of the frequency",
     .kind = ValueKind::Choice,
     .choices = "R L C V DCR ESR RS"},
    {.name = "--series",
     .valueName = "E12",
     .commands = "design",
     .help = "also choose standard values from E6, E12, E24, E48, E96 or E192, and the targets "
             "they reach",
     .kind = ValueKind::Choice,
     .choices = "E6 E12 E24 E48 E96 E192"},
    {"--tol", "NAME=PCT", "tolerance",
     "the tolerance of R, L, C, V or F in percent (R=5%); or write it inline: R=100±5%", "", true},
    {"--normal", "", "tolerance",
     "draw each value from a normal law with 3σ at its tolerance "
     "(uniform when not given)"},
    {.name = "--runs",
     .valueName = "N",
     .commands = "tolerance",
     .help = "how many runs, {range}",
     .kind = ValueKind::Whole,
     .whole = {1, 1000000000, 100000}},
    {.name = "--seed",
     .valueName = "S",
     .commands = "tolerance",
     .help = "the seed of the runs' numbers {default}",
     .kind = ValueKind::Whole,
     .whole = {0, UINT64_MAX, 1}},
    {.name = "--threads",
     .valueName = "N",
     .commands = "tolerance",
     .help = "the threads to run on, {range}; the result is the same on any number",
     .kind = ValueKind::Whole,
     .whole = {1, 256, 0, "the machine's cores"}},
    {"--output", "Q1,Q2,...", "tolerance",
     "the quantities to give, by symbol or JSON name (every one the study has when not "
     "given); each run computes only what they need"},
    {"--plot", "QTY", "tolerance",
     "draw a histogram of the quantity QTY (its symbol, such as F0, or its JSON key) instead of "
     "the table",
     "form"},
    {.name = "--svg",
     .valueName = "FILE",
     .commands = "tolerance",
     .help = "also write the --plot histogram as an SVG document to FILE; - for standard "
             "output, instead of the report",
     .kind = ValueKind::File},
    {"--sine", "", "step", "switch on the sinusoid of RMS value V at F instead of a DC step of V"},
    {.name = "--phase",
     .valueName = "DEG",
     .commands = "step",
     .help = "the sine's phase at t = 0 in degrees {default}",
     .kind = ValueKind::Measure,
     .measure = {.unit = "°", .noun = "a phase in degrees"}},
    {.name = "--from",
     .valueName = "T1",
     .commands = "step",
     .help = "the first time in seconds, 0 or after {default}",
     .kind = ValueKind::Measure,
     .measure = {.unit = "s", .noun = "a time in seconds", .lowest = 0}},
    {.name = "--to",
     .valueName = "T2",
     .commands = "step",
     .help = "the last time in seconds (when not given, from the circuit's own time constants)",
     .kind = ValueKind::Measure,
     .measure = {.unit = "s",
                 .noun = "a time in seconds",
                 .lowest = 0,
                 .fallbackText = "from the circuit's own time constants"}},
    {.name = "--points",
     .valueName = "N",
     .commands = "step",
     .help = "how many points, {range}",
     .kind = ValueKind::Whole,
     .whole = {2, 1000000, 101}},
    {.name = "--at",
     .valueName = "T1,T2,...",
     .commands = "step",
     .help = "give the response at these times in seconds instead of at --points times from "
             "--from to --to",
     .kind = ValueKind::Measure,
     .measure = {.unit = "s", .noun = "a time in seconds", .lowest = 0, .list = true}},
    {"--output", "Q1,Q2,...", "step",
     "the quantities to give, by symbol or JSON name (every one the circuit has when not "
     "given); a chart draws the first two"},
    {.name = "--band",
     .valueName = "PCT",
     .commands = "step",
     .help = "the settling band in percent of the change, {range}",
     .kind = ValueKind::Measure,
     .measure = {.unit = "%",
                 .noun = "a percentage",
                 .lowest = 0,
                 .highest = 100,
                 .openLowest = true,
                 .openHighest = true,
                 .fallback = 2}},
    {"--figures-of", "Q", "step",
     "the quantity the step figures are read from (VC, or IL, or I of series RL, when not "
     "given)"},
    {"--plot", "", "step", "draw the response in the terminal, its figures below", "form"},
    {.name = "--svg",
     .valueName = "FILE",
     .commands = "step",
     .help = "also write the chart as an SVG document to FILE (- for standard output, instead of "
             "the report)",
     .kind = ValueKind::File},
};

// Whether some command declares an option of this name.
consteval bool IsDeclaredOption(std::string_view name) {
  for (const OptionDeclaration& option : kOptions) {
    if (option.name == name) return true;
  }
  return false;
}

// An option's name as a command asks for its value: checked against the
// declarations when the program is built, so that a misspelt name does not
// compile. (Whether the command itself takes it is checked when asked.)
struct OptionName {
  consteval OptionName(const char* name) : text(name) {  // NOLINT: implicit from a literal
    if (!IsDeclaredOption(text)) throw "no option of this name is declared in kOptions";
  }
  std::string_view text;
};

// The one rule for whole numbers: ASCII digits only (no sign, no blank, no
// tab), at most 2^64 - 1, from `lowest` to `highest`.
std::optional<std::uint64_t> ReadWholeNumber(std::string_view text, std::uint64_t lowest,
                                             std::uint64_t highest);

// The one rule for values with a unit (ValueKind::Measure): `text` read
// in engineering notation in the declared unit (or in `unit` when given),
// finite and within the bounds; nullopt with the refusal in `error`
// ("--band 200: a percentage above 0 and below 100"), which names the
// option as `name` and the value as `text`.
std::optional<double> ReadMeasure(std::string_view name, std::string_view text,
                                  const MeasureRange& range, std::optional<analysis::Unit> unit,
                                  std::string& error);

// A value's bounds in words, as its help and refusal write them: "above 0
// and below 100", "from 0 to 360", "at least 0"; "" when it has none.
std::string MeasureBoundsOf(const MeasureRange& range);

// The option's help as the usage text shows it, its range and default
// written in from the declaration.
std::string HelpText(const OptionDeclaration& option);

// A file an option names for writing: standard output for "-".
struct OutputFile {
  std::string path;  // "" when the option is not given
  bool Given() const { return !path.empty(); }
  bool ToStandardOutput() const { return path == "-"; }
};

// The words of one command, read against its options.
class Invocation {
 public:
  // Whether the switch or option `name` was given. `name` must be declared
  // for the command (a misspelt name in the program is caught at once).
  bool Has(std::string_view name) const;
  // The value of an option, or "" when it was not given; the last one
  // when it was given more than once.
  std::string Value(std::string_view name) const;
  // A whole-number option's value (ValueKind::Whole): its declared default
  // when not given (0 when the default is described in words); nullopt,
  // with the refusal in `error` ("--points 1: a whole number from 2 to
  // 100000"), when it breaks ReadWholeNumber's rule or its range.
  std::optional<std::uint64_t> Whole(OptionName name, std::string& error) const;
  // The same for a name known only at run time (a table of names in a
  // test), checked only when asked.
  std::optional<std::uint64_t> WholeByName(std::string_view name, std::string& error) const;
  // A value with a unit (ValueKind::Measure), read by ReadMeasure: its
  // declared default when not given. `MeasureIn` reads it in a unit the
  // command knows only now (a sweep's ends are in the swept part's unit).
  std::optional<double> Measure(OptionName name, std::string& error) const;
  std::optional<double> MeasureIn(OptionName name, analysis::Unit unit, std::string& error) const;
  // A list of values with a unit (a Measure declared as a `list`), each by
  // the same rule, in the order given; empty when not given.
  std::optional<std::vector<double>> Measures(OptionName name, std::string& error) const;
  // The same for a name known only at run time (a table in a test).
  std::optional<double> MeasureByName(std::string_view name, std::string& error) const;
  // A choice (ValueKind::Choice): the declared word the value is, in any
  // case ("e12" is "E12"), or "" when not given; nullopt with the refusal
  // ("--vary F: one of R L C V") for any other word.
  std::optional<std::string_view> Choice(OptionName name, std::string& error) const;
  // A file to write (ValueKind::File); nullopt with the refusal for an
  // empty name.
  std::optional<OutputFile> File(OptionName name, std::string& error) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> Values(std::string_view name) const;
  // The words that are not options, in order.
  const std::vector<std::string>& Operands() const { return operands_; }

  std::string_view Command() const { return command_; }

 private:
  friend struct InvocationBuilder;
  const OptionDeclaration& DeclaredAs(std::string_view name, ValueKind kind) const;
  const std::string* Given(const OptionDeclaration& option) const;

  std::string_view command_;
  std::map<std::string_view, std::vector<std::string>> given_;
  std::vector<std::string> operands_;
};

// Where a command writes: standard output (every write checked, see
// output_sink.h), and the lines for standard error. Put refusals in `err`
// through Refuse (commands.h), which escapes an argument's control
// characters so that each refusal stays one line.
// A refusal as data, for a page that marks the field at fault rather
// than read the English line: the command, the field the reason concerns
// (an option "--points", a value "R", or "" for the command as a whole),
// and the reason as the line gives it, without "keldrix: COMMAND: " before
// it and the pointer to --help after it.
struct Refusal {
  std::string command;
  std::string field;
  std::string reason;
};

struct CommandIo {
  OutputSink& out;
  std::string& err;
  Surroundings where;
  Refusal* refusal = nullptr;  // filled by Refuse when given
};

// A command returns its exit status (see command_line.h).
using CommandRun = int (*)(const Invocation& words, CommandIo& io);

struct CommandDeclaration {
  std::string_view name;      // "sweep"
  std::string_view synopsis;  // its words after the name: "KIND NAME=VALUE... --from F1 --to F2"
  std::string_view summary;   // one line for `keldrix --help`
  std::string_view details;   // paragraphs for `keldrix COMMAND --help`
  CommandRun run;
  // Made from other tables, after the details (design: its combinations).
  std::string (*moreDetails)() = nullptr;
};

std::span<const CommandDeclaration> AllCommands();
std::span<const OptionDeclaration> AllOptions();

const CommandDeclaration* CommandNamed(std::string_view name);
bool TakesOption(const CommandDeclaration& command, const OptionDeclaration& option);

// Reads a command's words: `--name value`, `--name=value`, switches,
// `--help` anywhere, `--` before operands that start with "-"; a word such
// as "-45.9" is a number, not an option. On a refusal returns false with
// the reason in `error` ("unknown option "--form"; did you mean --from?").
bool ReadInvocation(const CommandDeclaration& command, const std::vector<std::string>& words,
                    Invocation& read, std::string& error);

// The usage texts, made from the declarations.
std::string ProgramUsage();
std::string CommandUsage(const CommandDeclaration& command);

}  // namespace keldrix::cli
