// `solve --phasors` through the whole command line: the report before the
// phasors is the plain report byte for byte, each phasor's magnitude is its
// quantity's number in that report, the phasors come in the diagram's
// order for each kind, and the forms it is not for are refused.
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

struct Case {
  std::vector<std::string> words;  // after "solve"
  std::string symbols;             // the phasors in order, a space between
};

const Case kCases[] = {
    {{"series-rl", "R=120", "L=50m", "V=12", "F=400"}, "V I VR VL"},
    {{"series-rc", "R=1k", "C=100n", "V=5", "F=2k", "ESR=3"}, "V I VR VC"},
    {{"series-lc", "L=10m", "C=1u", "V=1", "F=1k", "DCR=2", "RS=50"}, "V VRS VT I VL VC"},
    {{"series-rlc", "R=100", "L=10m", "C=1u", "V=10", "F=1k", "DCR=5", "ESR=1", "RS=10"},
     "V VRS VT I VR VL VC"},
    {{"parallel-rl", "R=47", "L=1m", "V=12", "F=10k"}, "V I IR IL"},
    {{"parallel-rc", "R=10k", "C=2.2u", "V=1", "F=100", "RS=600"}, "V VRS VT I IR IC"},
    {{"parallel-lc", "L=10m", "C=1u", "V=10", "F=2k", "ESR=3"}, "V I IL IC"},
    {{"parallel-rlc", "R=1k", "L=10m", "C=1u", "V=10", "F=1k", "DCR=4.7", "RS=50"},
     "V VRS VT I IR IL IC"},
};

std::vector<std::string> Solve(const Case& c, std::vector<std::string> options) {
  std::vector<std::string> words = {"solve"};
  words.insert(words.end(), c.words.begin(), c.words.end());
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

// The value of the report's quantity `key`, wherever it sits.
double ReportValue(const Json& report, const std::string& key) {
  if (report["quantities"].Has(key)) return report["quantities"][key]["value"].number();
  return report["resonance"][key]["value"].number();
}

TEST(SolvePhasors, TheReportStaysAndEachMagnitudeIsItsQuantity) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.words.front() + " " + c.symbols);
    const CommandOutcome plain = Command(Solve(c, {"--json"}));
    const CommandOutcome withPhasors = Command(Solve(c, {"--json", "--phasors"}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(withPhasors.status, 0) << withPhasors.err;
    // The plain report ends "\n}\n"; everything before is the same bytes.
    const std::string members = plain.out.substr(0, plain.out.size() - 3);
    EXPECT_EQ(withPhasors.out.substr(0, members.size()), members);

    const Json report = JsonOf(plain.out);
    const Json phasors = JsonOf(withPhasors.out)["phasors"];
    std::string symbols;
    for (const Json& p : phasors.items()) {
      const auto& symbol = std::get<std::string>(p["symbol"].value);
      symbols += (symbols.empty() ? "" : " ") + symbol;
      if (p["quantity"].IsNull()) continue;  // the source, and the drop inside it
      const auto& key = std::get<std::string>(p["quantity"].value);
      EXPECT_EQ(p["magnitude"].number(), ReportValue(report, key)) << symbol;
    }
    EXPECT_EQ(symbols, c.symbols);
    EXPECT_EQ(phasors.items().front()["magnitude"].number(), report["inputs"]["voltage"].number());

    // The text: the plain text report, then a line a phasor.
    const CommandOutcome text = Command(Solve(c, {"--phasors", "--digits", "5"}));
    const CommandOutcome plainText = Command(Solve(c, {"--digits", "5"}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.substr(0, plainText.out.size()), plainText.out);
    const std::string block = text.out.substr(plainText.out.size());
    EXPECT_TRUE(block.starts_with("\nphasors, angles from the source voltage V at 0°\n")) << block;
    std::size_t lines = 0;
    for (const char ch : block) lines += ch == '\n';
    EXPECT_EQ(lines, 2 + phasors.items().size()) << block;
  }
}

TEST(SolvePhasors, SaysWhyThereAreNoneAndRefusesWhatItIsNotFor) {
  const std::vector<std::string> shorted = {"solve", "parallel-rlc", "R=0",  "L=10m",
                                            "C=1u",  "V=10",         "F=1k", "--phasors"};
  const CommandOutcome text = Command(shorted);
  EXPECT_EQ(text.status, 1);  // some quantity has no value, as without --phasors
  EXPECT_TRUE(text.out.ends_with(
      "\nphasors: none, the current has no bound: a resistance of zero shorts the source\n"))
      << text.out;
  std::vector<std::string> json = shorted;
  json.push_back("--json");
  const Json report = JsonOf(Command(json).out);
  EXPECT_TRUE(report["phasors"].IsNull());
  EXPECT_EQ(std::get<std::string>(report["phasorRefusal"].value),
            "the current has no bound: a resistance of zero shorts the source");

  const std::vector<std::string> circuit = {"solve", "series-rc", "R=1k",     "C=1u",
                                            "V=1",   "F=1k",      "--phasors"};
  for (const auto& [extra, reason] : std::vector<std::pair<std::string, std::string>>{
           {"--csv", "--phasors is for the text and --json"},
           {"--screen", "--phasors is not for --screen"},
           {"--steps", "--phasors and --steps are one at a time"}}) {
    std::vector<std::string> words = circuit;
    words.push_back(extra);
    const CommandOutcome refused = Command(words);
    EXPECT_EQ(refused.status, 2) << extra;
    EXPECT_NE(refused.err.find(reason), std::string::npos) << extra << ": " << refused.err;
    EXPECT_EQ(refused.out, "") << extra;
  }
}

}  // namespace
}  // namespace keldrix::cli
