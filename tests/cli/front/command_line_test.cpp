// The command line as a whole: which words give which output, where it
// goes and with which exit status.
#include "cli/front/command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/tolerance.h"
#include "support/json_value.h"

namespace keldrix::cli {
namespace {

// Runs the whole command line inside the test process and hands back its status, both output texts
// and the refusal as data. A test passes its own surroundings only where width, colour or the
// page's chart model matter.
CommandOutcome Outcome(std::vector<std::string> words, Surroundings where = {}) {
  return RunCommandLine(words, where);
}

// Splits at each newline and drops whatever follows the last one, so the size is the number of
// newlines: "a\nb\n" gives two lines, "a\nb" gives only "a", and empty text gives none. A size of
// one therefore also proves that the text contains a newline.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutput) {
  for (const char* word : {"--help", "-h"}) {
    const CommandOutcome help = Outcome({word});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Searching backwards from position 0 can match only at the very start, so this form is a
    // prefix test here and in the tests below.
    EXPECT_EQ(help.out.rfind("Usage: keldrix", 0), 0u);
    EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos);
  }
  const CommandOutcome version = Outcome({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("keldrix ", 0), 0u);
}

// The rows cover unknown words, missing operands, a unit of the wrong kind (L=10mF), a decimal
// comma, options that do not go together and values out of range. C=0 is refused here because the
// row has no --screen; with that option the same value is accepted and ends as a faulted step, as
// a later test shows.
TEST(CommandLine, BadUsageIsOneLineOnStandardErrorAndStatusTwo) {
  const std::vector<std::vector<std::string>> refused = {
      {"--colour"},
      {"solvee"},
      {""},
      {"solve"},
      {"solve", "series-xy", "R=1"},
      {"solve", "series-rl", "R=1", "L=1", "V=1", "F=1", "--plot"},
      {"solve", "series-rl", "R=1", "L=1", "V=1", "F=1", "--json", "--csv"},
      {"solve", "series-rl", "R=1", "L=1", "V=601", "F=1", "--screen"},
      {"solve", "series-rlc", "R=1x5", "L=10mH", "C=1uF", "V=10", "F=1kHz"},
      {"solve", "series-rlc", "R=1k5", "L=10mF", "C=1uF", "V=10", "F=1kHz"},
      {"solve", "series-rlc", "R=1k5", "L=10mH", "C=1uF", "V=10", "F=1,5k"},
      {"solve", "series-rc", "R=1", "C=0", "V=1", "F=1"},
      {"solve", "series-rc", "R=1", "C=1", "V=1", "F=1", "--digits", "16"},
      {"solve", "series-rc", "R=1", "C=1", "V=1", "F=1", "--screen", "--digits=3"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "1", "--to", "10", "--screen",
       "--points", "1"},
      {"convert", "rect", "1"},
      {"convert", "polar", "1k", "91", "--screen"},
      {"convert", "polar", "-1k", "45"},
      {"convert", "rect", "1x", "45"},
      {"convert", "sideways", "1", "2"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "10"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "100", "--to", "10"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "1", "--to", "10", "--points", "1"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "1", "--to", "10", "--points", "5x"},
      {"sweep", "series-rl", "R=1", "L=1", "V=1", "--from", "0.0", "--to", "10"},
  };
  for (const auto& words : refused) {
    const CommandOutcome outcome = Outcome(words);
    // The joined words go into the failure messages, since the rows share the same assertions and
    // could not be told apart otherwise.
    std::string said;
    for (const auto& w : words) said += w + " ";
    EXPECT_EQ(outcome.status, kBadUsage) << said;
    EXPECT_EQ(outcome.out, "") << said;
    // An ASSERT leaves the whole test at the first failing row, so later rows are not tried. Both
    // streams matter: nothing may reach standard output, and the one line must carry the program's
    // prefix and point to --help.
    ASSERT_EQ(Lines(outcome.err).size(), 1u) << said << outcome.err;
    EXPECT_EQ(outcome.err.rfind("keldrix: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("--help"), std::string::npos) << outcome.err;
  }
}

// A refusal names the argument refused and what would be taken instead.
TEST(CommandLine, ARefusalSaysWhatItRefusesAndWhatItExpects) {
  // The expected text is looked up anywhere in the line, so a row may give just the part that
  // matters, such as the suggestion, without fixing the wording around it.
  const struct {
    std::vector<std::string> words;
    const char* said;
  } cases[] = {
      {{"solve", "series-rlc", "R=-1", "L=1", "C=1", "V=1", "F=1"},
       "solve: R=-1: the resistance must be finite and at least zero"},
      {{"sweep", "series-rc", "R=1", "C=0u", "V=1", "--from", "1", "--to", "2"},
       "sweep: C=0u: the capacitance must be finite and above zero"},
      {{"solve", "series-rcl", "R=1", "L=1", "C=1", "V=1", "F=1"}, "did you mean series-rlc?"},
      {{"--hlep"}, "unknown option \"--hlep\"; did you mean --help?"},
      {{"design", "series-rlc"}, "design: series-rlc needs one of: F0 Q R, F0 Q L,"},
  };
  for (const auto& c : cases) {
    const CommandOutcome outcome = Outcome(c.words);
    EXPECT_EQ(outcome.status, kBadUsage) << c.said;
    EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
  }
}

TEST(CommandLine, OnTheScreensAFaultedStepIsBlankOnTheRowNullInJsonAndStatusOne) {
  // No resistance: the phase angle's arctangent divides by zero.
  const std::vector<std::string> circuit = {"solve", "series-rl", "R=0.0",   "L=10m",
                                            "V=10",  "F=1k",      "--screen"};
  const CommandOutcome text = Outcome(circuit);
  EXPECT_EQ(text.status, kSomeStepFaulted);
  // The newline straight after the dots is what proves the value blank: with a number there, the
  // row would not end at its dots.
  EXPECT_NE(text.out.find("\nPhase Angle......................\n"), std::string::npos);
  // With R = 0 the impedance is the reactance alone, 2π × 1000 × 0.01 = 62.83185. The expected
  // text ends in 1, where rounding to three decimals would give 62.832, so a change to how the
  // screen forms its digits shows up here.
  EXPECT_NE(text.out.find("Impedance...............  62.831Ω"), std::string::npos) << text.out;

  // A copy, so that --json and, further down, --csv are each added to the same circuit and not to
  // one another.
  auto json = circuit;
  json.push_back("--json");
  const CommandOutcome report = Outcome(json);
  EXPECT_EQ(report.status, kSomeStepFaulted);
  const testing::Json outputs = testing::JsonOf(report.out)["outputs"];
  EXPECT_EQ(outputs["phaseAngle"], testing::JsonOf(R"({"value": null, "text": "", "fault":
      "division by zero", "row": "Phase Angle......................"})"));
  // A quantity that is zero without a fault is a number.
  EXPECT_EQ(outputs["truePower"]["value"], testing::JsonOf("0"));

  auto csv = circuit;
  csv.push_back("--csv");
  const CommandOutcome table = Outcome(csv);
  // The key is followed by two empty fields and then the fault, so the columns keep their places
  // when there is no value. The leading newline ties the match to the start of a row.
  EXPECT_NE(table.out.find("\noutput,phaseAngle,,,division by zero\n"), std::string::npos)
      << table.out;
}

TEST(CommandLine, RlcKindsAddQualityFactorAndBandwidth) {
  const CommandOutcome out = Outcome({"solve", "series-rlc", "R=100", "L=10m", "C=.47u", "V=120",
                                      "F=1.25k", "--json", "--screen"});
  EXPECT_EQ(out.status, 0);
  // Q = √(L/C) / R and BW = FR / Q, FR as the screen computes it.
  const double q = std::sqrt(0.01 / static_cast<double>(4.7e-7f)) / 100;
  const testing::Json resonance = testing::JsonOf(out.out)["resonance"];
  EXPECT_NEAR(resonance["qualityFactor"]["value"].number(), q, q * 1e-7);
  EXPECT_NEAR(resonance["bandwidth"]["value"].number(), 1591.55, 0.05);  // 1591.5...

  // The opposite case: a circuit with no capacitor has no resonance, so its report must not gain a
  // quality factor row.
  const CommandOutcome rl = Outcome({"solve", "series-rl", "R=1", "L=1", "V=1", "F=1"});
  EXPECT_EQ(rl.out.find("Quality"), std::string::npos);
}

// The leading minus makes -50 look like an option, yet it has to be read as the second number.
// Both forms are checked: √(100² + 50²) = 111.803 and arctan(-0.5) = -26.57°, with the impedance
// at six digits on the screen and at four in the engineering report.
TEST(CommandLine, ConvertTakesNegativeValuesAsValues) {
  const CommandOutcome out = Outcome({"convert", "rect", "100", "-50", "--screen"});
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out,
            "[ Rectangular --> Polar ]\nImpedance        111.803Ω\nAngle             -26.57°\n");
  const CommandOutcome engineer = Outcome({"convert", "rect", "100", "-50"});
  EXPECT_EQ(engineer.status, 0) << engineer.err;
  EXPECT_NE(engineer.out.find("  impedance   Z      111.8 Ω\n  angle       PHASE  -26.57°\n"),
            std::string::npos)
      << engineer.out;
}

TEST(CommandLine, SweepsEveryPointInEveryForm) {
  const std::vector<std::string> sweep = {"sweep",  "parallel-rc", "R=1k", "C=1u", "V=10",
                                          "--from", "10",          "--to", "10k"};
  const CommandOutcome table = Outcome(sweep);
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(Lines(table.out).size(), 62u);             // a heading and the 61 points of the default
  EXPECT_EQ(table.out.find("XL"), std::string::npos);  // no inductor, no XL column

  auto csv = sweep;
  csv.insert(csv.end(), {"--csv", "--points", "3", "--screen"});
  const auto rows = Lines(Outcome(csv).out);
  // Three points and a heading. This has to be an ASSERT, because the lines below index into the
  // rows.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], "frequency,capacitiveReactance,impedance,totalCurrent,phaseAngle,powerFactor");
  EXPECT_EQ(rows[1].rfind("10,", 0), 0u);
  // The middle point shows that the default spacing is even in ratio and not in difference: √(10 ×
  // 10000) is about 316.2278, where even steps would give 5005. The comma in each prefix ends the
  // field, so "10," cannot match 10000.
  EXPECT_EQ(rows[2].rfind("316.22775,", 0), 0u) << rows[2];
  EXPECT_EQ(rows[3].rfind("10000,", 0), 0u);

  auto json = sweep;
  json.insert(json.end(), {"--json", "--points", "1000"});
  const testing::Json points = testing::JsonOf(Outcome(json).out)["points"];
  EXPECT_EQ(points.items().size(), 1000u);
  // Only the presence of the key is checked, so a reader of the JSON can rely on finding it on
  // points that have no fault as well.
  for (const testing::Json& point : points.items()) EXPECT_TRUE(point.Has("faults"));
}

TEST(CommandLine, PlotFitsTheWidthAndColoursOnlyWhenAsked) {
  const std::vector<std::string> sweep = {"sweep",  "series-rlc", "R=100",  "L=10m",
                                          "C=.47u", "V=120",      "--from", "100",
                                          "--to",   "100k",       "--plot"};
  for (const int width : {40, 80, 132}) {
    const CommandOutcome plain = Outcome(sweep, {width, ColourDepth::Monochrome});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    for (const std::string& line : Lines(plain.out)) {
      std::size_t cells = 0;
      // Counts characters and not bytes by skipping UTF-8 continuation bytes, those of the form
      // 10xxxxxx: Ω is two bytes but adds one. This equals the width only while each character
      // fills one cell and the line holds no escape sequences, which is why the monochrome output
      // is measured.
      for (const char c : line) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(cells, static_cast<std::size_t>(width)) << line;
    }
    // The resonance and both half-power points, as computed by solve.
    EXPECT_NE(plain.out.find("f0 2.322kHz"), std::string::npos) << plain.out;
    // The half-power points agree with the bandwidth: 3.250 - 1.658 = 1.592 kHz, which is R /
    // (2πL) for 100 Ω and 10 mH.
    EXPECT_NE(plain.out.find("f1 1.658kHz"), std::string::npos);
    EXPECT_NE(plain.out.find("f2 3.250kHz"), std::string::npos);
  }
  for (const ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
    EXPECT_NE(Outcome(sweep, {80, depth}).out.find("\x1b["), std::string::npos);
  }
  EXPECT_NE(Outcome(sweep, {80, ColourDepth::Eight}).out,
            Outcome(sweep, {80, ColourDepth::Sixteen}).out);
}

TEST(ChartColours, FollowTheTerminalAndTheEnvironment) {
  // The environment comes in as plain arguments, so the cases need not change the process's own.
  // Not being a terminal, a non-empty noColour, or a term that is missing or "dumb" each give
  // monochrome; otherwise a 256-colour term or a "truecolor" colourTerm gives sixteen colours, and
  // the remaining row gives eight.
  const struct {
    bool terminal;
    const char *noColour, *term, *colourTerm;
    ColourDepth depth;
  } cases[] = {
      {true, nullptr, "xterm-256color", nullptr, ColourDepth::Sixteen},
      {true, nullptr, "screen", nullptr, ColourDepth::Eight},
      {true, nullptr, "linux", "truecolor", ColourDepth::Sixteen},
      {true, "1", "xterm-256color", nullptr, ColourDepth::Monochrome},
      {true, "", "screen", nullptr, ColourDepth::Eight},  // set to nothing counts as unset
      {true, nullptr, "dumb", nullptr, ColourDepth::Monochrome},
      {true, nullptr, nullptr, nullptr, ColourDepth::Monochrome},
      {false, nullptr, "xterm-256color", nullptr, ColourDepth::Monochrome},  // a pipe or a file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartColours(c.terminal, c.noColour, c.term, c.colourTerm), c.depth)
        << (c.term ? c.term : "(no TERM)");
  }
}

}  // namespace
}  // namespace keldrix::cli

namespace keldrix::cli {
namespace {

TEST(CommandLine, OnTheScreensAValueFromAFaultedStepsLeftoverSaysSo) {
  // C = 0: XC's step divides by zero and leaves 0, from which Z, I and the
  // powers are computed as numbers.
  const CommandOutcome out =
      Outcome({"solve", "series-rc", "R=1", "C=0", "V=1", "F=1", "--screen", "--json"});
  EXPECT_EQ(out.status, kSomeStepFaulted);
  const testing::Json outputs = testing::JsonOf(out.out)["outputs"];
  // With the leftover 0 for XC, R = 1 and V = 1 give Z = 1 and I = 1, which look like ordinary
  // results. The "follows" entry names the faulted quantity they rest on, so a reader can tell
  // them from real ones.
  for (const char* key : {"impedance", "totalCurrent", "truePower", "powerFactor"}) {
    EXPECT_EQ(outputs[key]["follows"], testing::JsonOf(R"("capacitiveReactance")")) << key;
  }
  // Not computed from it: the series RC's inductive reactance row, and the
  // faulted quantity itself.
  for (const char* key : {"inductiveReactance", "capacitiveReactance"}) {
    EXPECT_FALSE(outputs[key].Has("follows")) << key;
  }
  // Without a faulted step nothing follows anything.
  EXPECT_EQ(Outcome({"solve", "series-rc", "R=1", "C=1u", "V=1", "F=1", "--screen", "--json"})
                .out.find("follows"),
            std::string::npos);
}

}  // namespace
}  // namespace keldrix::cli

namespace keldrix::cli {
namespace {

TEST(CommandLine, ARefusalShowsAnArgumentsControlCharactersEscaped) {
  // The arguments hold an escape, a bell, a newline that would start a second line with the
  // program's own prefix, and the single byte 0x9b. That last literal is split in two because a
  // hex escape takes as many hex digits as follow, and would swallow the 2.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"solve", "\x1b]0;owned\a\x1b[2J"},
        std::vector<std::string>{"solve", "series-rl", "R=1\nkeldrix: forged line", "L=1", "V=1",
                                 "F=1"},
        std::vector<std::string>{"\x9b"
                                 "2J"}}) {
    const CommandOutcome out = Outcome(words);
    EXPECT_EQ(out.status, kBadUsage);
    EXPECT_EQ(Lines(out.err).size(), 1u) << out.err;
    // The final newline is cut off first, as it is the one control character the message is meant
    // to contain.
    for (const char c : out.err.substr(0, out.err.size() - 1)) {
      const auto byte = static_cast<unsigned char>(c);
      // The braces turn the byte into an int so that a failure prints its number and not the raw
      // character.
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && byte != 0x9b) << int{byte} << " in " << out.err;
    }
  }
  EXPECT_NE(Outcome({"solve", "\x1b[2J"}).err.find("\"\\e[2J\""), std::string::npos);
}

TEST(ChartWidth, ColumnsWinOverTheTerminalAndBadTextIsIgnored) {
  // The text counts only if all of it is a number above zero: "12x", "0" and "-5" are passed over.
  // The terminal's width is next, and a width of 0 there stands for unknown and gives 80.
  const struct {
    const char* columns;
    int terminal, width;
  } cases[] = {
      {"120", 80, 120}, {"120", 0, 120}, {nullptr, 100, 100}, {"", 100, 100},
      {"wide", 0, 80},  {"0", 90, 90},   {"-5", 0, 80},       {"12x", 0, 80},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChartWidth(c.columns, c.terminal), c.width) << (c.columns ? c.columns : "unset");
  }
}

// A refusal as data for the page: the command, the field it concerns and
// the bare reason, the same reason as the line on standard error.
TEST(CommandLine, ARefusalIsAlsoDataNamingItsField) {
  const std::vector<std::string> rlc = {"series-rlc", "R=100", "L=10m", "C=1u", "V=1"};
  // Builds command, circuit and extra words in that order. The shared circuit leaves out the
  // frequency, since a sweep supplies it as a range and solve has to add F=1k itself.
  const auto with = [&](const char* command, std::vector<std::string> more) {
    std::vector<std::string> words = {command};
    words.insert(words.end(), rlc.begin(), rlc.end());
    words.insert(words.end(), more.begin(), more.end());
    return words;
  };
  // The field is the option with its dashes or the bare name of a value, and a value that is
  // missing is named just like one that cannot be read. It is empty when the refusal concerns no
  // single field, as with too few values for a design, and the command is empty too when the first
  // word is not a command.
  const struct {
    std::vector<std::string> words;
    const char* command;
    const char* field;
  } cases[] = {
      {with("sweep", {"--from", "1", "--to", "10", "--points", "1"}), "sweep", "--points"},
      {with("sweep", {"--from", "x", "--to", "10"}), "sweep", "--from"},
      {with("sweep", {"--form", "1"}), "sweep", "--form"},
      {{"solve", "series-rlc", "R=abc", "L=1m", "C=1u", "V=1", "F=1k"}, "solve", "R"},
      {{"solve", "series-rlc", "R=1", "L=1m", "V=1", "F=1k"}, "solve", "C"},
      {{"design", "series-rlc", "F0=1k"}, "design", ""},
      {{"frobnicate"}, "", ""},
  };
  for (const auto& c : cases) {
    const CommandOutcome outcome = Outcome(c.words);
    ASSERT_EQ(outcome.status, kBadUsage) << c.words[0];
    EXPECT_EQ(outcome.refusal.command, c.command);
    EXPECT_EQ(outcome.refusal.field, c.field) << outcome.err;
    ASSERT_FALSE(outcome.refusal.reason.empty());
    EXPECT_NE(outcome.err.find(outcome.refusal.reason), std::string::npos) << outcome.err;
  }
  // A run that succeeds leaves the reason empty, so an empty reason can be read as no refusal.
  EXPECT_TRUE(Outcome(with("solve", {"F=1k"})).refusal.reason.empty());
}

// For a page that draws the chart itself, --plot writes the chart's model.
TEST(CommandLine, APageGetsTheChartsModelInPlaceOfItsText) {
  Surroundings page;
  // Setting this is what switches --plot from drawn text to JSON; the words of the command stay
  // the same as for a terminal.
  page.chartModelColumns = 300;
  const CommandOutcome model = Outcome({"sweep", "series-rlc", "R=1", "L=10m", "C=1u", "V=1",
                                        "--from", "100", "--to", "10k", "--plot"},
                                       page);
  ASSERT_EQ(model.status, kAllComputed) << model.err;
  const testing::Json chart = testing::JsonOf(model.out);
  EXPECT_EQ(chart["columns"].number(), 300);
  EXPECT_EQ(chart["curves"].items().size(), 2u);
  EXPECT_EQ(chart["markers"].items().size(), 3u);                        // f1, f0, f2
  EXPECT_GE(chart["panels"].items()[0]["right"]["high"].number(), 1.0);  // I peaks at V/R = 1 A
  // A study: its report and its histogram for a plot 300 pixels wide, from
  // one run of the study and no pass of the histogram's own; every run in
  // some bin, a bin at least four pixels wide.
  const analysis::ToleranceWorkDone before = analysis::ToleranceWorkSoFar();
  const CommandOutcome study = Outcome({"tolerance", "series-rlc", "R=100", "L=10m", "C=1u±10%",
                                        "V=1", "F=1k", "--runs", "2000", "--plot", "F0"},
                                       page);
  ASSERT_EQ(study.status, kAllComputed) << study.err;
  const analysis::ToleranceWorkDone after = analysis::ToleranceWorkSoFar();
  // Only the differences are compared, so studies run by earlier tests in the same process do not
  // disturb the result.
  EXPECT_EQ(after.studies - before.studies, 1u);
  EXPECT_EQ(after.histogramPasses, before.histogramPasses);
  const testing::Json answer = testing::JsonOf(study.out);
  EXPECT_EQ(answer["report"]["runs"].number(), 2000);
  const testing::Json bars = answer["histogram"]["curves"].items()[0]["columns"];
  ASSERT_GE(bars.items().size(), 2u);
  // At four pixels or more for a bin, 300 pixels hold at most 75 bins.
  ASSERT_LE(bars.items().size(), 300u / 4);
  EXPECT_EQ(answer["histogram"]["columns"].number(), static_cast<double>(bars.items().size()));
  double runs = 0;
  // Item 1 of a bar is its count of runs. The sum must come to exactly 2000, so a run lost at the
  // outer edges or counted in two bins fails the test; whole numbers this small add up in a double
  // without rounding.
  for (const testing::Json& bar : bars.items()) runs += bar.items()[1].number();
  EXPECT_EQ(runs, 2000);
}

}  // namespace
}  // namespace keldrix::cli
