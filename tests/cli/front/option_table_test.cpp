// The option table read as a user writes options, and held against the
// usage texts and the manual page it must agree with.
#include "cli/front/option_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

#include "analysis/engineering_text.h"
#include "analysis/frequency_sweep.h"
#include "analysis/standard_series.h"
#include "cli/front/escaped_text.h"
#include "cli/front/suggestion.h"
#include "cli/front/usage.h"
#include "platform/utf8.h"

namespace keldrix::cli {
namespace {

// The result is dereferenced unchecked, so these tests need a command declared under the name
// "sweep"; renaming it means changing this line too.
const CommandDeclaration& Sweep() {
  return *CommandNamed("sweep");
}

// What one call of ReadSweep gives back: whether the words were read, the words themselves, and
// the reason when they were refused. The tests stream the reason into their failure messages.
struct Read {
  bool ok;
  Invocation words;
  std::string error;
};

// The words are those after the command's name: "sweep" itself is not among them, because the
// declaration passed along already says which command is read.
Read ReadSweep(std::vector<std::string> words) {
  Read read;
  read.ok = ReadInvocation(Sweep(), words, read.words, read.error);
  return read;
}

TEST(OptionTable, ReadsValuesInBothSpellingsAndOperandsInOrder) {
  // A single dash does not make an option by itself: "-45" is kept as an operand here, while "-x"
  // is refused further down. The three operands stand between options and must still come out in
  // the order they were typed.
  const Read read = ReadSweep({"series-rl", "--from=10", "R=1", "--to", "1k", "-45", "--json"});
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.words.Value("--from"), "10");
  EXPECT_EQ(read.words.Value("--to"), "1k");
  EXPECT_TRUE(read.words.Has("--json"));
  EXPECT_FALSE(read.words.Has("--csv"));
  // Value gives the text as typed, so an option left out reads as empty even when its declaration
  // has a default. The default comes in only when the number is asked for.
  EXPECT_EQ(read.words.Value("--points"), "");
  EXPECT_EQ(read.words.Operands(), (std::vector<std::string>{"series-rl", "R=1", "-45"}));
}

TEST(OptionTable, DoubleDashEndsTheOptions) {
  // Without the "--" both later words would be refused: "--csv" clashes with "--json", and "-x" is
  // unknown. After it they are plain operands, and the "--" itself is not kept as one.
  const Read read = ReadSweep({"--json", "--", "--csv", "-x"});
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_FALSE(read.words.Has("--csv"));
  EXPECT_EQ(read.words.Operands(), (std::vector<std::string>{"--csv", "-x"}));
}

TEST(OptionTable, RefusesWithTheReason) {
  // The error is a piece of the message, looked for anywhere in it, so a row can pin down just the
  // part that matters: the "--pionts=3" row checks the suggestion and leaves the start of the
  // sentence open.
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{"--form", "1"}, "unknown option \"--form\"; did you mean --from?"},
      {{"--pionts=3"}, "did you mean --points?"},
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--from"}, "--from needs a value (--from A)"},
      {{"--json=yes"}, "--json takes no value"},
      {{"--to", "1", "--to=2"}, "--to is given twice"},
      {{"--json", "--csv"}, "choose one of --json and --csv, not both"},
      {{"-x"}, "unknown option \"-x\""},
  };
  for (const auto& row : cases) {
    const Read read = ReadSweep(row.words);
    EXPECT_FALSE(read.ok) << row.error;
    EXPECT_NE(read.error.find(row.error), std::string::npos) << read.error;
  }
  // An option declared for another command only.
  Invocation words;
  std::string error;
  // The whole message is compared here: a name declared for some other command must be told apart
  // from an unknown one, and no near name offered instead.
  EXPECT_FALSE(ReadInvocation(*CommandNamed("solve"), {"--plot"}, words, error));
  EXPECT_EQ(error, "--plot is not an option of solve");
}

TEST(OptionTable, AnUndeclaredNameInTheProgramIsCaughtAtOnce) {
  const Read read = ReadSweep({});
  // No words were given at all, so what throws is the name asked for, not anything the user typed.
  // A slip in the program shows on the first run, whatever the command line.
  EXPECT_THROW(read.words.Has("--no-such-option"), std::logic_error);
  EXPECT_THROW(read.words.Value("--plot-width"), std::logic_error);
}

TEST(OptionTable, EveryCommandsUsageListsItsOptionsAndNoOthers) {
  for (const CommandDeclaration& command : AllCommands()) {
    const std::string usage = CommandUsage(command);
    EXPECT_NE(ProgramUsage().find("keldrix " + std::string(command.name)), std::string::npos);
    for (const OptionDeclaration& option : AllOptions()) {
      // The spaces around the name keep a longer option from counting: "  --plot " is not found in
      // a line that starts with "  --plot-width ".
      const bool listed = usage.find("  " + std::string(option.name) + " ") != std::string::npos;
      // One name may be declared apart for different commands (--plot).
      bool taken = false;
      // The outer loop also meets the declarations of a name that belong to other commands. Judged
      // alone, such a one would demand that the name be absent from a usage that rightly lists it,
      // so the name counts as taken if one of its declarations fits this command.
      for (const OptionDeclaration& same : AllOptions()) {
        taken = taken || (same.name == option.name && TakesOption(command, same));
      }
      EXPECT_EQ(listed, taken) << command.name << " " << option.name;
    }
  }
}

TEST(OptionTable, EveryUsageLineFitsEightyColumns) {
  std::vector<std::pair<std::string, std::string>> texts = {{"keldrix --help", UsageText()}};
  for (const CommandDeclaration& command : AllCommands()) {
    texts.emplace_back(std::string(command.name) + " --help", CommandUsage(command));
  }
  for (const auto& [name, text] : texts) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // Cells are counted, not bytes: "µ" takes two bytes in UTF-8 but one column. getline has
      // already dropped the line's end, so a line of exactly 80 cells passes.
      EXPECT_LE(Utf8CellCount(line), 80u) << name << ": " << line;
    }
  }
}

TEST(WholeNumbers, OneRuleForEveryOption) {
  // An empty optional means refused. Several rows hold the reader apart from strtoull, which skips
  // leading blanks, takes "+5" and turns "-1" into 2^64 - 1. The last number accepted is
  // 18446744073709551615; one more must be refused, not wrap round to 0.
  const struct {
    const char* text;
    std::optional<std::uint64_t> read;  // from 0 to 2^64 - 1
  } cases[] = {
      {"5", 5},
      {"007", 7},
      {"0", 0},
      {"18446744073709551615", UINT64_MAX},
      {"", {}},
      {"\t5", {}},
      {" 5", {}},
      {"5 ", {}},
      {"+5", {}},
      {"-1", {}},
      {"5x", {}},
      {"1e3", {}},
      {"0x10", {}},
      {"18446744073709551616", {}},
      {"99999999999999999999999", {}},
  };
  for (const auto& c : cases) {
    // The text is escaped in the failure message because a raw tab or blank could not be told from
    // its neighbours there.
    EXPECT_EQ(ReadWholeNumber(c.text, 0, UINT64_MAX), c.read) << EscapedText(c.text);
  }
  EXPECT_EQ(ReadWholeNumber("2", 2, 100), 2u);
  EXPECT_EQ(ReadWholeNumber("1", 2, 100), std::nullopt);
  EXPECT_EQ(ReadWholeNumber("101", 2, 100), std::nullopt);
}

// Every whole-number option reads, bounds and refuses from its declaration
// alone, and its help and the manual page give the declared range.
TEST(WholeNumbers, EachOptionTakesItsRangeAndDefaultFromItsDeclaration) {
  std::ifstream file(KELDRIX_SOURCE_DIR "/doc/keldrix.1");
  ASSERT_TRUE(file) << "doc/keldrix.1";
  std::stringstream page;
  page << file.rdbuf();
  std::string manual = page.str();
  // The page writes its hyphens as "\-", so names like "--points" are found only after this. The
  // search starts again from the front each time, and ends because every replacement shortens the
  // text by one character.
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
  // With line ends turned into blanks, a phrase the page breaks over two lines, such as "2 to
  // 100", is still found. The search for ".TP " below relies on this too, as that macro can stand
  // alone on its line.
  std::replace(manual.begin(), manual.end(), '\n', ' ');
  int wholes = 0;
  for (const OptionDeclaration& option : AllOptions()) {
    if (option.kind != ValueKind::Whole) continue;
    ++wholes;
    const std::string name(option.name);
    const WholeRange& range = option.whole;
    for (const CommandDeclaration& command : AllCommands()) {
      if (!TakesOption(command, option)) continue;
      SCOPED_TRACE(std::string(command.name) + " " + name);
      // Reads into a fresh Invocation each time, so no call sees an earlier one's options.
      // ReadInvocation must succeed even for a number out of range: the range is checked when the
      // value is asked for, and that refusal is what comes back with the error.
      const auto read = [&](std::vector<std::string> words) {
        Invocation invocation;
        std::string error;
        EXPECT_TRUE(ReadInvocation(command, words, invocation, error)) << error;
        const std::optional<std::uint64_t> value = invocation.WholeByName(option.name, error);
        return std::pair{value, error};
      };
      EXPECT_EQ(read({}).first, range.fallback);
      EXPECT_EQ(read({name, std::to_string(range.lowest)}).first, range.lowest);
      EXPECT_EQ(read({name + "=" + std::to_string(range.highest)}).first, range.highest);
      // With a lowest of 0 there is no smaller whole number to try, and an unsigned 0 - 1 would
      // wrap to the largest one.
      if (range.lowest > 0) {
        const auto [below, why] = read({name, std::to_string(range.lowest - 1)});
        EXPECT_EQ(below, std::nullopt);
        EXPECT_EQ(why, name + " " + std::to_string(range.lowest - 1) + ": a whole number from " +
                           std::to_string(range.lowest) + " to " + std::to_string(range.highest));
      }
      EXPECT_EQ(read({name, "\t5"}).first, std::nullopt);
    }
    // The usage and the manual page give the range (and a numeric default).
    const std::string help = HelpText(option);
    EXPECT_EQ(help.find('{'), std::string::npos) << help;
    const std::string bounds =
        std::to_string(range.lowest) + " to " + std::to_string(range.highest);
    const std::string fallback = std::to_string(range.fallback) + " when not given";
    const std::size_t entry = manual.find(".BI " + name);
    ASSERT_NE(entry, std::string::npos) << name;
    // The entry of this declaration: the one that names one of its commands
    // when the option is declared more than once.
    std::string text;
    for (std::size_t at = entry; at != std::string::npos; at = manual.find(".BI " + name, at + 1)) {
      // An entry runs up to the next ".TP ". For the last entry find gives npos, and substr then
      // stops at the end of the page.
      const std::string candidate = manual.substr(at, manual.find(".TP ", at) - at);
      // The commands are words parted by blanks, so this takes the first: "sweep solve" would give
      // "sweep". A single word has no blank, and npos then takes it whole.
      const std::string first(option.commands.substr(0, option.commands.find(' ')));
      // The first entry found is kept as a stand-by, and a later one that names the command in
      // brackets takes its place. An option described once therefore needs no command in its
      // entry.
      if (candidate.find("(" + first + ")") != std::string::npos || text.empty()) text = candidate;
    }
    // The page must give the range only where the help does; a help text that leaves the bounds
    // out asks nothing of the page.
    if (help.find(bounds) != std::string::npos) {
      EXPECT_NE(text.find(bounds), std::string::npos) << name << ":\n" << text;
    }
    if (!range.fallbackText) {
      EXPECT_NE(text.find(fallback), std::string::npos) << name << ":\n" << text;
    }
  }
  // Guards the loop itself: were the kind never matched, everything above would pass without
  // checking anything.
  EXPECT_GE(wholes, 6);  // --digits, both --points, --runs, --seed, --threads
}

TEST(WholeNumbers, AskingForAWholeNumberOfATextOptionIsCaughtAtOnce) {
  Invocation words;
  std::string error;
  ASSERT_TRUE(ReadInvocation(Sweep(), {"--from", "5"}, words, error));
  // Reading the words succeeded, so the throw comes from the question alone: "5" would be a good
  // whole number, but --from is not declared as one.
  EXPECT_THROW(words.Whole("--from", error), std::logic_error);
  EXPECT_THROW(words.Whole("--runs", error), std::logic_error);  // declared, not for sweep
}

// Values with a unit: one rule for every option of the kind, the unit's
// letters taken off, the bounds worded from the declaration.
TEST(Measures, OneRuleForEveryValueWithAUnit) {
  // The three ranges differ in what they leave out: the percentage is open at both ends, so 0 and
  // 100 are themselves refused; the time has a lowest value that is allowed; the frequency has no
  // bounds and no noun.
  const MeasureRange percent{.unit = "%",
                             .noun = "a percentage",
                             .lowest = 0,
                             .highest = 100,
                             .openLowest = true,
                             .openHighest = true};
  const MeasureRange time{.unit = "s", .noun = "a time in seconds", .lowest = 0};
  const MeasureRange hertz{.unit = "Hz"};
  // The ranges are held by reference, so they must be named objects that outlive the table. The
  // numbers are compared exactly: "10ms" has to give the same double as 0.01. In "4k7" the letter
  // stands where the point would, giving 4700, and from "5%%" just one sign is taken off, which
  // leaves a bad number.
  const struct {
    const MeasureRange& range;
    const char* text;
    std::optional<double> read;
    const char* refusal;
  } cases[] = {
      {percent, "5", 5, ""},
      {percent, "5%", 5, ""},
      {percent, "0", {}, "--x 0: a percentage above 0 and below 100"},
      {percent, "100%", {}, "--x 100%: a percentage above 0 and below 100"},
      {percent, "5%%", {}, "--x 5%%: "},
      {time, "10ms", 0.01, ""},
      {time, "0", 0, ""},
      {time, "-1u", {}, "--x -1u: a time in seconds, at least 0"},
      {time, "1e999", {}, "--x 1e999: out of range"},
      {hertz, "1.5kHz", 1500, ""},
      {hertz, "4k7", 4700, ""},
      {hertz, "1mH", {}, "--x 1mH: "},
      {hertz, "", {}, "--x : "},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto read = ReadMeasure("--x", c.text, c.range, std::nullopt, error);
    EXPECT_EQ(read, c.read) << c.text;
    if (!c.read) {
      // Only the start is compared, so a row that ends after the colon fixes the option and the
      // text quoted but leaves the wording of the reason open.
      EXPECT_TRUE(error.starts_with(c.refusal)) << c.text << ": " << error;
    }
  }
  std::string error;
  // The same range refused "1mH" above, being in hertz. A unit passed in the fourth argument is
  // used in place of the declared one, so millihenries are read here.
  EXPECT_EQ(ReadMeasure("--x", "2mH", hertz, analysis::Unit::Henry, error), 2e-3) << error;
}

// Every value with a unit reads from its declaration: its default when
// not given, a value past its lowest bound refused naming what it must be,
// and its help written in whole.
TEST(TypedOptions, EachValueWithAUnitTakesItsBoundsFromItsDeclaration) {
  std::ifstream file(KELDRIX_SOURCE_DIR "/doc/keldrix.1");
  ASSERT_TRUE(file) << "doc/keldrix.1";
  std::stringstream page;
  page << file.rdbuf();
  std::string manual = page.str();
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
  std::replace(manual.begin(), manual.end(), '\n', ' ');
  int measures = 0;
  for (const OptionDeclaration& option : AllOptions()) {
    if (option.kind != ValueKind::Measure) continue;
    ++measures;
    const std::string name(option.name);
    const MeasureRange& range = option.measure;
    for (const CommandDeclaration& command : AllCommands()) {
      if (!TakesOption(command, option)) continue;
      SCOPED_TRACE(std::string(command.name) + " " + name);
      Invocation none;
      std::string error;
      ASSERT_TRUE(ReadInvocation(command, {}, none, error));
      EXPECT_EQ(none.MeasureByName(name, error), range.fallback);
      // The declared unit is one the value syntax knows.
      EXPECT_TRUE(ReadMeasure(name, "1", range, std::nullopt, error)) << error;
      if (std::isfinite(range.lowest)) {
        // An open bound is itself the nearest refused value, while a closed one is allowed and
        // needs a step below: a percentage above 0 is tried with 0, a time of at least 0 with -1.
        const double below = range.openLowest ? range.lowest : range.lowest - 1;
        EXPECT_FALSE(ReadMeasure(name, analysis::ShortestText(below), range, {}, error));
        EXPECT_NE(error.find(std::string(range.noun)), std::string::npos) << error;
      }
    }
    const std::string help = HelpText(option);
    EXPECT_EQ(help.find('{'), std::string::npos) << help;
    // The manual page's entry (the one naming this declaration's command)
    // gives the bounds the help shows, and a numeric default.
    // (An entry may name two options: ".BI --from t1, --to t2".)
    std::string entry;
    const std::string first(option.commands.substr(0, option.commands.find(' ')));
    // All entries are walked, not just those that begin with this name, because the second option
    // of a shared heading does not follow ".BI " directly.
    for (std::size_t at = manual.find(".BI "); at != std::string::npos;
         at = manual.find(".BI ", at + 1)) {
      const std::string candidate = manual.substr(at, manual.find(".TP ", at) - at);
      // The heading ends at the first bracket. Looking no further keeps out entries that merely
      // mention the option in their description.
      const std::string words = candidate.substr(0, candidate.find('('));
      if (words.find(name + " ") != std::string::npos &&
          candidate.find("(" + first) != std::string::npos) {
        entry = candidate;
      }
    }
    ASSERT_FALSE(entry.empty()) << name;
    const std::string bounds = MeasureBoundsOf(range);
    if (!bounds.empty() && help.find(bounds) != std::string::npos) {
      EXPECT_NE(entry.find(bounds), std::string::npos) << name << ":\n" << entry;
    }
    if (!range.fallbackText && help.find("when not given") != std::string::npos) {
      const std::string fallback = analysis::ShortestText(range.fallback) + " when not given";
      EXPECT_NE(entry.find(fallback), std::string::npos) << name << ":\n" << entry;
    }
  }
  EXPECT_GE(measures, 7);  // --from and --to twice, --phase, --at, --band
}

// Each word of a choice is one the command knows how to take, and the
// usage text offers it (in the value's name, "R|L|C|V", or in the help).
TEST(TypedOptions, EveryChoiceNamesWhatTheAnalysisKnows) {
  for (const OptionDeclaration& option : AllOptions()) {
    if (option.kind != ValueKind::Choice) continue;
    std::string_view words = option.choices;
    ASSERT_FALSE(words.empty()) << option.name;
    // The added bars let the first and last alternatives match like the middle ones: "R|L|C|V"
    // becomes "|R|L|C|V|", in which "|R|" and "|V|" are both found.
    const std::string offered = "|" + std::string(option.valueName) + "| " + HelpText(option);
    while (!words.empty()) {
      const std::string_view word = words.substr(0, words.find(' '));
      const std::string shown(word);
      EXPECT_TRUE(offered.find("|" + shown + "|") != std::string::npos ||
                  offered.find(" " + shown + ",") != std::string::npos ||
                  offered.find(" " + shown + " ") != std::string::npos)
          << option.name << " " << word << ": " << offered;
      if (option.name == "--vary") {
        const auto swept = analysis::SweptOfSymbol(word);
        EXPECT_TRUE(swept && *swept != analysis::Swept::Frequency) << word;
      } else if (option.name == "--series") {
        EXPECT_TRUE(analysis::SeriesOfName(word)) << word;
      } else {
        // A new option of this kind fails here until a branch is added that checks its words
        // against what takes them.
        ADD_FAILURE() << option.name << ": a choice this test does not know";
      }
      // The last word has no blank after it, and removing more than is left would be undefined.
      // For "R L" the steps are 2 and then min(2, 1) = 1.
      words.remove_prefix(std::min(word.size() + 1, words.size()));
    }
  }
}

TEST(TypedOptions, ChoicesAndFilesAreReadAsDeclared) {
  const auto sweep = [](std::vector<std::string> words) {
    Read read = ReadSweep(std::move(words));
    EXPECT_TRUE(read.ok) << read.error;
    return read;
  };
  std::string error;
  // The answer comes in the declared spelling whatever case was typed, so callers can compare it
  // with "L" directly.
  EXPECT_EQ(sweep({"--vary", "l"}).words.Choice("--vary", error), "L");
  // Not given and refused are different answers: empty text here, no value at all for "LC" below.
  // The words "--vary LC" are still read without complaint; it is asking for the choice that
  // refuses them.
  EXPECT_EQ(sweep({}).words.Choice("--vary", error), "");
  EXPECT_EQ(sweep({"--vary", "LC"}).words.Choice("--vary", error), std::nullopt);
  EXPECT_EQ(error, "--vary LC: one of R L C V DCR ESR RS");
  Invocation design;
  ASSERT_TRUE(ReadInvocation(*CommandNamed("design"), {"--series=e96"}, design, error));
  EXPECT_EQ(design.Choice("--series", error), "E96");

  // An option left out still gives a value, one that says it was not given, so it can be
  // dereferenced. An empty name, as in "--svg=", gives no value and an error instead.
  EXPECT_FALSE(sweep({}).words.File("--svg", error)->Given());
  EXPECT_TRUE(sweep({"--svg", "-"}).words.File("--svg", error)->ToStandardOutput());
  EXPECT_EQ(sweep({"--svg", "a b.svg"}).words.File("--svg", error)->path, "a b.svg");
  EXPECT_EQ(sweep({"--svg="}).words.File("--svg", error), std::nullopt);
  EXPECT_EQ(error, "--svg: a file name, or - for standard output");

  // Asked for as another kind: caught at once.
  EXPECT_THROW(sweep({}).words.Choice("--svg", error), std::logic_error);
  // Neither option was given in these two calls, so the kind is checked against the declaration
  // before any text is looked at.
  EXPECT_THROW(sweep({}).words.Measure("--points", error), std::logic_error);
}

// The manual page writes "--from" as "\-\-from".
TEST(OptionTable, TheManualPageNamesEveryOptionAndCommand) {
  std::ifstream file(KELDRIX_SOURCE_DIR "/doc/keldrix.1");
  ASSERT_TRUE(file) << "doc/keldrix.1";
  std::stringstream page;
  page << file.rdbuf();
  std::string text = page.str();
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  for (const OptionDeclaration& option : AllOptions()) {
    EXPECT_NE(text.find(option.name), std::string::npos) << option.name;
  }
  for (const CommandDeclaration& command : AllCommands()) {
    // Line ends are kept in this test, so "keldrix" and the command's name must stand on one line
    // of the page.
    EXPECT_NE(text.find("keldrix " + std::string(command.name)), std::string::npos) << command.name;
  }
}

TEST(Suggestion, OffersOnlyANearSlip) {
  const std::string_view kinds[] = {"series-rlc", "series-rl", "parallel-rlc"};
  EXPECT_EQ(Nearest("sereis-rlc", kinds), "series-rlc");  // two letters swapped
  EXPECT_EQ(Nearest("Series-RL", kinds), "series-rl");
  EXPECT_EQ(Nearest("paralel-rlc", kinds), "parallel-rlc");
  // Being part of two of the names is not enough: "rlc" lacks the seven letters and dash of
  // "series-". Nor is one changed letter enough in a name as short as "--no", below.
  EXPECT_EQ(Nearest("rlc", kinds), std::nullopt);
  const std::string_view options[] = {"--to", "--json"};
  EXPECT_EQ(Nearest("--no", options), std::nullopt);
  // Equally near by edits: the same letters swapped win over one added,
  // removed or changed, whichever comes first in the list.
  const std::string_view series[] = {"series-rl", "series-rc", "series-lc", "series-rlc"};
  // Dropping one letter of "series-rcl" would give "series-rl" or "series-rc", both earlier in the
  // list, yet the swap to "series-rlc" wins. In the next line changing the last letter would give
  // "series-lc", and the swap wins again.
  EXPECT_EQ(Nearest("series-rcl", series), "series-rlc");
  EXPECT_EQ(Nearest("series-lr", series), "series-rl");
  EXPECT_EQ(Nearest("series-rlcc", series), "series-rlc");
}

TEST(EscapedText, ShowsControlsAndBrokenBytesAndKeepsText) {
  // Views carry a length, which the row with a zero byte needs: its 8 bytes would end at the third
  // as a C string. The literal before "2J" is split because "\x9b2" would be read as one escape. A
  // backslash in the text is doubled, so it cannot pass for the start of an escape.
  const struct {
    std::string_view text, shown;
  } cases[] = {
      {"R=1k5", "R=1k5"},
      {"10 kΩ 1µF", "10 kΩ 1µF"},
      {"\x1b]0;owned\a\x1b[2J", "\\e]0;owned\\a\\e[2J"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"back\\slash", "back\\\\slash"},
      {std::string_view("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},                     // the one-byte CSI in UTF-8
      {"\xff\xc3", "\\xff\\xc3"},           // not UTF-8; cut short
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},  // an overlong form
  };
  for (const auto& row : cases) EXPECT_EQ(EscapedText(row.text), row.shown) << row.shown;
}

}  // namespace
}  // namespace keldrix::cli
