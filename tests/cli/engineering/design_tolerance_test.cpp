// design and tolerance through the whole command line: the parts a design
// names checked against solve, standard values that exist, tolerance
// reports that do not depend on the threads, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/standard_series.h"
#include "cli/front/command_line.h"
#include "platform/utf8.h"
#include "support/json_value.h"
#include "support/temporary_folder.h"

namespace keldrix::cli {
namespace {

// Default surroundings leave the terminal width unset by the test; the table test, which needs
// one, calls RunCommandLine itself.
CommandOutcome Command(std::vector<std::string> words) {
  return RunCommandLine(words, Surroundings{});
}

// The number after `"key": ` from the first place `within` occurs on.
std::string JsonNumber(const std::string& json, const std::string& within, const std::string& key) {
  // A miss comes back as a message in brackets, so a failed comparison prints what was not found,
  // and std::stod throws on it instead of reading a number. The key is searched from the anchor
  // onwards, not just inside the anchor's object, so the anchor has to stand close before the
  // wanted member.
  const std::size_t from = json.find(within);
  if (from == std::string::npos) return "(no " + within + ")";
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) return "(no " + key + ")";
  // The 4 covers the two quotes, the colon and the space around the key: for "value" the number
  // starts 5 + 4 = 9 characters on.
  const std::size_t start = at + key.size() + 4;
  // The number's text is returned as printed, up to the next comma or closing brace, so callers
  // can compare digits without converting them.
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// Designs a circuit with rounded parts, feeds the printed part values to solve as text, and wants
// solve to print the very figures design claims to achieve. A difference in arithmetic or in
// number formatting between the two commands fails here.
TEST(DesignCommand, StandardPartsExistAndAchieveWhatSolveComputes) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::pair<const char*, const char*>> parts;    // JSON key, solve's name
    std::vector<std::pair<const char*, const char*>> targets;  // design's key, solve's key
    std::string solveFrequency;
  };
  const Case cases[] = {
      {{"design", "series-rlc", "F0=1k", "Q=5", "R=50", "--series", "E12", "--json"},
       {{"resistance", "R"}, {"inductance", "L"}, {"capacitance", "C"}},
       {{"resonantFrequency", "resonantFrequency"}, {"qualityFactor", "qualityFactor"}},
       "F=1k"},
      {{"design", "parallel-rc", "Z=600", "PHASE=-30", "F=10k", "--series", "E24", "--json"},
       {{"resistance", "R"}, {"capacitance", "C"}},
       {{"impedance", "impedance"}, {"phaseAngle", "phaseAngle"}},
       "F=10k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    const CommandOutcome design = Command(c.words);
    ASSERT_EQ(design.status, 0) << design.err;
    // The series name is read as the last word but one, so each case has to end with the series
    // followed by --json.
    const std::string series = c.words[c.words.size() - 2];
    std::vector<std::string> solve = {"solve", c.words[1], "V=1", c.solveFrequency, "--json"};
    // Cuts out the list of designed parts up to its closing bracket, so that the search for a key
    // below cannot match the same name elsewhere in the report. In the first case R is given, so
    // only the inductance and the capacitance should be listed.
    const std::size_t designedAt = design.out.find("\"designed\": [");
    const std::string designed =
        design.out.substr(designedAt, design.out.find(']', designedAt) - designedAt);
    for (const auto& [key, name] : c.parts) {
      const std::string value = JsonNumber(design.out, "\"standard\"", key);
      const double part = std::stod(value);
      if (designed.find(key) != std::string::npos) {  // a given part is kept as it is
        // A value that is its own nearest neighbour in the series is a member of it. The given
        // R=50 would fail this, because E12 steps from 47 to 56.
        EXPECT_EQ(analysis::NearestValue(*analysis::SeriesOfName(series), part), part)
            << key << " " << value << " is not in " << series;
      }
      // The printed text goes on unchanged, so solve works from exactly the digits design showed.
      solve.push_back(std::string(name) + "=" + value);
    }
    const CommandOutcome solved = Command(solve);
    ASSERT_EQ(solved.status, 0) << solved.err;
    for (const auto& [target, quantity] : c.targets) {
      // The anchor takes in the opening {"wanted" so that it matches the target's own object, not
      // another member with the same name.
      const std::string achieved =
          JsonNumber(design.out, "\"" + std::string(target) + "\": {\"wanted\"", "achieved");
      // Text is compared with text and no tolerance: both commands have to reach the same number
      // and write it alike.
      EXPECT_EQ(achieved, JsonNumber(solved.out, "\"" + std::string(quantity) + "\"", "value"))
          << target;
    }
  }
}

// The exact parts are L = QR/(2πF0) = 250/6283.19, about 39.79 mH, and C = 1/(2πF0·QR), about
// 636.6 nF. Solving with them has to lead back to 1 kHz and a Q of 5.
TEST(DesignCommand, ExactPartsPutBackIntoSolveGiveTheTargets) {
  const CommandOutcome design = Command({"design", "series-rlc", "F0=1k", "Q=5", "R=50", "--json"});
  ASSERT_EQ(design.status, 0) << design.err;
  // Read from "parts", the unrounded values; those under "standard" would miss the targets by the
  // rounding.
  const std::string l = JsonNumber(design.out, "\"parts\"", "inductance");
  const std::string c = JsonNumber(design.out, "\"parts\"", "capacitance");
  const CommandOutcome solved =
      Command({"solve", "series-rlc", "R=50", "L=" + l, "C=" + c, "V=1", "F=1k", "--json"});
  ASSERT_EQ(solved.status, 0) << solved.err;
  // The tolerance is relative, one part in 10^9, to leave room for rounding in the arithmetic on
  // the way there and back.
  EXPECT_NEAR(std::stod(JsonNumber(solved.out, "\"resonantFrequency\"", "value")), 1000,
              1e-9 * 1000);
  EXPECT_NEAR(std::stod(JsonNumber(solved.out, "\"qualityFactor\"", "value")), 5, 1e-9 * 5);
}

TEST(DesignCommand, TextCsvAndUsage) {
  // R=1k5 is 1500 Ω, so L = 1500/(2π·1000) = 0.2387 H, shown as 238.7 mH. The series is typed in
  // lower case and has to come back as E6.
  const CommandOutcome text = Command({"design", "series-rl", "FC=1k", "R=1k5", "--series", "e6"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("inductance            L      238.7 mH"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("E6 values"), std::string::npos);
  // Without --series the part is exact and printed with full digits, and the source column tells
  // given values from designed ones.
  const CommandOutcome csv = Command({"design", "series-rl", "FC=1k", "R=1k5", "--csv"});
  EXPECT_EQ(csv.out,
            "name,value,unit,source\ncornerFrequency,1000,Hz,given\nresistance,1500,Ω,given\n"
            "inductance,0.23873241463784303,H,designed\n");
  // The usage lists every kind's combinations.
  const CommandOutcome help = Command({"design", "--help"});
  EXPECT_NE(help.out.find("  series-rlc    F0 Q R | F0 Q L |"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--series E12"), std::string::npos);
}

TEST(DesignCommand, AMisspeltNameGetsASuggestion) {
  // PHSE is one letter short of PHASE, close enough for the refusal to offer the right name.
  const CommandOutcome outcome = Command({"design", "series-rl", "Z=100", "PHSE=30", "F=1k"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("did you mean PHASE?"), std::string::npos) << outcome.err;
}

TEST(DesignCommand, RefusesInOneLineWithStatusTwo) {
  // Each row breaks one rule. In the last one a series impedance of 40 Ω is asked for with R = 50
  // Ω: the reactance squared would be 1600 - 2500 = -900, so no inductance fits.
  const std::vector<std::vector<std::string>> refused = {
      {"design", "series-rlc", "F0=1k", "R=50"},                // under-determined
      {"design", "series-rlc", "F0=1k", "Q=5", "R=50", "L=1"},  // over-determined
      {"design", "series-rlc", "F0=1k", "Q=5", "X=50"},         // no such name
      {"design", "series-rlc", "F0=1k", "Q=5", "R=50", "--series", "E10"},
      {"design", "series-rlc", "F0=1x", "Q=5", "R=50"},  // not a value
      {"design", "series-rlc", "F0=1k", "F0=2k", "R=50"},
      {"design", "series-rlx", "F0=1k", "Q=5", "R=50"},
      {"design", "series-rl", "Z=40", "F=1k", "R=50"},  // no physical answer
  };
  for (const auto& words : refused) {
    // Rows are told apart by their fourth word, so a new row needs at least four.
    SCOPED_TRACE(words[3]);
    const CommandOutcome outcome = Command(words);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // This must come before the newline check: for an empty string find gives npos and size() - 1
    // wraps round to the same value, so the check below would pass.
    ASSERT_FALSE(outcome.err.empty());
    // The first newline is also the last character, which makes the message exactly one finished
    // line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

// The shared study gives R its tolerance inline and L and C theirs through --tol, so both ways are
// used together. It ends with a complete option, which lets With append further ones, and it
// leaves law and seed to their defaults.
const std::vector<std::string> kStudy = {"tolerance", "series-rlc", "R=100±5%", "L=10m", "C=1u",
                                         "V=1",       "F=1k",       "--tol",    "L=10",  "--tol",
                                         "C=10%",     "--runs",     "60000"};

// The words are taken by value, so kStudy itself stays as it is for the next test.
std::vector<std::string> With(std::vector<std::string> words, std::vector<std::string> more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

TEST(ToleranceCommand, TheSameSeedGivesTheSameOutputOnOneThreadAndOnEight) {
  for (const char* form : {"--json", "--csv"}) {
    SCOPED_TRACE(form);
    const CommandOutcome one = Command(With(kStudy, {"--threads", "1", "--seed", "7", form}));
    // Only the thread count differs from the run before, so any dependence on how the runs are
    // shared out shows as a difference in the text.
    const CommandOutcome eight = Command(With(kStudy, {"--threads", "8", "--seed", "7", form}));
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, eight.out);
    // Another seed has to change the output; otherwise the equality above would also hold if the
    // seed were ignored.
    const CommandOutcome other = Command(With(kStudy, {"--threads", "8", "--seed", "8", form}));
    EXPECT_NE(one.out, other.out);
  }
}

TEST(ToleranceCommand, ReportsEveryQuantityOfTheKind) {
  const CommandOutcome json = Command(With(kStudy, {"--json"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const testing::Json report = testing::JsonOf(json.out);
  // Inline and --tol tolerances end up in one object, in percent and under the parts' full names.
  EXPECT_EQ(report["tolerances"],
            testing::JsonOf(R"({"resistance": 5, "inductance": 10, "capacitance": 10})"));
  // The study names neither law nor seed, so these lines pin the defaults: uniform and 1.
  EXPECT_EQ(report["law"], testing::JsonOf(R"("uniform")"));
  EXPECT_EQ(report["runs"], testing::JsonOf("60000"));
  EXPECT_EQ(report["seed"], testing::JsonOf("1"));
  // The resonant frequency's corners: L and C both at +10% and both at -10%.
  const double lowest = 1 / (2 * M_PI * std::sqrt(11e-3 * 1.1e-6));
  // With both parts at +10% the root grows by sqrt(1.1·1.1) = 1.1, so the nominal 1591.5 Hz falls
  // to about 1446.9 Hz. R plays no part in it.
  EXPECT_NEAR(std::stod(JsonNumber(json.out, "\"resonantFrequency\"", "cornerLowest")), lowest,
              1e-12 * lowest);
  const CommandOutcome csv = Command(With(kStudy, {"--csv", "--normal"}));
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "quantity,unit,nominal,withValue,min,p1,p5,p50,p95,p99,max,cornerLowest,cornerHighest,"
            "worstLowest,worstHighest");
  // Twenty rows and the heading, each ended by a newline, make 21.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 21);  // a series RLC's 20 quantities
  const CommandOutcome text = Command(kStudy);
  EXPECT_NE(text.out.find("R = 100.0 Ω ±5%, L = 10.00 mH ±10%, C = 1.000 µF ±10%"),
            std::string::npos)
      << text.out;
}

// --output: the quantities named, in the order named, each line the same
// as in the report of every quantity (the percentiles and the worst case
// of a quantity do not depend on which others are computed).
TEST(ToleranceCommand, OutputGivesTheQuantitiesNamedWithTheSameFigures) {
  const CommandOutcome all = Command(With(kStudy, {"--csv"}));
  ASSERT_EQ(all.status, 0) << all.err;
  const CommandOutcome some = Command(With(kStudy, {"--csv", "--output", "i,Z,resonantFrequency"}));
  ASSERT_EQ(some.status, 0) << some.err;
  std::vector<std::string> lines;
  // Each line keeps its newline so that it can be matched whole further down; this relies on the
  // output ending with one.
  for (std::size_t at = 0; at < some.out.size();) {
    const std::size_t end = some.out.find('\n', at);
    lines.push_back(some.out.substr(at, end + 1 - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u) << some.out;
  // The heading has to be the same whether or not --output narrows the rows.
  EXPECT_EQ(lines[0], all.out.substr(0, all.out.find('\n') + 1));
  const char* keys[] = {"totalCurrent,", "impedance,", "resonantFrequency,"};
  for (std::size_t k = 0; k < 3; ++k) {
    // The search is held to position 0, so this tests how the line starts. The comma in the key
    // keeps "impedance," from matching a longer name that begins alike.
    EXPECT_EQ(lines[k + 1].rfind(keys[k], 0), 0u) << lines[k + 1];
    // With a newline in front and its own at the end, the row can only match a complete row of the
    // full report, figures included.
    EXPECT_NE(all.out.find("\n" + lines[k + 1]), std::string::npos) << lines[k + 1];
  }
  // A histogram of a quantity --output leaves out is drawn all the same.
  const CommandOutcome plot = Command(With(kStudy, {"--output", "I", "--plot", "Z"}));
  ASSERT_EQ(plot.status, 0) << plot.err;
  EXPECT_NE(plot.out.find("impedance over 60000 runs"), std::string::npos) << plot.out;
}

// The table at each width: no line wider than the terminal where the
// columns allow it, and the same figures under the same heads whatever
// blocks the width splits them into.
TEST(ToleranceCommand, TheTableFitsTheTerminalAndKeepsEveryFigure) {
  using Cells = std::map<std::string, std::vector<std::string>>;  // a row's name, its cells
  // Turns the printed table back into rows of cells, skipping everything up to the first blank
  // line. Single spaces stay inside a cell, as in "worst case" or a number with its unit.
  auto read = [](const std::string& out) {
    Cells cells;
    std::istringstream lines(out.substr(out.find("\n\n")));
    std::string head;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty()) continue;
      std::vector<std::string> row;  // cells apart by two spaces or more
      // A line indented by more than two spaces has no row name and so holds the column heads.
      const bool heads = line.find_first_not_of(' ') > 2;
      for (std::size_t at = line.find_first_not_of(' '); at < line.size();) {
        std::size_t end = line.find("  ", at);
        if (end == std::string::npos) end = line.size();
        row.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(' ', end);
        if (at == std::string::npos) break;
      }
      // Cells are appended to what the row already has, so a table split into blocks joins up
      // again: a row with four cells in one block and five in the next becomes one of nine. The
      // row's name is the key and is not stored as a cell.
      std::vector<std::string>& into = cells[heads ? std::string("heads") : row.front()];
      into.insert(into.end(), row.begin() + (heads ? 0 : 1), row.end());
    }
    return cells;
  };
  Surroundings wide;
  // Serves as the reference reading, which the narrower tables have to reproduce.
  wide.terminalWidth = 200;
  const CommandOutcome one = RunCommandLine(kStudy, wide);
  ASSERT_EQ(one.status, 0) << one.err;
  const Cells whole = read(one.out);
  EXPECT_EQ(whole.at("heads").size(), 9u);
  EXPECT_EQ(whole.at("heads").back(), "worst case");
  for (int width : {80, 50}) {
    SCOPED_TRACE(width);
    Surroundings narrow;
    narrow.terminalWidth = width;
    const CommandOutcome split = RunCommandLine(kStudy, narrow);
    ASSERT_EQ(split.status, 0) << split.err;
    std::istringstream lines(split.out);
    for (std::string line; std::getline(lines, line);) {
      // Width is counted in terminal cells, not bytes, since signs such as Ω, µ and ± take more
      // than one byte in UTF-8.
      EXPECT_LE(Utf8CellCount(line), static_cast<std::size_t>(width)) << line;
    }
    EXPECT_EQ(read(split.out), whole);
  }
}

TEST(ToleranceCommand, HistogramInTheTerminalAndAsSvg) {
  // F0 here and resonantFrequency below name the same quantity, so the short and the long name are
  // both tried. The nominal is 1/(2π·sqrt(10 mH·1 µF)), about 1.592 kHz.
  const CommandOutcome chart = Command(With(kStudy, {"--plot", "F0"}));
  ASSERT_EQ(chart.status, 0) << chart.err;
  EXPECT_NE(chart.out.find("resonant frequency over 60000 runs"), std::string::npos) << chart.out;
  EXPECT_NE(chart.out.find("nominal 1.592 kHz"), std::string::npos);
  testing::TemporaryFolder folder;
  const std::string path = folder.Path("f0.svg");
  const CommandOutcome svg = Command(With(kStudy, {"--plot", "resonantFrequency", "--svg", path}));
  ASSERT_EQ(svg.status, 0) << svg.err;
  std::ifstream file(path);
  std::stringstream document;
  document << file.rdbuf();
  EXPECT_NE(document.str().find("<svg"), std::string::npos);
  EXPECT_NE(document.str().find("resonant frequency over 60000 runs"), std::string::npos);
  const CommandOutcome toOutput = Command(With(kStudy, {"--plot", "F0", "--svg", "-"}));
  // The same offsets in both outputs show that nothing is printed ahead of the document when it
  // goes to standard output.
  EXPECT_EQ(toOutput.out.find("<svg"), document.str().find("<svg"));
  EXPECT_EQ(toOutput.out.find("nominal"), document.str().find("nominal"));
  // A path that cannot be written fails before the study runs.
  const CommandOutcome unwritable =
      Command(With(kStudy, {"--plot", "F0", "--svg", folder.Path("no/such/folder.svg")}));
  // A failed write has its own status, 3, apart from the 2 of a refused command line.
  EXPECT_EQ(unwritable.status, 3);
  EXPECT_EQ(unwritable.out, "");
}

TEST(ToleranceCommand, RefusesInOneLineWithStatusTwo) {
  // Apart from the last two, each row is the valid study plus one addition, so the addition alone
  // causes the refusal. "Z,I,z" counts as a repeat because letter case does not matter in the
  // names.
  const std::vector<std::vector<std::string>> refused = {
      With(kStudy, {"--tol", "R=1"}),  // R has ±5% inline already
      With(kStudy, {"--tol", "X=1"}),
      With(kStudy, {"--tol", "R"}),
      With(kStudy, {"--tol", "V=100"}),  // a uniform tolerance below 100%
      With(kStudy, {"--normal", "--tol", "V=40"}),
      With(kStudy, {"--runs", "0"}),
      With(kStudy, {"--threads", "0"}),
      With(kStudy, {"--seed", "-1"}),
      With(kStudy, {"--plot", "IR"}),    // not a quantity of a series circuit
      With(kStudy, {"--svg", "x.svg"}),  // without --plot
      With(kStudy, {"--plot", "F0", "--json"}),
      With(kStudy, {"--output", "NOPE"}),
      With(kStudy, {"--output", "Z,I,z"}),  // twice
      With(kStudy, {"--output", "Z,IR"}),   // not a quantity of a series circuit
      With(kStudy, {"--output", "Z,"}),
      {"tolerance", "series-rc", "R=100", "C=1u±5%", "V=1", "F=1k", "--tol", "L=5"},
      {"tolerance", "series-rc", "R=100", "C=1u", "V=1", "F=1k"},  // no tolerance at all
  };
  for (const auto& words : refused) {
    SCOPED_TRACE(words.back());
    const CommandOutcome outcome = Command(words);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
  // Two tolerances after one --tol: the second is among the values, and
  // the refusal says so rather than that L is given twice.
  for (const char* circuit : {"L=.47", "L=.47±1%"}) {
    const CommandOutcome two = Command(
        {"tolerance", "series-rl", "R=1k", circuit, "V=10", "F=1k", "--tol", "R=5%", "L=10%"});
    EXPECT_EQ(two.status, 2);
    EXPECT_NE(two.err.find("\"L=10%\" is a tolerance among the values: each tolerance needs its "
                           "own --tol (--tol L=10%)"),
              std::string::npos)
        << two.err;
  }
}

TEST(EngineeringReports, NoNumberIsWrittenMinusZero) {
  // No voltage: the reactive power is -0 in the arithmetic, 0 in print.
  const std::string reports[] = {
      Command({"solve", "series-rc", "R=1k", "C=1u", "V=0", "F=1k", "--json"}).out,
      Command({"solve", "series-rc", "R=1k", "C=1u", "V=0", "F=1k", "--csv"}).out,
      Command({"sweep", "series-rc", "R=1k", "C=1u", "V=0", "--from", "1", "--to", "1k", "--points",
               "3", "--json"})
          .out,
  };
  for (const std::string& report : reports) {
    // Makes sure there is a report to search; an empty one would pass the loop below without a
    // single check.
    ASSERT_NE(report.find("0"), std::string::npos);
    for (std::size_t at = report.find("-0"); at != std::string::npos;
         at = report.find("-0", at + 1)) {
      // -0.5 and 1e-06 are fine; -0 alone is not.
      const char next = at + 2 < report.size() ? report[at + 2] : ',';
      // The character after "-0" decides: a point or a digit continues a number, as in -0.5 or
      // 1e-06, while a comma, a brace or the end of the text means a bare -0.
      EXPECT_TRUE(next == '.' || (next >= '0' && next <= '9')) << report;
    }
  }
}

}  // namespace
}  // namespace keldrix::cli
