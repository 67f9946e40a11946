// Data entry that the circuit refuses or cannot compute: voltages above
// 600, values that make computation steps fault, and a repeated run over
// the previous screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/run_circuit.h"
#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::kErrorLine;
using testing::SchematicMarker;
using testing::ScreenFixture;
using testing::Snapshots;
using testing::TextAt;

TEST(VoltageEntry, AboveSixHundredReopensTheFieldSilently) {
  ScreenFixture f;
  Snapshots snaps(f.platform);
  f.Type("1k\r10m\r700\r");
  f.platform.AppendSnap();  // the voltage field, open again
  f.Type("600\r60\r ");
  CircuitInputs inputs;
  CircuitResults results;
  RunCircuit(f.context, CircuitKind::ParallelRL, inputs, results);

  ASSERT_EQ(snaps.screens.size(), 1u);
  const ScreenState& again = snaps.screens[0];
  EXPECT_EQ(TextAt(again, 18, 44, 26), " Voltage in Volts (600 max");
  EXPECT_EQ(TextAt(again, 18, 70, 6), "►    ◄");
  EXPECT_EQ(TextAt(again, 18, 6, 4), "eeee") << "no echo before a voltage is accepted";
  EXPECT_EQ(TextAt(again, 19, 42, 2), "│ ") << "no divider yet";
  EXPECT_EQ(TextAt(again, 25, 1, 80), std::string(80, ' ')) << "no message";
  EXPECT_TRUE(f.platform.Tones().empty());

  EXPECT_EQ(inputs.voltage, 600);
  EXPECT_EQ(inputs.voltageText, "600");
  EXPECT_EQ(TextAt(f.console.screen(), 18, 6, 5), "600Ve");
  EXPECT_EQ(AttrAt(f.console.screen(), 18, 6), 0x0F);
  EXPECT_EQ(f.faults, 0);
}

TEST(VoltageEntry, ZeroAndNegativeVoltagesAreAccepted) {
  for (const std::string voltage : {"0", "-5"}) {
    ScreenFixture f;
    f.Type("1k\r10m\r" + voltage + "\r60\r ");
    CircuitInputs inputs;
    CircuitResults results;
    RunCircuit(f.context, CircuitKind::SeriesRL, inputs, results);
    EXPECT_EQ(inputs.voltageText, voltage);
    EXPECT_EQ(TextAt(f.console.screen(), 18, 6, static_cast<int>(voltage.size()) + 1),
              voltage + "V");
  }
}

// Inputs that make computation steps fault: each faulting step shows the
// error line once and the run still reaches both results windows, with the
// faulted quantities left as bare labels.
struct FaultCase {
  const char* name;
  CircuitKind kind;
  std::string keys;
  int faults;
  std::vector<int> bareRows;  // output rows left without a value
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultingInputs : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultingInputs, ShowTheErrorLinePerStepAndReachTheResults) {
  const FaultCase c = GetParam();
  ScreenFixture f;
  Snapshots snaps(f.platform);
  f.Type(c.keys);
  f.platform.AppendSnap();
  f.Type(" ");
  CircuitInputs inputs;
  CircuitResults results;
  RunCircuit(f.context, c.kind, inputs, results);

  EXPECT_EQ(f.faults, c.faults);
  ASSERT_EQ(snaps.screens.size(), 1u);
  // The error line is on row 25 when the input values ask for their key,
  // its middle covered by the key prompt.
  const ScreenState& inputsShown = snaps.screens[0];
  EXPECT_EQ(TextAt(inputsShown, 25, 14, 12), kErrorLine.substr(0, 12));
  EXPECT_EQ(TextAt(inputsShown, 25, 26, 29), "Press any key to continue ...");
  EXPECT_EQ(TextAt(inputsShown, 25, 55, 13), kErrorLine.substr(41));
  EXPECT_EQ(TextAt(inputsShown, 2, 5, 16), "[ Input Values ]");

  const ScreenState& done = f.console.screen();
  EXPECT_EQ(TextAt(done, 10, 45, 17), "[ Output Values ]");
  for (int row : c.bareRows) {
    EXPECT_EQ(TextAt(done, row, 68, 9), ".........") << "row " << row;
  }
  // The total current is printed whatever happened.
  EXPECT_NE(TextAt(done, 14, 69, 8), "........");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultingInputs,
    ::testing::Values(
        // 0.15915494 / (F x 0): the reactance step only.
        FaultCase{
            "SeriesRCZeroCapacitance", CircuitKind::SeriesRC, "1k\r0\r10\r60\r", 1, {12, 17, 21}},
        // The arctangent of XL / 0.
        FaultCase{"SeriesRLZeroResistance",
                  CircuitKind::SeriesRL,
                  "0.0\r10m\r10\r60\r",
                  1,
                  {15, 18, 20, 21}},
        // 0 / 0 in the power factor.
        FaultCase{"SeriesRLZeroVoltage",
                  CircuitKind::SeriesRL,
                  "1k\r10m\r0\r60\r",
                  1,
                  {15, 16, 18, 19, 20}},
        // 0 / 0 in the arctangent and in the power factor.
        FaultCase{"ParallelRCZeroVoltage",
                  CircuitKind::ParallelRC,
                  "1k\r1u\r0\r60\r",
                  2,
                  {15, 17, 18, 19, 20, 21}},
        // IR, P, Z, IT, the arctangent and the power factor all divide by 0.
        FaultCase{"ParallelRLZeroResistance",
                  CircuitKind::ParallelRL,
                  "0.0\r10m\r10\r60\r",
                  6,
                  {13, 15, 18, 19, 20, 21}},
        // XL equal to XC: the total current (V / 0) and the power factor.
        FaultCase{"SeriesLCEqualReactances",
                  CircuitKind::SeriesLC,
                  "691m\r522n\r10\r265\r",
                  2,
                  {13, 16, 17, 19, 21}},
        // XL equal to XC: the impedance step.
        FaultCase{"ParallelLCEqualReactances",
                  CircuitKind::ParallelLC,
                  "691m\r522n\r10\r265\r",
                  1,
                  {13, 19}},
        // The square root of a negative L x C in the resonant frequency.
        FaultCase{
            "SeriesRLCNegativeInductance", CircuitKind::SeriesRLC, "1k\r-1\r1u\r10\r60\r", 1, {22}},
        FaultCase{"ParallelLCNegativeCapacitance",
                  CircuitKind::ParallelLC,
                  "10m\r-1u\r10\r60\r",
                  1,
                  {22}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(RepeatedRun, StartsOverThePreviousScreen) {
  ScreenFixture f;
  Snapshots snaps(f.platform);
  CircuitInputs inputs;
  CircuitResults results;
  f.Type("2.2k\r10m\r120\r60\r ");
  RunCircuit(f.context, CircuitKind::SeriesRL, inputs, results);
  const ScreenState first = f.console.screen();

  f.platform.AppendSnap();  // the resistance field of the second run
  f.Type("47\r1\r6\r50\r");
  f.platform.AppendSnap();  // the input values of the second run
  f.Type(" ");
  RunCircuit(f.context, CircuitKind::SeriesRL, inputs, results);
  ASSERT_EQ(snaps.screens.size(), 2u);
  const ScreenState& restarted = snaps.screens[0];

  // The previous input values window stays until it is drawn again.
  for (int row = 2; row <= 8; ++row) {
    EXPECT_EQ(TextAt(restarted, row, 1, 40), TextAt(first, row, 1, 40)) << row;
  }
  EXPECT_EQ(TextAt(restarted, 3, 29, 5), "2.2kΩ");
  // The help panel is back; the schematic is drawn again without echoes.
  EXPECT_EQ(TextAt(restarted, 2, 45, 15), "[ Help Screen ]");
  EXPECT_EQ(TextAt(restarted, 14, 19, 5), "aaaaa");
  // The output values window is gone: the work area was blanked before
  // the title box and the data entry window were drawn.
  EXPECT_EQ(TextAt(restarted, 22, 42, 37), std::string(37, ' '));
  EXPECT_EQ(TextAt(restarted, 15, 44, 20), std::string(20, ' '));
  EXPECT_EQ(TextAt(restarted, 14, 44, 25), " Resistance in Ω, kΩ, MΩ ");
  EXPECT_EQ(TextAt(restarted, 14, 71, 6), "►    ◄") << "each field starts empty";

  // The second run's input values replace the first's.
  const ScreenState& second = snaps.screens[1];
  EXPECT_EQ(TextAt(second, 3, 6, 28), " Resistance..............47Ω");
  EXPECT_EQ(TextAt(second, 4, 6, 28), " Inductance...............1H");
  EXPECT_EQ(TextAt(second, 7, 6, 29), " Frequency...............50Hz");
  EXPECT_EQ(inputs.resistanceText, "47");
  EXPECT_EQ(inputs.frequency, 50);
}

}  // namespace
}  // namespace keldrix
