// `solve --steps` through the whole command line: the worked solution's
// results are the report's own numbers (the same doubles in JSON, the
// same text at the same digits), the report around them is unchanged,
// and the text lays each step out on lines of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/front/command_line.h"
#include "support/json_value.h"

namespace keldrix::cli {
namespace {

using keldrix::testing::Json;
using keldrix::testing::JsonOf;

CommandOutcome Command(std::vector<std::string> words) {
  return RunCommandLine(words, Surroundings{});
}

// The words for `kind`, with those of `values` whose part it has.
std::vector<std::string> Words(const char* kind, const std::vector<std::string>& values,
                               std::vector<std::string> options) {
  std::vector<std::string> words = {"solve", kind};
  const std::string parts = std::string(kind).substr(std::string(kind).find('-') + 1);
  for (const std::string& value : values) {
    const char part = value.starts_with("DCR") ? 'l' : value.starts_with("ESR") ? 'c' : value[0];
    if (part == 'V' || part == 'F' || value.starts_with("RS") ||
        parts.find(static_cast<char>(part | 0x20)) != std::string::npos) {
      words.push_back(value);
    }
  }
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

const char* const kKinds[] = {"series-rl",   "series-rc",   "series-lc",   "series-rlc",
                              "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"};
const std::vector<std::string> kIdeal = {"R=1.5k", "L=22m", "C=47n", "V=10", "F=3.3k"};
const std::vector<std::string> kReal = {"R=1.5k", "L=22m",   "C=47n",   "V=10",
                                        "F=3.3k", "DCR=4.7", "ESR=0.2", "RS=50"};

// The value and fault of the report's quantity `key`, wherever it sits.
const Json& ReportQuantity(const Json& report, const std::string& key) {
  if (report["quantities"].Has(key)) return report["quantities"][key];
  return report["resonance"][key];
}

TEST(SolveSteps, EachResultIsTheReportsNumberForEveryKindWithAndWithoutRealParts) {
  for (const char* kind : kKinds) {
    for (const auto& values : {kIdeal, kReal}) {
      SCOPED_TRACE(std::string(kind) + (values.size() > 5 ? " with real parts" : ""));
      const CommandOutcome plain = Command(Words(kind, values, {"--json"}));
      const CommandOutcome stepped = Command(Words(kind, values, {"--json", "--steps"}));
      ASSERT_EQ(plain.status, 0) << plain.err;
      ASSERT_EQ(stepped.status, 0) << stepped.err;
      const Json report = JsonOf(plain.out);
      Json withSteps = JsonOf(stepped.out);
      const Json steps = withSteps["steps"];
      std::get<Json::Object>(withSteps.value).erase("steps");
      EXPECT_EQ(withSteps, report);  // the rest of the report as it was

      // And the text's values at the same digits as the table's.
      const std::string text = Command(Words(kind, values, {"--digits", "6"})).out;
      const std::string stepsText = Command(Words(kind, values, {"--digits", "6", "--steps"})).out;
      int quantities = 0;
      for (const Json& step : steps.items()) {
        if (step["quantity"].IsNull()) continue;
        ++quantities;
        const Json& q = ReportQuantity(report, std::get<std::string>(step["quantity"].value));
        EXPECT_EQ(step["value"], q["value"]) << step.Text();
        EXPECT_EQ(step["fault"], q["fault"]) << step.Text();
        EXPECT_EQ(step["unit"], q["unit"]) << step.Text();
      }
      std::size_t reportCount = report["quantities"].members().size();
      if (report.Has("resonance")) {
        reportCount += report["resonance"].members().size() - (report["resonance"].Has("regime"));
      }
      EXPECT_EQ(static_cast<std::size_t>(quantities), reportCount);
      // Every value the table shows at six digits is some step's result.
      for (std::size_t at = text.find("\n\n"); at != std::string::npos;) {
        const std::size_t end = text.find('\n', at + 1);
        if (end == std::string::npos) break;
        const std::string line = text.substr(at + 1, end - at - 1);
        at = end;
        if (line.size() < 37 || line.find("  as measured") == 0 || line.find("  of the") == 0) {
          continue;
        }
        // With real parts the table shows these three with the digits it
        // takes to tell them apart; the steps keep the digits asked for.
        const bool tellApart = line.find("  resonant frequency") == 0 ||
                               line.find("  zero-phase frequency") == 0 ||
                               line.find("  peak frequency") == 0;
        if (tellApart && values.size() > 5) continue;
        const std::string shown = line.substr(line.find_first_not_of(' ', 37));
        EXPECT_NE(stepsText.find("= " + shown + "\n"), std::string::npos) << shown;
      }
    }
  }
}

TEST(SolveSteps, TheTextGivesEachStepItsNameFormulaNumbersAndResult) {
  const CommandOutcome out =
      Command({"solve", "series-rl", "R=3", "L=4", "V=10", "F=0.15915494309189535", "--steps"});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string expected_start =
      "series-rl circuit\n"
      "  resistance                  R      3.000 Ω\n"
      "  inductance                  L      4.000 H\n"
      "  voltage                     V      10.00 V\n"
      "  frequency                   F      159.2 mHz\n"
      "\n"
      "worked solution\n"
      "  1. inductive reactance\n"
      "     XL = 2π × F × L\n"
      "        = 2π × 159.2 mHz × 4.000 H\n"
      "        = 4.000 Ω\n"
      "\n"
      "  2. impedance, real part\n"
      "     Re Z = R\n"
      "          = 3.000 Ω\n"
      "\n"
      "  3. impedance, imaginary part\n"
      "     Im Z = XL\n"
      "          = 4.000 Ω\n"
      "\n"
      "  4. impedance\n"
      "     |Z| = √((Re Z)² + (Im Z)²)\n"
      "         = √((3.000 Ω)² + (4.000 Ω)²)\n"
      "         = 5.000 Ω\n";
  EXPECT_EQ(out.out.substr(0, expected_start.size()), expected_start);
  EXPECT_NE(out.out.find("     PF = Re Z / |Z|\n"
                         "        = 3.000 Ω / 5.000 Ω\n"
                         "        = 0.6000 lagging\n"),
            std::string::npos)
      << out.out;
}

TEST(SolveSteps, AFaultIsNamedWhereTheResultWouldBe) {
  // A series LC at its resonance (ω = 1, L = C = 1): nothing limits the current.
  const CommandOutcome out = Command(
      {"solve", "series-lc", "L=1", "C=1", "V=10", "F=0.15915494309189535", "--steps", "--json"});
  EXPECT_EQ(out.status, 1);
  const Json report = JsonOf(out.out);
  bool sawCurrent = false;
  for (const Json& step : report["steps"].items()) {
    if (step["symbol"] != Json{std::string("I")}) continue;
    sawCurrent = true;
    EXPECT_EQ(step["substituted"], Json{std::string("10.00 V / 0 Ω")});
    EXPECT_TRUE(step["value"].IsNull());
    EXPECT_EQ(step["fault"], Json{std::string("zero impedance")});
    EXPECT_EQ(step["shown"], Json{std::string("(zero impedance)")});
  }
  EXPECT_TRUE(sawCurrent);
}

TEST(SolveSteps, IsRefusedWhereThereIsNoWorkedSolution) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"solve", "series-rl", "R=3", "L=4", "V=10", "F=1", "--steps",
                                 "--csv"},
        std::vector<std::string>{"solve", "series-rl", "R=3", "L=4", "V=10", "F=1", "--steps",
                                 "--screen"}}) {
    const CommandOutcome out = Command(words);
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.err.find("--steps"), std::string::npos) << out.err;
  }
}

}  // namespace
}  // namespace keldrix::cli
