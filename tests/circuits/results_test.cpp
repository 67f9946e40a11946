// The two results windows drawn from given values: which rows show a
// value, which a bare label or a fixed mark, and where each value stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/show_input_values.h"
#include "circuits/show_output_values.h"
#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::AttributeIs;
using testing::ScreenFixture;
using testing::TextAt;

// Attribute of the output window's frame and of the values printed in it; the labels there stay
// 0x07.
constexpr int kLightRed = 0x0C;

// In row order from row 3, so entry 1 belongs to row 4 and entry 4 to row 7. Each is 28 columns
// wide and fills columns 6 to 33.
const std::vector<std::string> kInputLabels = {
    " Resistance.................", " Inductance.................", " Capacitance................",
    " Source Voltage.............", " Frequency.................."};

// The number decides whether a row shows a value, and the typed text is what gets shown, with its
// unit added. The text covers the label's last dots: "2.2kΩ" takes columns 29 to 33, ".1uF" 30 to
// 33 and "0V" 32 to 33.
TEST(InputValues, TypedTextsEndOnTheLabelsLastColumn) {
  ScreenFixture f;
  CircuitInputs inputs;
  inputs.resistance = 2200;
  inputs.resistanceText = "2.2k";
  inputs.inductance = 0;  // a circuit without an inductor
  inputs.inductanceText = "10m";
  inputs.capacitance = 1e-7f;
  inputs.capacitanceText = ".1u";
  inputs.voltage = 0;  // always shown, even at zero
  inputs.voltageText = "0";
  inputs.frequency = 0;  // parsed to zero: its label alone
  inputs.frequencyText = "abc";
  // The key has to be queued before the call, since the window waits for one and an empty script
  // throws.
  f.Type(" ");
  ShowInputValues(f.context, inputs);
  EXPECT_TRUE(f.platform.ScriptDone());

  const ScreenState& screen = f.console.screen();
  EXPECT_EQ(TextAt(screen, 2, 2, 20), "┌──[ Input Values ]─");
  EXPECT_EQ(TextAt(screen, 8, 38, 1), "┘");
  EXPECT_EQ(AttrAt(screen, 2, 2), 0x0A);

  EXPECT_EQ(TextAt(screen, 3, 6, 28), " Resistance............2.2kΩ");
  EXPECT_EQ(TextAt(screen, 3, 29, 5), "2.2kΩ");
  EXPECT_TRUE(AttributeIs(screen, 3, 29, 5, 0x0E));
  EXPECT_TRUE(AttributeIs(screen, 3, 6, 23, 0x07));
  // One column more than the label, so a unit left behind in column 34 would show up. The
  // frequency row checks two, because "Hz" can reach that column.
  EXPECT_EQ(TextAt(screen, 4, 6, 29), kInputLabels[1] + " ");
  EXPECT_EQ(TextAt(screen, 5, 30, 4), ".1uF");
  EXPECT_EQ(TextAt(screen, 6, 32, 3), "0V ");
  EXPECT_EQ(AttrAt(screen, 6, 32), 0x0E);
  EXPECT_EQ(TextAt(screen, 7, 6, 30), kInputLabels[4] + "  ");

  // The key prompt, blinking light cyan on black.
  EXPECT_EQ(TextAt(screen, 25, 26, 29), "Press any key to continue ...");
  EXPECT_TRUE(AttributeIs(screen, 25, 26, 29, 0x8B));
}

// The unit's first letter stands on the label's last column, 33, so the "z" of "60Hz" falls on 34
// and the digits on 31 and 32.
TEST(InputValues, FrequencyUnitRunsOnePastTheLabel) {
  ScreenFixture f;
  CircuitInputs inputs;
  inputs.frequency = 60;
  inputs.frequencyText = "60";
  f.Type("x");
  ShowInputValues(f.context, inputs);
  EXPECT_EQ(TextAt(f.console.screen(), 7, 29, 7), "..60Hz ");
  EXPECT_EQ(AttrAt(f.console.screen(), 7, 34), 0x0E);
}

// With nothing typed, asking for a key exhausts the script, and that exception is the proof that
// the function waits.
TEST(InputValues, WaitsForAKeyBeforeReturning) {
  ScreenFixture f;
  CircuitInputs inputs;
  EXPECT_THROW(ShowInputValues(f.context, inputs), ScriptExhausted);
}

// One quantity set, all others zero.
struct OutputCase {
  const char* name;
  // A pointer to member lets one test body set whichever quantity the case names.
  float CircuitResults::*field;
  float value;
  // Also decides what rows 15 to 17 hold: voltage drops when true, branch currents when false.
  bool series;
  int row;
  // Not read for a bare label, so those cases pass 0.
  int column;        // where the expected text starts
  std::string text;  // "" for a bare label
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class OutputRow : public ::testing::TestWithParam<OutputCase> {};

// Relies on a default CircuitResults being all zero, so the row under test depends on the one
// field set here. No key is queued, because the output window returns without waiting for one.
TEST_P(OutputRow, ShowsTheValueTheMarkOrTheLabelAlone) {
  const OutputCase c = GetParam();
  ScreenFixture f;
  CircuitResults results;
  results.*c.field = c.value;
  ShowOutputValues(f.context, results, c.series);
  const ScreenState& screen = f.console.screen();

  const std::string label = TextAt(screen, c.row, 44, 33);
  if (c.text.empty()) {
    // Offset 24 is column 68, the leftmost column at which a value starts in these cases.
    EXPECT_EQ(label.substr(24), ".........") << label;  // dots to the end
    EXPECT_EQ(TextAt(screen, c.row, 77, 1), " ");
  } else {
    // Counts screen cells, not bytes: " <<1Ω" is five cells but six bytes in UTF-8, and code page
    // 437 has one byte per character.
    const int length = static_cast<int>(Cp437FromUtf8(c.text).size());
    EXPECT_EQ(TextAt(screen, c.row, c.column, length), c.text);
    EXPECT_EQ(AttrAt(screen, c.row, c.column), kLightRed);
  }
}

using R = CircuitResults;
// The cases sit on either side of each limit. Reactances below 1, negative ones included, become
// "<<1Ω", while a zero impedance leaves a bare label. Total, resistor and inductor currents are
// still printed at 1000 and turn into ">>1000A" above it; the capacitor current does so at 1000
// itself. Printed at 1000 amperes, the number is too wide for its field, so it comes out in full
// behind a "%" and takes columns 69 to 78 instead of 69 to 76.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, OutputRow,
    ::testing::Values(
        OutputCase{"XLHalfOhm", &R::inductiveReactance, 0.5f, true, 11, 72, " <<1Ω"},
        OutputCase{"XLOneOhm", &R::inductiveReactance, 1.0f, true, 11, 68, "   1.000Ω"},
        OutputCase{"XCNegative", &R::capacitiveReactance, -47.0f, false, 12, 72, " <<1Ω"},
        OutputCase{"ZZero", &R::impedance, 0.0f, true, 13, 0, ""},
        OutputCase{"ZKilo", &R::impedance, 4700.0f, false, 13, 68, "  4.700kΩ"},
        OutputCase{"ITZeroIsPrinted", &R::totalCurrent, 0.0f, true, 14, 69, "  0.00nA"},
        OutputCase{"ITAtLimit", &R::totalCurrent, 1000.0f, true, 14, 69, "%1000.000A"},
        OutputCase{"ITBeyond", &R::totalCurrent, 1000.001f, true, 14, 70, ">>1000A"},
        OutputCase{"VR", &R::resistorVoltageDrop, 120.0f, true, 15, 69, " 120.00V"},
        OutputCase{"VLZero", &R::inductorVoltageDrop, 0.0f, true, 16, 0, ""},
        OutputCase{"VCLarge", &R::capacitorVoltageDrop, 5000.0f, true, 17, 69, "5000.00V"},
        OutputCase{"IRAtLimit", &R::resistorCurrent, 1000.0f, false, 15, 69, "%1000.000A"},
        OutputCase{"IRBeyond", &R::resistorCurrent, 1500.0f, false, 15, 70, ">>1000A"},
        OutputCase{"ILAtLimit", &R::inductorCurrent, 1000.0f, false, 16, 69, "%1000.000A"},
        OutputCase{"ILBeyond", &R::inductorCurrent, 1000.001f, false, 16, 70, ">>1000A"},
        OutputCase{"ICAtLimit", &R::capacitorCurrent, 1000.0f, false, 17, 70, ">>1000A"},
        OutputCase{"ICBelow", &R::capacitorCurrent, 0.5f, false, 17, 69, "500.00mA"},
        OutputCase{"IRZero", &R::resistorCurrent, 0.0f, false, 15, 0, ""},
        OutputCase{"PAtLimit", &R::truePower, 1000.0f, true, 18, 69, "  1.00kW"},
        OutputCase{"PBeyond", &R::truePower, 1000.001f, false, 18, 70, ">>1000W"},
        OutputCase{"APBeyond", &R::apparentPower, 2000.0f, true, 19, 70, ">>1000W"},
        OutputCase{"APSmall", &R::apparentPower, 1.5f, true, 19, 69, "  1.500W"},
        OutputCase{"PFZero", &R::powerFactor, 0.0f, true, 20, 0, ""},
        OutputCase{"PF", &R::powerFactor, 86.6f, true, 20, 70, "  86.6%"},
        OutputCase{"PANegative", &R::phaseAngle, -45.03f, false, 21, 70, " -45.0°"},
        OutputCase{"FR", &R::resonantFrequency, 60.0f, true, 22, 72, " 60Hz"},
        OutputCase{"FRZero", &R::resonantFrequency, 0.0f, false, 22, 0, ""}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

// All quantities are zero, so each row but the total current shows its whole label. A new fixture
// for each arrangement keeps the first window's text from satisfying the second's checks.
TEST(OutputValues, LabelsFollowTheArrangement) {
  for (const bool series : {true, false}) {
    ScreenFixture f;
    ShowOutputValues(f.context, CircuitResults{}, series);
    const ScreenState& screen = f.console.screen();
    EXPECT_EQ(TextAt(screen, 10, 42, 21), "╒══[ Output Values ]═");
    EXPECT_EQ(TextAt(screen, 23, 78, 1), "╛");
    EXPECT_EQ(AttrAt(screen, 10, 42), kLightRed);
    // Entry k belongs to row 11 + k. The empty entry, k = 3, is row 14, which the loop skips and
    // the last check covers.
    const std::vector<std::string> labels = {
        "Inductive Reactance..............",
        "Capacitive Reactance.............",
        "Impedance........................",
        "",  // the total current, printed even at zero
        series ? "Resistor Voltage Drop............" : "Resistor Current.................",
        series ? "Inductor Voltage Drop............" : "Inductor Current.................",
        series ? "Capacitor Voltage Drop..........." : "Capacitor Current................",
        "True Power.......................",
        "Apparent Power...................",
        "Power Factor.....................",
        "Phase Angle......................",
        "Resonant Frequency...............",
    };
    for (int k = 0; k < 12; ++k) {
      const int row = 11 + k;
      if (labels[k].empty()) continue;
      // Columns 43 to 77: the 33 label columns with the blank on each side.
      EXPECT_EQ(TextAt(screen, row, 43, 35), " " + labels[k] + " ") << row;
      EXPECT_TRUE(AttributeIs(screen, row, 44, 33, 0x07)) << row;
    }
    // The label's 25 columns end at 68, and the eight-column value fills 69 to 76.
    EXPECT_EQ(TextAt(screen, 14, 44, 33), "Total Current............  0.00nA");
  }
}

}  // namespace
}  // namespace keldrix
