// The sweep's choices through the whole command line: what is swept and
// how it is spaced, the columns, the transfer ratio, the resonance
// figures in each form, the chart's files, and the refusals of options
// that would otherwise be ignored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analysis/quantity.h"
#include "cli/front/command_line.h"
#include "support/json_value.h"
#include "support/temporary_folder.h"

namespace keldrix::cli {
namespace {

// Runs one sweep in-process and hands back its status, standard output and error text together.
// Callers give the words as typed after "sweep"; the list is a copy, so the word put in front
// never reaches the caller's own list. Most tests add options to a shared low-pass circuit with
// With, run it here, then read the output by line or as JSON and hold it to closed-form circuit
// values, to `solve`, or to a refusal's text.
CommandOutcome Sweep(std::vector<std::string> words) {
  words.insert(words.begin(), "sweep");
  return RunCommandLine(words, Surroundings{});
}

// The JSON key of a quantity's symbol.
const char* InfoKey(const char* symbol) {
  // The lookup's result is dereferenced unchecked, so the symbol must name a known quantity. The
  // pointer leads into the quantity's own key; no copy is made.
  return analysis::InfoOf(*analysis::QuantityOfName(symbol)).key.data();
}

// Chosen so the arithmetic stays simple: √(LC) = 1e-4 s puts f0 at 1591.5 Hz, √(L/C) = 100 Ω
// equals R so Q = 1, and V = 1 makes a drop equal its ratio to the source. The range is four
// decades. The list ends in --db VC, which every test built on it inherits.
const std::vector<std::string> kLowPass = {"series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from",
                                           "10",         "--to",  "100k",  "--db", "VC"};

// Both lists are copies, so the shared constant stays as it is. The additions go last, after any
// --db already there.
std::vector<std::string> With(std::vector<std::string> words, std::vector<std::string> more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

// A closing newline adds no empty line at the end, so back() is the last line printed. Blank lines
// inside the text are kept and count in the indexes.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SweepOptions, TheTransferRatioIsTwoColumnsInEveryForm) {
  // Five points over four decades fall on 10, 100, 1k, 10k and 100k Hz. With the header as
  // lines[0], lines[4] is the 10 kHz row.
  const CommandOutcome csv = Sweep(With(kLowPass, {"--points", "5", "--csv", "--output", "VC"}));
  ASSERT_EQ(csv.status, kAllComputed) << csv.err;
  const std::vector<std::string> lines = LinesOf(csv.out);
  EXPECT_EQ(lines[0], "frequency,capacitorVoltageDrop,transferGain,transferPhase,faults");
  // At 10 kHz, a decade above f0 = 1.59 kHz: |1/(1 − ω²LC + jωRC)|.
  double f = 0, vc = 0, gain = 0, phase = 0;
  // An empty cell would stop the scan early and lower the count, so 4 also shows that none of the
  // numbers is missing.
  ASSERT_EQ(std::sscanf(lines[4].c_str(), "%lf,%lf,%lf,%lf,", &f, &vc, &gain, &phase), 4);
  const double w = 2 * M_PI * f;
  // LC = 1e-8 and RC = 1e-4. At 10 kHz ω is 62832, so the denominator is about −38.5 + 6.28j: a
  // gain near −31.8 dB and a phase near −170.7°.
  const std::complex<double> ratio = 1.0 / std::complex<double>(1 - w * w * 1e-8, w * 1e-4);
  EXPECT_EQ(f, 1e4);
  EXPECT_NEAR(gain, 20 * std::log10(std::abs(ratio)), 1e-12);
  EXPECT_NEAR(phase, std::arg(ratio) * 180 / M_PI, 1e-10);
  EXPECT_NEAR(vc, std::abs(ratio), 1e-15);  // V = 1: the drop is the ratio

  const CommandOutcome json = Sweep(With(kLowPass, {"--points", "2", "--json"}));
  const testing::Json report = testing::JsonOf(json.out);
  EXPECT_EQ(report["transfer"]["of"], testing::JsonOf(R"("capacitorVoltageDrop")"));
  EXPECT_EQ(report["transfer"]["against"], testing::JsonOf(R"("sourceVoltage")"));
  EXPECT_EQ(report["units"]["transferGain"], testing::JsonOf(R"("dB")"));
  // The last point is 100 kHz, far above f0, where the phase nears −180°. The value is compared as
  // a parsed number with no tolerance, so a change in the order of the arithmetic can fail it.
  EXPECT_EQ(report["points"].items().back()["transferPhase"],
            testing::JsonOf("-179.08795534578545"));
  EXPECT_EQ(report["resonance"]["resonantFrequency"], testing::JsonOf("1591.5494309189535"));
  EXPECT_EQ(report["resonance"]["qualityFactor"], testing::JsonOf("1"));
  const CommandOutcome text = Sweep(With(kLowPass, {"--points", "2"}));
  // The newline in the searched text pins the two ratio columns to the end of the header row.
  EXPECT_NE(text.out.find("VC/V dB       VC/V °\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("-71.93 dB      -179.1°\n"), std::string::npos) << text.out;
}

TEST(SweepOptions, TheTransferRatiosCornersAndPeakHeadTheTextAndJoinItsJson) {
  // VC of this series RLC (Q = 1) peaks 1.25 dB above its 0 dB at DC, so
  // its corner is 3 dB below that level, where x⁴ − x² − 1 = 0 (x = f/f0):
  // f0·√((1 + √5)/2) = 2.0245 kHz; the peak is at f0·√(1 − 1/(2Q²)).
  const double f0 = 1 / (2 * M_PI * std::sqrt(10e-3 * 1e-6));
  const CommandOutcome text = Sweep(With(kLowPass, {"--points", "2"}));
  const std::vector<std::string> lines = LinesOf(text.out);
  EXPECT_EQ(lines[6], "# VC/V peak 1.25 dB at 1.125 kHz");
  EXPECT_EQ(lines[7], "# VC/V −3 dB corner 2.024 kHz (3 dB below the passband's 0.00 dB)");
  const testing::Json transfer =
      testing::JsonOf(Sweep(With(kLowPass, {"--points", "2", "--json"})).out)["transfer"];
  ASSERT_EQ(transfer["corners"].items().size(), 1u);
  const double corner = transfer["corners"].items()[0].number();
  // The equation is a quadratic in x² whose positive root is 1.618, so x = 1.272 and the corner is
  // 1.272 · 1591.5 = 2024.5 Hz.
  EXPECT_NEAR(corner, f0 * std::sqrt((1 + std::sqrt(5.0)) / 2), 1e-12 * corner);
  // With Q = 1 the factor √(1 − 1/2) is 1/√2, giving 1125.4 Hz.
  EXPECT_NEAR(transfer["peakFrequency"].number(), f0 / std::sqrt(2.0), 1e-9 * f0);
  EXPECT_EQ(transfer["cornerReference"], testing::JsonOf(R"("passband")"));
  EXPECT_NEAR(transfer["referenceGain"].number(), 0, 1e-12);
  // VR is a band-pass: its corners are the current's half-power points.
  const CommandOutcome band = Sweep({"series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from", "10",
                                     "--to", "100k", "--db", "VR", "--points", "2"});
  // For Q = 1 the half-power points are f0·(√1.25 ∓ 0.5), or 0.618 and 1.618 times 1591.5 Hz. They
  // lie f0/Q = 1591.5 Hz apart.
  EXPECT_NE(band.out.find("# VR/V −3 dB corners 983.6 Hz, 2.575 kHz (3 dB below the peak)\n"),
            std::string::npos)
      << band.out;
  // Over a part's sweep the ratio has no frequency axis: no corners.
  EXPECT_EQ(Sweep({"series-rlc", "L=1", "C=1", "V=1", "F=1", "--vary", "R", "--from", "1", "--to",
                   "10", "--db", "VC"})
                .out.find("corner"),
            std::string::npos);
}

TEST(SweepOptions, ResonanceFiguresHeadTheTableAndCloseTheCsv) {
  const CommandOutcome text = Sweep(With(kLowPass, {"--points", "2"}));
  const std::vector<std::string> lines = LinesOf(text.out);
  EXPECT_EQ(lines[0], "# resonant frequency 1.592 kHz");
  // The damping ratio is 1/(2Q), 0.5 here, and the bandwidth below is f0/Q, equal to f0 at Q = 1.
  EXPECT_EQ(lines[2], "# damping ratio 0.5000 (underdamped)");
  EXPECT_EQ(lines[5], "# half-power bandwidth 1.592 kHz");
  const CommandOutcome csv = Sweep(With(kLowPass, {"--points", "2", "--csv"}));
  // The blank line parts the figures from the points, since the two tables have different columns.
  // Q has no unit, so its row ends in two empty cells.
  EXPECT_NE(csv.out.find("\n\nfigure,value,unit,fault\nresonantFrequency,1591.5494309189535,Hz,\n"
                         "qualityFactor,1,,\n"),
            std::string::npos)
      << csv.out;
  EXPECT_EQ(LinesOf(csv.out).back(), "dampingRegime,underdamped,,");
  // No resonance, no figures; a sweep of R changes them, so they are columns.
  EXPECT_EQ(Sweep({"series-rc", "R=1k", "C=1u", "V=1", "--from", "1", "--to", "10", "--csv"})
                .out.find("figure"),
            std::string::npos);
  EXPECT_EQ(Sweep({"series-rlc", "L=1", "C=1", "V=1", "F=1", "--vary", "R", "--from", "1", "--to",
                   "10", "--json"})
                .out.find("resonance"),
            std::string::npos);
}

TEST(SweepOptions, APartCanBeSweptLinearlyAtTheCircuitsFrequency) {
  // F is the resonant frequency itself, so the reactances cancel and R alone limits the current.
  // Five linear points from 0 to 100 are 0, 25, 50, 75 and 100 Ω. The part's name is given in
  // lower case and still has to be accepted.
  const CommandOutcome csv =
      Sweep({"series-rlc", "L=10m", "C=1u", "V=2", "F=1591.5494309189535", "--vary", "r", "--from",
             "0", "--to", "100", "--linear", "--points", "5", "--output", "I,QF", "--csv"});
  ASSERT_EQ(csv.status, kSomeStepFaulted) << csv.err;  // R = 0: Q has no bound
  const std::vector<std::string> lines = LinesOf(csv.out);
  EXPECT_EQ(lines[0], "resistance,totalCurrent,qualityFactor,faults");
  // A value that cannot be computed leaves its cell empty, and the last column names each by its
  // key with the reason, joined by a semicolon.
  EXPECT_EQ(lines[1], "0,,,totalCurrent: zero impedance; qualityFactor: unbounded");
  // At resonance the current is V/R: 2/25, 2/50, ...
  EXPECT_EQ(lines[2].substr(0, 8), "25,0.08,");
  EXPECT_EQ(lines[5].substr(0, 9), "100,0.02,");
  const CommandOutcome json = Sweep({"parallel-rc", "R=1k", "V=1", "F=1k", "--vary", "C", "--from",
                                     "1n", "--to", "1u", "--points", "2", "--json"});
  const testing::Json report = testing::JsonOf(json.out);
  // The swept capacitance is absent from the inputs, as it has no single value; each point carries
  // its own.
  EXPECT_EQ(report["inputs"],
            testing::JsonOf(R"({"resistance": 1000, "voltage": 1, "frequency": 1000})"));
  EXPECT_EQ(report["points"].items().back()["capacitance"], testing::JsonOf("1e-6"));
}

TEST(SweepOptions, ARealPartsResistanceIsSweptAsSolveComputesEachPoint) {
  // Each point of --vary RS, DCR, ESR is solve with that resistance, to the
  // bit; the measured resonance can be a column, and at 0 Ω the swept
  // resistance's own power is none, a finding that leaves the status 0.
  const struct {
    // As typed after --vary, in either case; it is also the name given to `solve` as NAME=value.
    const char* vary;
    // Must leave out the swept resistance, which --vary supplies in the sweep and an added word
    // supplies in `solve`.
    std::vector<std::string> circuit;
    // Symbol of the power lost in the swept resistance, which has no value at 0 Ω.
    const char* column;
    // JSON key of the swept resistance, both as the report's "swept" and as the member holding its
    // value in each point.
    const char* swept;
  } cases[] = {
      {"RS",
       {"series-rlc", "R=10", "L=10m", "C=1u", "V=1", "F=1.6k", "DCR=2"},
       "PRS",
       "sourceResistance"},
      {"DCR",
       {"parallel-lc", "L=10m", "C=1u", "V=1", "F=1.6k", "RS=50", "ESR=0.5"},
       "PDCR",
       "coilResistance"},
      {"esr",
       {"parallel-rlc", "R=5k", "L=10m", "C=1u", "V=1", "F=1.6k", "DCR=1"},
       "PESR",
       "capacitorResistance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vary);
    const std::string output = std::string("Z,I,QM,") + c.column;
    const CommandOutcome json =
        Sweep(With(c.circuit, {"--vary", c.vary, "--from", "0", "--to", "20", "--linear",
                               "--points", "3", "--output", output, "--json"}));
    ASSERT_EQ(json.status, kAllComputed) << json.err;
    const testing::Json report = testing::JsonOf(json.out);
    const std::vector<testing::Json>& points = report["points"].items();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0][InfoKey(c.column)].IsNull());
    EXPECT_EQ(points[0]["faults"][InfoKey(c.column)], testing::JsonOf(R"("none")"));
    // Starts at 1 because point 0 is the 0 Ω one checked above; the others are 10 and 20 Ω.
    for (std::size_t k = 1; k < points.size(); ++k) {
      EXPECT_EQ(report["swept"], testing::JsonOf('"' + std::string(c.swept) + '"'));
      const double value = points[k][c.swept].number();
      std::vector<std::string> words = c.circuit;
      words.insert(words.begin(), "solve");
      // std::to_string writes six decimals, so 10 becomes "10.000000" and reads back exactly. A
      // range whose points need more digits would hand `solve` a different resistance and break
      // the exact comparison.
      words.push_back(std::string(c.vary) + "=" + std::to_string(value));
      words.push_back("--json");
      const testing::Json solved = testing::JsonOf(RunCommandLine(words, Surroundings{}).out);
      for (const char* key : {"impedance", "totalCurrent", InfoKey(c.column)}) {
        EXPECT_EQ(points[k][key], solved["quantities"][key]["value"]) << key;
      }
      // The column asked for as QM is stored under this key, and `solve` files it with the
      // resonance figures, not the quantities, so it is compared apart from the loop.
      EXPECT_EQ(points[k]["loadedQualityFactor"],
                solved["resonance"]["loadedQualityFactor"]["value"]);
    }
  }
  // What the swept resistance cannot be given beside.
  EXPECT_NE(Sweep({"series-rl", "R=10", "L=1m", "V=1", "F=1k", "--vary", "ESR", "--from", "0",
                   "--to", "1"})
                .err.find("--vary ESR: a series-rl circuit has no capacitor"),
            std::string::npos);
  // QL would fix the coil's resistance that --vary DCR is stepping, so the pair is refused instead
  // of one silently winning.
  EXPECT_NE(Sweep({"series-rl", "R=10", "L=1m", "V=1", "F=1k", "QL=5@1k", "--vary", "DCR", "--from",
                   "0", "--to", "1"})
                .err.find("QL=5@1k: --vary DCR sets the coil's resistance itself"),
            std::string::npos);
}

TEST(SweepOptions, WhatWouldBeIgnoredIsRefused) {
  const struct {
    // Added to kLowPass, so each case already holds --db VC. That is why a bare --plot is refused
    // here, and why --db IC fails as a second --db, not as a wrong quantity.
    std::vector<std::string> more;
    const char* refusal;
  } cases[] = {
      {{"--plot", "--points", "100"}, "--points is for the report"},
      {{"--svg", "-", "--points", "100"}, "--points is for the report"},
      {{"--plot"}, "--plot draws |Z| and I: --db X is drawn by --plot bode"},
      {{"--plot", "bode", "--linear"}, "--linear is not for it"},
      {{"--svg", "-", "--csv"}, "--svg - writes to standard output"},
      {{"--db", "IC"}, "--db is given twice"},
      {{"--output", "VC,IL"}, "--output: \"IL\" is not a quantity of a series-rlc circuit"},
      {{"--output", "VCC"}, "\"VCC\" is not a quantity; did you mean VC?"},
      {{"--vary", "F"}, "--vary F: one of R L C V"},
      {{"--svg="}, "--svg: a file name, or - for standard output"},
      {{"--screen"}, "--db is not for --screen"},
      {{"--plot=pie"}, "--plot takes no value but bode"},
  };
  for (const auto& c : cases) {
    const CommandOutcome refused = Sweep(With(kLowPass, c.more));
    EXPECT_EQ(refused.status, kBadUsage) << c.refusal;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;
  }
  // Spelled out without --db, because kLowPass's --db is itself refused beside --screen and would
  // hide the refusal looked for here.
  const CommandOutcome screenChart =
      Sweep({"series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from", "10", "--to", "1k",
             "--screen", "--plot", "--points", "9"});
  EXPECT_NE(screenChart.err.find("--points is for the report"), std::string::npos)
      << screenChart.err;
  // The parts of a parallel circuit share one voltage, so the ratios on offer are of its branch
  // currents.
  const CommandOutcome noRatio =
      Sweep({"parallel-rc", "R=1", "C=1", "V=1", "--from", "1", "--to", "2", "--db", "VC"});
  EXPECT_NE(noRatio.err.find("--db VC: one of IR IC for a parallel-rc circuit"), std::string::npos)
      << noRatio.err;
  EXPECT_NE(
      Sweep({"series-rc", "R=1", "C=1", "V=1", "F=1", "--vary", "L", "--from", "1", "--to", "2"})
          .err.find("--vary L: a series-rc circuit has no inductance"),
      std::string::npos);
}

TEST(SweepOptions, BodeIsPlotsOwnWordWhereverItStands) {
  const std::string bode = Sweep(With(kLowPass, {"--plot", "bode"})).out;
  EXPECT_NE(bode.find("VC/V gain (dB)"), std::string::npos) << bode;
  // The joined spelling must give the same chart byte for byte.
  EXPECT_EQ(Sweep(With(kLowPass, {"--plot=bode"})).out, bode);
  // Before the kind, --plot takes no word that is not its own.
  const CommandOutcome first =
      Sweep({"--plot", "series-rc", "R=1k", "C=1u", "V=1", "--from", "10", "--to", "1k"});
  EXPECT_EQ(first.status, kAllComputed) << first.err;
  // The kind stands right after --plot and must not be taken as its value. With no --db, the
  // impedance chart is drawn.
  EXPECT_NE(first.out.find("|Z| impedance (left)"), std::string::npos) << first.out;
}

TEST(SweepOptions, TheScreensChartMarksTheirOwnResonance) {
  const CommandOutcome chart = Sweep({"series-rlc", "R=100", "L=10m", "C=.47u", "V=120", "--from",
                                      "100", "--to", "100k", "--plot", "--screen"});
  EXPECT_EQ(chart.status, kAllComputed) << chart.err;
  // At 0.47 µF f0 is 2322 Hz and the bandwidth 1591.5 Hz, so the half-power points are √(2322² +
  // 796²) ∓ 796, or 1658 and 3250 Hz. With --screen the resonance is marked FR.
  EXPECT_EQ(LinesOf(chart.out).back(), "┊ f1 1.658kHz   ┊ FR 2.322kHz   ┊ f2 3.250kHz");
  EXPECT_NE(chart.out.find("* |Z| impedance (left)   + I total current (right)   series-rlc"),
            std::string::npos)
      << chart.out;
}

TEST(SweepOptions, TheSvgGoesToItsFileAndTheReportToStandardOutput) {
  testing::TemporaryFolder folder;
  const std::string path = folder.Path("low pass.svg");
  // The name holds a space, so it must stay one word through to the file. --points is accepted
  // here because the table is still printed.
  const CommandOutcome both = Sweep(With(kLowPass, {"--points", "3", "--svg", path}));
  EXPECT_EQ(both.status, kAllComputed) << both.err;
  EXPECT_NE(both.out.find("VC/V dB"), std::string::npos);  // the table, as without --svg
  std::ifstream file(path);
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // rfind from position 0 can match only at the very start, so this is a starts-with check.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find(">VC/V gain (dB)<"), std::string::npos);  // --db without --plot: the Bode plot
  // The command compared against has no --points, so equal bytes also show that --points 3 shaped
  // the table and not the curve.
  EXPECT_EQ(svg, Sweep(With(kLowPass, {"--svg", "-"})).out);

  // The folder "no" does not exist, so the file cannot be opened. The table is then withheld too,
  // leaving standard output empty.
  const CommandOutcome unwritable = Sweep(With(kLowPass, {"--svg", folder.Path("no/such.svg")}));
  EXPECT_EQ(unwritable.status, kWriteFailed);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_EQ(unwritable.err, "keldrix: cannot write " + folder.Path("no/such.svg") +
                                ": No such file or directory\n");
}

}  // namespace
}  // namespace keldrix::cli
