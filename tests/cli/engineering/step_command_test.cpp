// `keldrix step` through the whole command line: the figures and points
// it reports are the analysis room's to the bit, its refusals are one line
// with status 2, and its chart marks what the figures say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/time_response.h"
#include "cli/front/command_line.h"
#include "support/json_value.h"

namespace keldrix::cli {
namespace {

using testing::JsonOf;

CommandOutcome Command(std::vector<std::string> words) {
  words.insert(words.begin(), "step");
  return RunCommandLine(words, Surroundings{});
}

const std::vector<std::string> kRinging = {"series-rlc", "R=10", "L=10m", "C=1u", "V=1"};

std::vector<std::string> With(std::vector<std::string> words, std::vector<std::string> more) {
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

TEST(StepCommand, TextGivesTheFiguresThenThePoints) {
  const CommandOutcome ran = Command(With(kRinging, {"--points", "5"}));
  ASSERT_EQ(ran.status, kAllComputed) << ran.err;
  for (const char* shown :
       {"# natural frequency ωn 10.00 krad/s\n", "# damping ratio ζ 0.05000 (underdamped)\n",
        "# overshoot 85.45 %\n", "# peak time 314.6 µs\n", "# rise time (10-90%) ",
        "# settling time (2%) ", "# final value 1.000 V\n"}) {
    EXPECT_NE(ran.out.find(shown), std::string::npos) << shown << "\n" << ran.out;
  }
  // The header, then one row per point, the last at the end of the span.
  const std::size_t head =
      ran.out.find("           t            I           VR           VL           VC\n");
  ASSERT_NE(head, std::string::npos);
  const std::string rows = ran.out.substr(ran.out.find('\n', head) + 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 5);
  EXPECT_EQ(rows.substr(0, 12), "         0 s");
}

TEST(StepCommand, JsonCarriesTheAnalysisNumbersToTheBit) {
  const CommandOutcome ran = Command(
      With(kRinging, {"RS=2", "DCR=1", "VC0=0.25", "--json", "--points", "7", "--band", "5%"}));
  ASSERT_EQ(ran.status, kAllComputed) << ran.err;
  const testing::Json report = JsonOf(ran.out);

  analysis::TimeCircuit circuit;
  circuit.kind = analysis::Kind::SeriesRLC;
  circuit.parts.resistance = 10;
  circuit.parts.inductance = 10e-3;
  circuit.parts.capacitance = 1e-6;
  circuit.parts.sourceResistance = 2;
  circuit.parts.coilResistance = 1;
  circuit.source.voltage = 1;
  circuit.initial.capacitorVoltage = 0.25;
  const analysis::TimeResponse response(circuit);
  const analysis::TimeFigures f = response.Figures(0.05);
  const testing::Json& figures = report["figures"];
  EXPECT_EQ(figures["of"].Text(), "\"capacitorVoltage\"");
  EXPECT_EQ(figures["dampingRatio"].number(), *f.dampingRatio);
  EXPECT_EQ(figures["overshootPercent"].number(), *f.overshootPercent);
  EXPECT_EQ(figures["settlingTime"].number(), *f.settlingTime);
  EXPECT_EQ(figures["band"].number(), 0.05);
  EXPECT_EQ(figures["initialValue"].number(), 0.25);
  EXPECT_TRUE(figures["timeConstant"].IsNull());

  const auto& points = report["points"].items();
  ASSERT_EQ(points.size(), 7u);
  const double end = response.DefaultEnd();
  EXPECT_EQ(points.back()["t"].number(), end);
  for (const testing::Json& point : points) {
    const double t = point["t"].number();
    EXPECT_EQ(point["capacitorVoltage"].number(),
              response.Value(analysis::TimeQuantity::CapacitorVoltage, t));
    EXPECT_EQ(point["sourceVoltage"].number(),
              response.Value(analysis::TimeQuantity::SourceVoltage, t));
  }
}

TEST(StepCommand, CsvAndOutputChooseTheColumns) {
  const CommandOutcome ran =
      Command({"parallel-rl", "R=10", "L=1", "V=1", "RS=10", "--csv", "--output", "IL,I", "--from",
               "0.1", "--to", "0.3s", "--points", "3"});
  ASSERT_EQ(ran.status, kAllComputed) << ran.err;
  // iL = 0.1(1 − e^{−5t}) behind its Thevenin source of V/2 through 5 Ω.
  EXPECT_EQ(ran.out.substr(0, ran.out.find('\n')), "t,inductorCurrent,current");
  EXPECT_NE(ran.out.find("\n0.2,"), std::string::npos) << ran.out;
  EXPECT_NEAR(std::stod(ran.out.substr(ran.out.find("\n0.2,") + 5)), 0.1 * -std::expm1(-1.0),
              1e-15);
}

// Parts at the ends of the doubles: the values past their range are named
// in the table and left empty in CSV, never printed as "nan", and the
// status says some quantity has no value.
TEST(StepCommand, ValuesPastTheDoublesAreNamedNotPrinted) {
  const std::vector<std::string> extreme = {
      "series-rlc", "DCR=1e3", "C=2.2e-6", "L=60", "V=1e-300", "R=6.759311476989914e+248",
      "F=.47",      "--sine",  "--points", "3"};
  for (const char* form : {"--digits", "--csv", "--json"}) {
    std::vector<std::string> words = extreme;
    words.push_back(form);
    if (std::string(form) == "--digits") words.push_back("4");
    const CommandOutcome ran = Command(words);
    EXPECT_EQ(ran.status, kSomeStepFaulted) << form << ": " << ran.err;
    EXPECT_EQ(ran.out.find("nan"), std::string::npos) << form << ":\n" << ran.out;
    EXPECT_EQ(ran.out.find("inf"), std::string::npos) << form << ":\n" << ran.out;
  }
}

TEST(StepCommand, RefusalsAreOneLineWithStatusTwo) {
  const struct {
    std::vector<std::string> words;
    const char* says;
  } cases[] = {
      {{"parallel-rc", "R=10", "C=1u", "V=1"}, "impulse"},
      {{"series-rl", "R=0", "L=1m", "V=1"}, "without bound"},
      {With(kRinging, {"F=1k"}), "--sine"},
      {With(kRinging, {"--phase", "90"}), "--phase is for --sine"},
      {With(kRinging, {"--output", "IR"}), "IR is not a quantity of this circuit"},
      {With(kRinging, {"--band", "0"}), "above 0"},
      {With(kRinging, {"--to", "0"}), "after --from"},
      {With(kRinging, {"--from", "-1m"}), "--from -1m: a time in seconds, at least 0"},
      {With(kRinging, {"--at", "1m,-2ms"}), "--at -2ms: a time in seconds, at least 0"},
      {With(kRinging, {"--svg="}), "--svg: a file name, or - for standard output"},
      {With(kRinging, {"ESR=-1"}), "ESR"},
      {{"series-rl", "R=1", "L=1m", "V=1", "VC0=1"}, "no capacitor"},
      {With(kRinging, {"--plot", "--points", "9"}), "--points is for the report"},
      {With(kRinging, {"--plot", "--at", "1m"}), "--at is for the report"},
      {With(kRinging, {"--at", "1m", "--points", "3"}), "--at lists the times itself"},
  };
  for (const auto& c : cases) {
    const CommandOutcome ran = Command(c.words);
    EXPECT_EQ(ran.status, kBadUsage) << c.says;
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_TRUE(ran.out.empty());
  }
}

TEST(StepCommand, TheChartMarksTheFinalValueAndTheFiguresTimes) {
  const CommandOutcome svg = Command(With(kRinging, {"--svg", "-"}));
  ASSERT_EQ(svg.status, kAllComputed) << svg.err;
  EXPECT_NE(svg.out.find("final value 1.000V"), std::string::npos);
  EXPECT_NE(svg.out.find("tp 314.6µs"), std::string::npos);
  EXPECT_NE(svg.out.find("ts 7.601ms"), std::string::npos);
  const CommandOutcome plot = Command(With(kRinging, {"--plot"}));
  ASSERT_EQ(plot.status, kAllComputed) << plot.err;
  EXPECT_NE(plot.out.find("tp 314.6µs"), std::string::npos) << plot.out;
  EXPECT_NE(plot.out.find("# overshoot 85.45 %"), std::string::npos);
}

// For the page: --plot writes the chart laid out at the page's width, with
// its model, the figures as --json has them, the levels they are read at
// and the circuit's quantities; --output picks the one curve the page shows.
TEST(StepCommand, APageGetsTheDrawingTheFiguresAndTheirLevels) {
  Surroundings page;
  page.chartModelColumns = 500;
  std::vector<std::string> words = With(kRinging, {"--plot", "--output", "VC"});
  words.insert(words.begin(), "step");
  const CommandOutcome ran = RunCommandLine(words, page);
  ASSERT_EQ(ran.status, kAllComputed) << ran.err;
  const testing::Json chart = JsonOf(ran.out);
  EXPECT_EQ(chart["drawing"]["width"].number(), 500);
  const testing::Json& model = chart["drawing"]["model"];
  // One column each two pixels of the plot.
  const double plot =
      chart["drawing"]["plot"]["right"].number() - chart["drawing"]["plot"]["left"].number();
  EXPECT_NEAR(model["columns"].number(), plot / 2, 1);
  ASSERT_EQ(model["curves"].items().size(), 1u);
  EXPECT_EQ(model["curves"].items()[0]["symbol"].Text(), "\"VC\"");
  EXPECT_EQ(model["panels"].items()[0]["guides"].items()[0].number(), 1);  // the final value
  // The figures to the bit of --json's.
  const testing::Json report = JsonOf(Command(With(kRinging, {"--json", "--points", "2"})).out);
  for (const char* key : {"peakTime", "peakValue", "riseStart", "riseEnd", "settlingTime"}) {
    EXPECT_EQ(chart["figures"][key].number(), report["figures"][key].number()) << key;
  }
  EXPECT_EQ(chart["levels"]["rise"].items()[0].number(), 0.1);
  EXPECT_EQ(chart["levels"]["rise"].items()[1].number(), 0.9);
  EXPECT_EQ(chart["levels"]["band"].items()[0].number(), 0.98);
  EXPECT_EQ(chart["levels"]["band"].items()[1].number(), 1.02);
  std::vector<std::string> keys;
  for (const testing::Json& q : chart["quantities"].items()) keys.push_back(q["key"].Text());
  EXPECT_EQ(keys, (std::vector<std::string>{"\"current\"", "\"resistorVoltage\"",
                                            "\"inductorVoltage\"", "\"capacitorVoltage\""}));
  // A sine has no step figures, so no levels.
  words.insert(words.end(), {"F=1k", "--sine"});
  const testing::Json sine = JsonOf(RunCommandLine(words, page).out);
  EXPECT_FALSE(sine["levels"].Has("rise"));
}

TEST(StepCommand, ASineReportsItsInrushOverTheSpan) {
  const CommandOutcome ran = Command(
      {"series-rl", "R=10", "L=100m", "V=230", "F=50", "--sine", "--json", "--points", "2"});
  ASSERT_EQ(ran.status, kAllComputed) << ran.err;
  const testing::Json report = JsonOf(ran.out);
  EXPECT_EQ(report["source"]["drive"].Text(), "\"sine\"");
  const testing::Json& figures = report["figures"];
  EXPECT_FALSE(figures.Has("overshootPercent"));
  // Switched on at the voltage's zero, the current's offset adds to its
  // first peak: more than the steady amplitude Vm/|Z|, less than twice it.
  const double steady = std::sqrt(2.0) * 230 / std::hypot(10, 2 * 3.14159265358979 * 50 * 0.1);
  EXPECT_GT(figures["peakInrushCurrent"].number(), 1.2 * steady);
  EXPECT_LT(figures["peakInrushCurrent"].number(), 2 * steady);
}

// For a page that makes a chart's elements itself, --plot writes the chart
// laid out at the page's width: a step's response and a sweep's alike,
// the same layout as the SVG document's.
TEST(ChartLayoutForAPage, StepAndSweepChartsAreLaidOutAtThePagesWidth) {
  Surroundings page;
  page.chartLayoutWidth = 480;
  const struct {
    std::vector<std::string> words;
    const char* unit;
    std::vector<std::string> marks;
  } cases[] = {
      {{"step", "series-rlc", "R=10", "L=10m", "C=1u", "V=1", "--plot"}, "s", {"tp", "ts"}},
      {{"sweep", "series-rlc", "R=10", "L=10m", "C=1u", "V=1", "--from", "100", "--to", "10k",
        "--plot"},
       "Hz",
       {"f1", "f0", "f2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    const CommandOutcome ran = RunCommandLine(c.words, page);
    ASSERT_EQ(ran.status, kAllComputed) << ran.err;
    const testing::Json drawing = testing::JsonOf(ran.out);
    EXPECT_EQ(drawing["width"].number(), 480);
    EXPECT_EQ(drawing["swept"]["unit"], testing::Json{std::string(c.unit)});
    std::vector<std::string> marks;
    int curves = 0, sweptTicks = 0;
    for (const testing::Json& e : drawing["elements"].items()) {
      const auto& part = std::get<std::string>(e["part"].value);
      if (part == "marker-name") marks.push_back(std::get<std::string>(e["text"].value));
      if (part == "curve") ++curves;
      if (part == "swept-tick") ++sweptTicks;
      if (e.Has("x")) {
        EXPECT_GE(e["x"].number(), 0);
        EXPECT_LE(e["x"].number(), 480);
      }
    }
    EXPECT_EQ(marks, c.marks);
    EXPECT_GE(curves, 2);
    EXPECT_GE(sweptTicks, 2);
  }
}

}  // namespace
}  // namespace keldrix::cli
