// The engineer's mode of solve and sweep through the whole command line:
// textbook circuits worked by hand (signs, units, leading and lagging),
// absent and faulted quantities, and output written as it is made with
// every write checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "cli/front/command_line.h"
#include "support/json_value.h"

namespace keldrix::cli {
namespace {

// The frequency at which ω = 1: a reactance is L or 1/C.
const std::string kOmegaOne = "F=0.15915494309189535";

// Collects both outputs and the status in one outcome. The tests of writing further down pass
// their own sinks to RunCommandLine instead.
CommandOutcome Command(std::vector<std::string> words) {
  return RunCommandLine(words, Surroundings{});
}

// What the text shows for the quantity called `name`: the line's value
// column, after the name and the symbol.
std::string Shown(const std::string& text, const std::string& name) {
  // The space after the name keeps "impedance" from matching "impedance, imaginary part", where a
  // comma follows.
  const std::string start = "  " + name + " ";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind(start, 0) == 0) {
      // The symbol is taken as the first word at or after byte 30, and the value starts after it.
      // This depends on the width of the name column and on the line having a symbol.
      const std::size_t symbolEnd = line.find(' ', line.find_first_not_of(' ', 30));
      // The rest of the line is returned, so the unit and any word after it belong to the result,
      // as in "0.6000 lagging".
      return line.substr(line.find_first_not_of(' ', symbolEnd));
    }
    at = end + 1;
  }
  // A missing line gives a text that equals no expected value and names the quantity in the
  // failure.
  return "(no line for " + name + ")";
}

// One circuit and the texts it should show. The words leave out "solve" and the frequency, which
// the test adds, and only the quantities listed in shown are compared.
struct Textbook {
  const char* what;
  std::vector<std::string> words;
  std::map<std::string, std::string> shown;
};

// Worked by hand at ω = 1 on 3-4-5 triangles.
const Textbook kTextbook[] = {
    {"series-rl, 3 + j4 at 10 V",
     {"series-rl", "R=3", "L=4", "V=10"},
     {{"impedance", "5.000 Ω"},
      {"phase angle", "53.13°"},
      {"total current", "2.000 A"},
      {"voltage across L", "8.000 V"},
      {"true power", "12.00 W"},
      {"reactive power", "16.00 var"},
      {"apparent power", "20.00 VA"},
      {"power factor", "0.6000 lagging"}}},
    {"series-rc, 3 - j4 at 10 V",
     {"series-rc", "R=3", "C=0.25", "V=10"},
     {{"capacitive reactance", "4.000 Ω"},
      {"impedance, imaginary part", "-4.000 Ω"},
      {"phase angle", "-53.13°"},
      {"reactive power", "-16.00 var"},
      {"power factor", "0.6000 leading"}}},
    {"series-lc, j1 - j3 at 10 V: capacitive",
     {"series-lc", "L=1", "C=333.3333333333333m", "V=10"},
     {{"phase angle", "-90.00°"},
      {"total current", "5.000 A"},
      {"reactive power", "-50.00 var"},
      {"true power", "0 W"},
      {"power factor", "0 leading"}}},
    {"series-rlc, 3 + j1 - j5 at 10 V: capacitive",
     {"series-rlc", "R=3", "L=1", "C=200m", "V=10"},
     {{"phase angle", "-53.13°"},
      {"voltage across C", "10.00 V"},
      {"reactive power", "-16.00 var"},
      {"power factor", "0.6000 leading"},
      {"damping ratio", "0.6708 underdamped"}}},
    {"parallel-rl, 4 Ω with j3 at 12 V",
     {"parallel-rl", "R=4", "L=3", "V=12"},
     {{"current through R", "3.000 A"},
      {"current through L", "4.000 A"},
      {"total current", "5.000 A"},
      {"impedance", "2.400 Ω"},
      {"phase angle", "53.13°"},
      {"reactive power", "48.00 var"},
      {"power factor", "0.6000 lagging"}}},
    {"parallel-rc, 4 Ω with -j3 at 12 V",
     {"parallel-rc", "R=4", "C=333.3333333333333m", "V=12"},
     {{"current through C", "4.000 A"},
      {"phase angle", "-53.13°"},
      {"true power", "36.00 W"},
      {"reactive power", "-48.00 var"},
      {"apparent power", "60.00 VA"},
      {"power factor", "0.6000 leading"}}},
    {"parallel-lc, j1 with -j0.5 at 1 V: capacitive",
     {"parallel-lc", "L=1", "C=2", "V=1"},
     {{"current through L", "1.000 A"},
      {"current through C", "2.000 A"},
      {"impedance", "1.000 Ω"},
      {"phase angle", "-90.00°"},
      {"reactive power", "-1.000 var"}}},
    {"parallel-rlc, 4 Ω, j6, -j2 at 12 V: capacitive",
     {"parallel-rlc", "R=4", "L=6", "C=0.5", "V=12"},
     {{"total current", "5.000 A"},
      {"phase angle", "-53.13°"},
      {"reactive power", "-48.00 var"},
      {"power factor", "0.6000 leading"},
      {"quality factor", "1.155"}}},
    {"parallel-lc tank (DCR 1 + j1) with -j1 = 1 - j1, fed through RS 1 at 10 V",
     {"parallel-lc", "L=1", "C=1", "V=10", "DCR=1", "RS=1"},
     {{"coil's resistance", "1.000 Ω"},
      {"impedance", "1.414 Ω"},
      {"source's terminal voltage", "6.325 V"},
      {"current through C", "6.325 A"},
      {"true power", "20.00 W"},
      {"power in DCR", "20.00 W"},
      {"power in RS", "20.00 W"},
      {"power the source generates", "40.00 W"}}},
    {"series-rc, R 2 + ESR 1 - j4 at 10 V",
     {"series-rc", "R=2", "C=0.25", "V=10", "esr=1"},
     {{"impedance", "5.000 Ω"},
      {"voltage across C", "8.246 V"},
      {"power in R", "8.000 W"},
      {"power in ESR", "4.000 W"}}},
};

// An inductive circuit has a positive angle and positive var, a capacitive one negative, in series
// and parallel alike. For 3 + j4 at 10 V: 5 Ω and 2 A, so 2²·3 = 12 W, 2²·4 = 16 var and 20 VA, a
// power factor of 0.6 lagging.
TEST(EngineeringReport, TextbookCircuitsShowTheirSignsAndUnits) {
  for (const Textbook& row : kTextbook) {
    std::vector<std::string> words = {"solve"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    words.push_back(kOmegaOne);
    const CommandOutcome out = Command(words);
    EXPECT_EQ(out.status, kAllComputed) << row.what << out.err;
    // For the tank, (1 + j1) in parallel with -j1 is 1 - j1, and RS makes it 2 - j1. The current
    // is 10/√5 = 4.472 A, the terminal voltage 4.472·1.414 = 6.325 V, and DCR and RS take 20 W
    // each. With ESR, the voltage across C includes the ESR: 2 A·|1 - j4| = 8.246 V.
    for (const auto& [name, shown] : row.shown) {
      EXPECT_EQ(Shown(out.out, name), shown) << row.what << ": " << name;
    }
  }
}

// The real parts' resistances: a coil by its Q at a frequency is a coil
// with DCR = 2πF·L/Q; a tank whose DCR removes its zero phase says "none"
// and still succeeds; each resistance is refused where the kind lacks its
// part or its value is out of range.
TEST(EngineeringReport, RealPartsAreReadAndRefusedByName) {
  const CommandOutcome byQ =
      Command({"solve", "parallel-lc", "L=10m", "C=1u", "V=1", "F=1.6k", "QL=40@1k", "--json"});
  EXPECT_EQ(byQ.status, kAllComputed) << byQ.err;
  // DCR is 2π·1000·0.01/40, about 1.571 Ω. It uses the 1 kHz given with the Q, not the 1.6 kHz at
  // which the circuit is solved.
  EXPECT_DOUBLE_EQ(testing::JsonOf(byQ.out)["inputs"]["coilResistance"].number(),
                   2 * M_PI * 1000 * 10e-3 / 40);
  // The tank has a zero-phase frequency only while DCR is below sqrt(L/C) = sqrt(0.01/1e-6) = 100
  // Ω, so 200 Ω leaves none. That is a valid answer, not a fault, hence the status of success.
  const CommandOutcome none =
      Command({"solve", "parallel-lc", "L=10m", "C=1u", "V=1", "F=1.6k", "DCR=200"});
  EXPECT_EQ(none.status, kAllComputed) << none.err;
  EXPECT_EQ(Shown(none.out, "zero-phase frequency"), "(none)");
  const struct {
    std::vector<std::string> words;
    const char* refusal;
  } refused[] = {
      {{"series-rc", "R=1", "C=1", "V=1", "F=1", "DCR=1"}, "DCR: a series-rc circuit has no coil"},
      {{"series-rl", "R=1", "L=1", "V=1", "F=1", "ESR=1"},
       "ESR: a series-rl circuit has no capacitor"},
      {{"series-rl", "R=1", "L=1", "V=1", "F=1", "RS=-5"},
       "RS=-5: the source's resistance must be finite and at least zero"},
      {{"series-rl", "R=1", "L=1", "V=1", "F=1", "DCR=1", "QL=3@1k"},
       "DCR and QL both give the coil's resistance: give one of them"},
      {{"series-rl", "R=1", "L=1", "V=1", "F=1", "QL=3"},
       "QL=3: give the coil's Q at the frequency it holds for, as QL=Q@F (QL=50@100k)"},
      {{"series-rl", "R=1", "L=1", "V=1", "F=1", "QL=3@-1k"},
       "QL=3@-1k: the frequency of the coil's Q must be finite and above zero"},
  };
  for (const auto& row : refused) {
    std::vector<std::string> words = {"solve"};
    words.insert(words.end(), row.words.begin(), row.words.end());
    const CommandOutcome out = Command(words);
    // Only failure is asked for here; the message below tells which rule refused the row.
    EXPECT_NE(out.status, kAllComputed);
    EXPECT_NE(out.err.find(row.refusal), std::string::npos) << out.err;
  }
}

TEST(EngineeringReport, ValuesAreReadAsWritten) {
  const CommandOutcome out =
      Command({"solve", "series-rlc", "R=1k5", "L=10mH", "C=1uF", "V=10", "F=1kHz", "--json"});
  EXPECT_EQ(out.status, kAllComputed) << out.err;
  // The suffixes and units are resolved to base units: 1k5 is 1500 and 10mH is 0.01.
  EXPECT_EQ(testing::JsonOf(out.out)["inputs"],
            testing::JsonOf(R"({"resistance": 1500, "inductance": 0.01, "capacitance": 1e-6,
                                "voltage": 10, "frequency": 1000})"));
  const CommandOutcome text =
      Command({"solve", "series-rc", "R=4.75k", "C=1n", "V=1k", "F=5.033k", "--digits", "2"});
  // Two digits round 4.75 kΩ to 4.8 kΩ, and 1 kV keeps its zero as 1.0 kV.
  EXPECT_EQ(Shown(text.out, "resistance"), "4.8 kΩ");  // no field width, no 600 V limit
  EXPECT_EQ(Shown(text.out, "voltage"), "1.0 kV");
}

TEST(EngineeringReport, AbsentQuantitiesAreLeftOutAndFaultedOnesNamed) {
  const CommandOutcome rl =
      Command({"solve", "series-rl", "R=3", "L=4", "V=10", kOmegaOne, "--json"});
  const testing::Json report = testing::JsonOf(rl.out);
  // A quantity the kind does not have gets no key at all, while one that cannot be computed keeps
  // its key with a null value. Readers of the JSON can tell the two apart.
  EXPECT_FALSE(report["quantities"].Has("capacitiveReactance"));
  EXPECT_FALSE(report.Has("resonance"));
  for (const auto& [key, quantity] : report["quantities"].members()) {
    EXPECT_FALSE(quantity["value"].IsNull()) << key;
  }

  // A series LC at its resonance: nothing limits the current.
  const CommandOutcome lc =
      Command({"solve", "series-lc", "L=1", "C=1", "V=1", kOmegaOne, "--json"});
  // The report is still written in full; the status alone says that something in it has no value.
  // At ω = 1 both reactances are 1 Ω and cancel, so the impedance is zero.
  EXPECT_EQ(lc.status, kSomeStepFaulted);
  const testing::Json quantities = testing::JsonOf(lc.out)["quantities"];
  // The first pair spells out its type, and the bare braces after it take theirs from that.
  for (const auto& [key, unit] :
       {std::pair{"totalCurrent", "A"}, {"truePower", "W"}, {"inductorVoltageDrop", "V"}}) {
    // The whole object is compared, so a missing unit or an extra member fails as well.
    EXPECT_EQ(quantities[key], testing::JsonOf(R"({"value": null, "unit": ")" + std::string(unit) +
                                               R"(", "fault": "zero impedance"})"))
        << key;
  }
  // The power factor's sense is there, null, with a power factor of none.
  EXPECT_EQ(
      quantities["powerFactor"],
      testing::JsonOf(R"({"value": null, "unit": "", "fault": "zero impedance", "sense": null})"));
  const CommandOutcome csv =
      Command({"solve", "series-lc", "L=1", "C=1", "V=1", kOmegaOne, "--csv"});
  // In CSV a faulted value is an empty field, with the reason in the last column.
  EXPECT_NE(csv.out.find("\ntotalCurrent,,A,zero impedance\n"), std::string::npos) << csv.out;
  EXPECT_EQ(csv.out.find("powerFactorSense"), std::string::npos);
  const CommandOutcome text = Command({"solve", "series-lc", "L=1", "C=1", "V=1", kOmegaOne});
  // In the text the reason stands in brackets where the value would be.
  EXPECT_EQ(Shown(text.out, "total current"), "(zero impedance)");
}

// Counts the writes and fails once `limit` bytes have been taken.
class MeteredSink final : public OutputSink {
 public:
  explicit MeteredSink(std::size_t limit) : limit_(limit) {}
  void Write(std::string_view text) override {
    // The check comes before the counting, so a refused write leaves the counters alone. Text that
    // fills the limit exactly is still taken.
    if (taken + text.size() > limit_) throw WriteFailed("No space left on device");
    taken += text.size();
    ++writes;
    // The largest single write shows whether rows were gathered up before being written.
    largest = std::max(largest, text.size());
  }
  std::size_t taken = 0, writes = 0, largest = 0;

 private:
  std::size_t limit_;
};

// With 100000 points the output is far longer than the 4096 bytes the failing sink accepts, so the
// failure falls in the middle of the sweep.
const std::vector<std::string> kLongSweep = {"sweep",  "series-rlc", "R=100",    "L=10m",
                                             "C=470n", "V=1",        "--from",   "1",
                                             "--to",   "1meg",       "--points", "100000"};

TEST(EngineeringReport, ASweepIsWrittenRowByRow) {
  // The third form is the plain text table; --digits=4 also tries an option joined to its value.
  for (const char* form : {"--json", "--csv", "--digits=4"}) {
    auto words = kLongSweep;
    words.push_back(form);
    // A limit of 2^40 bytes is never reached here, so this sink only measures.
    MeteredSink out(std::size_t{1} << 40);
    StringSink err;
    EXPECT_EQ(RunCommandLine(words, Surroundings{}, out, err), kAllComputed) << form;
    // At least one write for each of the 100000 points; headings may add more. Together with the
    // bound on the largest write, this rules out collecting the output first.
    EXPECT_GE(out.writes, 100000u) << form;
    EXPECT_LT(out.largest, 1000u) << form;  // a row at a time, never the whole
  }
}

TEST(EngineeringReport, AFailedWriteStopsTheCommandWithStatusThree) {
  // Accepts the start of the output and then fails, like a disk that fills up.
  MeteredSink out(4096);
  StringSink err;
  EXPECT_EQ(RunCommandLine(kLongSweep, Surroundings{}, out, err), kWriteFailed);
  // The sink's own message is carried into the one error line, and the exception does not leave
  // RunCommandLine.
  EXPECT_EQ(err.Text(), "keldrix: cannot write the output: No space left on device\n");
}

// Throws from the write itself, which brings about the out-of-memory path at a known point without
// using up any memory.
class ExhaustedSink final : public OutputSink {
 public:
  void Write(std::string_view) override { throw std::bad_alloc(); }
};

TEST(EngineeringReport, RunningOutOfMemoryIsOneLineAndStatusFour) {
  ExhaustedSink out;
  // The error sink is separate and still works, so the message can get out although the output
  // sink fails.
  StringSink err;
  EXPECT_EQ(RunCommandLine(kLongSweep, Surroundings{}, out, err), kOutOfMemory);
  EXPECT_EQ(err.Text(), "keldrix: out of memory\n");
}

TEST(EngineeringReport, ASweepNamesTheFaultsOfItsRows) {
  // Series LC from 1/(2π) Hz, where it resonates at L = C = 1.
  const CommandOutcome csv =
      Command({"sweep", "series-lc", "L=1", "C=1", "V=1", "--from", "0.15915494309189535", "--to",
               "1", "--points", "2", "--csv"});
  // One faulted row is enough for this status: at 1 Hz, the second point, the reactances no longer
  // cancel.
  EXPECT_EQ(csv.status, kSomeStepFaulted);
  // The faulted row keeps its place, with empty fields for the values it lacks. The last field
  // joins each name and its fault with "; ", so it holds no comma that would split the column.
  EXPECT_NE(csv.out.find(",0,,,,,totalCurrent: zero impedance; phaseAngle: zero impedance; "
                         "powerFactor: zero impedance\n"),
            std::string::npos)
      << csv.out;
}

}  // namespace
}  // namespace keldrix::cli

namespace keldrix::cli {
namespace {

TEST(EngineeringConvert, BothWaysAtAnyAngleInBaseUnits) {
  const CommandOutcome polar = Command({"convert", "polar", "10", "120deg", "--json"});
  EXPECT_EQ(polar.status, kAllComputed) << polar.err;
  // 10∠120° = −5 + j8.660…: beyond the screens' 90°, with the sign kept.
  const auto number = [](const std::string& text, const std::string& key) {
    const std::string member = "\"" + key + "\": {\"value\": ";
    const std::size_t at = text.find(member);
    // A missing member gives 0.0, which none of the values expected below is near, so it cannot
    // pass unnoticed. strtod stops by itself at the end of the number.
    return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + member.size(), nullptr);
  };
  EXPECT_NEAR(number(polar.out, "resistance"), -5, 1e-14) << polar.out;
  EXPECT_NEAR(number(polar.out, "reactance"), 5 * std::sqrt(3.0), 1e-14);
  const CommandOutcome rect = Command({"convert", "rect", "3", "-4k", "--json"});
  // Exact equality holds only if the printed digits read back to the same double. The word -4k has
  // to be taken as a negative value, not as an option.
  EXPECT_EQ(number(rect.out, "impedance"), std::hypot(3.0, 4000.0)) << rect.out;
  // The angle is -atan(4000/3), just short of -90°, and carries the sign of the reactance.
  EXPECT_NEAR(number(rect.out, "angle"), -89.957028, 1e-6);
  // Zero has no angle.
  const CommandOutcome zero = Command({"convert", "rect", "0", "0", "--csv"});
  // The angle alone is left empty, with its unit and reason kept, and the status reports the
  // fault.
  EXPECT_EQ(zero.status, kSomeStepFaulted);
  EXPECT_NE(zero.out.find("\nangle,,°,zero impedance\n"), std::string::npos) << zero.out;
}

}  // namespace
}  // namespace keldrix::cli
