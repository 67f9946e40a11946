// Whole circuit runs on the virtual platform: values typed into the data
// entry window, echoes on the schematic, both results windows, faulting
// inputs and a repeated run over the previous screen.
#include "circuits/run_circuit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::AttributeIs;
using testing::kErrorLine;
using testing::SchematicMarker;
using testing::ScreenFixture;
using testing::Snapshots;
using testing::TextAt;

// Where one value is asked for and where its text ends up. promptRow is checked on the snapshot
// taken during the run, row and column on the screen left when the run has returned.
struct Echo {
  char value;  // R, L, C, V or F
  int promptRow;
  int row, column;
};

// The columns must agree with each other: the title starts one column right of boxLeft, and its
// length carries it exactly up to boxRight.
struct KindCase {
  CircuitKind kind;
  const char* name;
  int boxLeft, boxRight, boxColour, titleColumn;
  std::string title;
  // The order matters twice: the test types the values in it, and it takes the last entry to be
  // the one with no divider beneath it.
  std::vector<Echo> values;  // in the order they are asked for
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

// The same typed values for every kind; each kind takes the ones it needs.
std::string Typed(char value) {
  // The texts enter numbers in different ways: with k, m and u multipliers, with no zero before
  // the point, and as plain integers. 120 stays within the 600 that the voltage prompt allows.
  switch (value) {
    case 'R':
      return "2.2k";
    case 'L':
      return "10m";
    case 'C':
      return ".1u";
    case 'V':
      return "120";
    default:
      return "60";
  }
}
std::string Unit(char value) {
  // These are UTF-8 texts, so the ohm sign takes two bytes but one screen cell. Lengths on the
  // screen are therefore measured after Cp437FromUtf8: 2.2kΩ is 5 cells but 6 bytes.
  switch (value) {
    case 'R':
      return "Ω";
    case 'L':
      return "H";
    case 'C':
      return "F";
    case 'V':
      return "V";
    default:
      return "Hz";
  }
}
std::string Prompt(char value, CircuitKind kind) {
  const bool lc = kind == CircuitKind::SeriesLC || kind == CircuitKind::ParallelLC;
  switch (value) {
    case 'R':
      return " Resistance in Ω, kΩ, MΩ ";
    case 'L':
      return " Inductance in uH, mH, H ";
    case 'C':
      return lc ? " Capacitance in uF, pF " : " Capacitance in µF, pF ";
    case 'V':
      return " Voltage in Volts (600 max)";
    default:
      return " Frequency Hz, kHz, MHz ";
  }
}
int FieldColumn(char value) {
  // The column is that of the first typed character; the opening marker stands one to its left.
  // The voltage prompt runs 27 cells from column 44 and so ends in column 70, just where the
  // marker of field 71 goes.
  switch (value) {
    case 'R':
      return 72;
    case 'C':
      return 70;
    default:
      return 71;
  }
}

// Output rows that show a value when every typed value is an ordinary one:
// a row needs the components its quantity depends on.
std::set<int> ShownOutputRows(const std::string& components) {
  auto has = [&](char c) { return components.find(c) != std::string::npos; };
  std::set<int> rows = {13, 14, 19, 21};  // Z, IT, AP, PA
  // For series RL, "RLVF" adds rows 11, 16, 15, 18 and 20 to the four base rows, which leaves 12,
  // 17 and 22 with their dots untouched.
  if (has('L')) rows.insert({11, 16});
  if (has('C')) rows.insert({12, 17});
  if (has('R')) rows.insert({15, 18, 20});
  if (has('L') && has('C')) rows.insert(22);
  return rows;
}

class EveryKind : public ::testing::TestWithParam<KindCase> {};

// One run is looked at twice: in a snapshot taken while the entry window is still up, and on the
// final screen, where the output values have taken its place. The keys are queued before
// RunCircuit starts, because the test gets control back only when the run is over.
TEST_P(EveryKind, TypesACircuitThroughToTheOutputValues) {
  const KindCase c = GetParam();
  ScreenFixture f;
  Snapshots snaps(f.platform);
  for (const Echo& v : c.values) f.Type(Typed(v.value) + "\r");
  f.platform.AppendSnap();  // the input values window waits for its key
  f.Type(" ");

  // Values an earlier run left behind for components this kind lacks.
  CircuitInputs inputs;
  // Series LC, for instance, does not ask for a resistance, so the 47 is still there when it runs.
  // If it leaked through, input row 3 or the output rows that need R would lose their dots.
  inputs.resistance = 47, inputs.resistanceText = "47";
  inputs.inductance = 1, inputs.inductanceText = "1";
  inputs.capacitance = 1, inputs.capacitanceText = "1";
  CircuitResults results;
  RunCircuit(f.context, c.kind, inputs, results);
  // A key left over would mean that the run asked for fewer values, or waited for fewer keys, than
  // this kind should.
  EXPECT_TRUE(f.platform.ScriptDone());
  EXPECT_EQ(f.faults, 0);
  ASSERT_EQ(snaps.screens.size(), 1u);
  const ScreenState& entry = snaps.screens[0];
  const ScreenState& done = f.console.screen();

  std::string components;
  for (const Echo& v : c.values) components += v.value;

  // Title box and title.
  EXPECT_EQ(TextAt(entry, 10, c.boxLeft, 2), "╓─");
  EXPECT_EQ(TextAt(entry, 12, c.boxRight, 1), "╜");
  EXPECT_EQ(TextAt(entry, 11, c.boxLeft, 1), "║");
  // Series RL expects 0x04 and the other seven kinds 0x0C: as text attributes, the same red
  // without and with the intensity bit.
  EXPECT_EQ(AttrAt(entry, 10, c.boxLeft), c.boxColour);
  const int titleLength = static_cast<int>(c.title.size());
  EXPECT_EQ(TextAt(entry, 11, c.titleColumn, titleLength), c.title);
  EXPECT_TRUE(AttributeIs(entry, 11, c.titleColumn, titleLength, 0x30));
  // Ties the table's own numbers together: the series RL title is 19 characters from column 52 and
  // so ends right beside the border in column 71.
  EXPECT_EQ(c.titleColumn + titleLength, c.boxRight);

  // The schematic fills rows 11-22, columns 4-37, and nothing around it.
  const std::string marker(1, SchematicMarker(MenuKeyOf(c.kind)));
  // Only the first pair names its type; the bare braces after it convert to that type. The corners
  // show how far the drawing reaches, and the two checks after the loop that it goes no further up
  // or right.
  for (const auto& [row, column] : {std::pair{11, 4}, {11, 37}, {22, 4}, {22, 37}}) {
    EXPECT_EQ(TextAt(done, row, column, 1), marker) << row << "," << column;
  }
  EXPECT_EQ(TextAt(done, 10, 4, 1), " ");
  EXPECT_EQ(TextAt(done, 11, 38, 1), " ");

  // Data entry window, prompts, fields and dividers.
  const int bottom = c.values.size() == 5 ? 23 : 21;
  // The window takes two rows a value below its top edge in row 13: four values give 13 + 8 = 21,
  // five give 13 + 10 = 23.
  EXPECT_EQ(TextAt(entry, 13, 42, 17), "┌──[ Data Entry ]");
  EXPECT_EQ(TextAt(entry, bottom, 42, 1), "└");
  EXPECT_EQ(TextAt(entry, bottom, 78, 1), "┘");
  EXPECT_EQ(AttrAt(entry, 13, 42), 0x0A);
  for (std::size_t k = 0; k < c.values.size(); ++k) {
    const Echo& v = c.values[k];
    const std::string prompt = Prompt(v.value, c.kind);
    const int promptLength = static_cast<int>(Cp437FromUtf8(prompt).size());
    const int field = FieldColumn(v.value);
    // The field's opening marker stands in the column before the field,
    // over the end of the voltage prompt.
    const std::string shownPrompt =
        v.value == 'V' ? prompt.substr(0, prompt.size() - 1) + "►" : prompt;
    EXPECT_EQ(TextAt(entry, v.promptRow, 44, promptLength), shownPrompt) << v.value;
    // The last cell is left out, since in the voltage prompt it holds the field's marker and not
    // prompt text.
    EXPECT_TRUE(AttributeIs(entry, v.promptRow, 44, promptLength - 1, 0x07)) << v.value;
    const std::string typed = Typed(v.value);
    EXPECT_EQ(TextAt(entry, v.promptRow, field - 1, 1 + static_cast<int>(typed.size())),
              "►" + typed);
    EXPECT_EQ(AttrAt(entry, v.promptRow, field), 0x0E);
    if (k + 1 < c.values.size()) {
      EXPECT_EQ(TextAt(entry, v.promptRow + 1, 42, 2), "├─") << v.value;
      EXPECT_EQ(TextAt(entry, v.promptRow + 1, 78, 1), "┤");
    } else {
      EXPECT_EQ(v.promptRow + 1, bottom) << "no divider after the frequency";
    }
    // The echo: the typed text and its unit, bright white on black.
    const std::string echo = typed + Unit(v.value);
    const int echoLength = static_cast<int>(Cp437FromUtf8(echo).size());
    EXPECT_EQ(TextAt(done, v.row, v.column, echoLength), echo) << v.value;
    EXPECT_TRUE(AttributeIs(done, v.row, v.column, echoLength, 0x0F)) << v.value;
    // The cell after the echo must still be schematic, which shows that no padding was written.
    // For 2.2kΩ at column 19 that is column 24.
    EXPECT_EQ(TextAt(done, v.row, v.column + echoLength, 1), marker) << v.value;
  }

  // The formulae panel of the arrangement replaced the help panel.
  const std::string formulae =
      IsSeries(c.kind) ? "[ Formulae - Series ]" : "[ Formulae - Parallel ]";
  EXPECT_EQ(TextAt(entry, 2, 45, static_cast<int>(formulae.size())), formulae);
  EXPECT_EQ(TextAt(done, 2, 45, static_cast<int>(formulae.size())), formulae);

  // Input values: the typed texts of this kind only.
  EXPECT_EQ(TextAt(entry, 2, 5, 16), "[ Input Values ]");
  // A letter's position gives its row, R in 3 down to F in 7, whatever order the kind asked in.
  const std::string inputsOf = "RLCVF";
  for (int k = 0; k < 5; ++k) {
    const int row = 3 + k;
    const char value = inputsOf[k];
    const bool shown = components.find(value) != std::string::npos;
    // Typed texts are right-aligned to end in column 32, so 2.2k starts in 29 and its unit falls
    // in 33. Without a value that cell still holds a leader dot. Comparing the two conditions
    // checks both directions at once.
    EXPECT_EQ(TextAt(done, row, 33, 1) == ".", !shown) << "input row " << row;
    if (shown) {
      const std::string typed = Typed(value);
      const int column = 33 - static_cast<int>(typed.size());
      EXPECT_EQ(
          TextAt(done, row, column, static_cast<int>(Cp437FromUtf8(typed + Unit(value)).size())),
          typed + Unit(value));
    }
  }
  EXPECT_EQ(TextAt(entry, 25, 26, 29), "Press any key to continue ...");

  // Output values: rows with a value have their dot leader overwritten.
  EXPECT_EQ(TextAt(done, 10, 45, 17), "[ Output Values ]");
  const std::set<int> shown = ShownOutputRows(components);
  for (int row = 11; row <= 22; ++row) {
    // Seven cells are compared, not just the first, because a short value leaves some dots
    // standing: "... 503Hz" from column 68 still has a dot in column 70.
    const bool leaderIntact = TextAt(done, row, 70, 7) == ".......";
    EXPECT_EQ(leaderIntact, shown.count(row) == 0) << "output row " << row;
  }
  EXPECT_EQ(TextAt(done, 25, 26, 29), "Press any key to continue ...");
}

// After the title, each value gives its letter, prompt row, echo row and echo column. Voltage and
// frequency echo at 18,6 and 19,5 in all eight kinds. Series LC puts C where the other series
// circuits have R, and the parallel circuits line their components up in row 17. The names become
// parts of test names, which allow no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    AllEight, EveryKind,
    ::testing::Values(
        KindCase{CircuitKind::SeriesRL,
                 "SeriesRL",
                 51,
                 71,
                 0x04,
                 52,
                 " Series RL Circuit ",
                 {{'R', 14, 14, 19}, {'L', 16, 20, 19}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::SeriesRC,
                 "SeriesRC",
                 51,
                 71,
                 0x0C,
                 52,
                 " Series RC Circuit ",
                 {{'R', 14, 14, 19}, {'C', 16, 20, 19}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::SeriesLC,
                 "SeriesLC",
                 51,
                 71,
                 0x0C,
                 52,
                 " Series LC Circuit ",
                 {{'L', 14, 20, 19}, {'C', 16, 14, 19}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::SeriesRLC,
                 "SeriesRLC",
                 51,
                 72,
                 0x0C,
                 52,
                 " Series RLC Circuit ",
                 {{'R', 14, 14, 19},
                  {'L', 16, 17, 24},
                  {'C', 18, 20, 19},
                  {'V', 20, 18, 6},
                  {'F', 22, 19, 5}}},
        KindCase{CircuitKind::ParallelRL,
                 "ParallelRL",
                 50,
                 72,
                 0x0C,
                 51,
                 " Parallel RL Circuit ",
                 {{'R', 14, 17, 13}, {'L', 16, 17, 26}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::ParallelRC,
                 "ParallelRC",
                 50,
                 72,
                 0x0C,
                 51,
                 " Parallel RC Circuit ",
                 {{'R', 14, 17, 13}, {'C', 16, 17, 25}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::ParallelLC,
                 "ParallelLC",
                 50,
                 72,
                 0x0C,
                 51,
                 " Parallel LC Circuit ",
                 {{'L', 14, 17, 12}, {'C', 16, 17, 25}, {'V', 18, 18, 6}, {'F', 20, 19, 5}}},
        KindCase{CircuitKind::ParallelRLC,
                 "ParallelRLC",
                 50,
                 73,
                 0x0C,
                 51,
                 " Parallel RLC Circuit ",
                 {{'R', 14, 17, 10},
                  {'L', 16, 17, 18},
                  {'C', 18, 17, 25},
                  {'V', 20, 18, 6},
                  {'F', 22, 19, 5}}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// The output values of two worked circuits, digit for digit.
struct WorkedCase {
  CircuitKind kind;
  const char* name;
  std::string keys;
  std::vector<std::pair<int, std::string>> texts;  // output row, text from column 68
};

void PrintTo(const WorkedCase& c, std::ostream* os) {
  *os << c.name;
}

class WorkedCircuit : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCircuit, PrintsEveryQuantityInItsUnit) {
  const WorkedCase c = GetParam();
  ScreenFixture f;
  f.Type(c.keys + " ");
  CircuitInputs inputs;
  CircuitResults results;
  RunCircuit(f.context, c.kind, inputs, results);
  for (const auto& [row, text] : c.texts) {
    // Nine cells take in the dots and blanks before the value, so a value that is right but
    // shifted by a column fails too.
    EXPECT_EQ(TextAt(f.console.screen(), row, 68, 9), text) << "row " << row;
  }
}

// In the series circuit XL is 2π · 60 · 0.01 = 3.7699, shown as 3.769 and not 3.770. With XC =
// 265.258, Z = √(100² + 261.488²) = 279.957, and the current is 120 / 279.957 = 428.64 mA. Rows 15
// to 17 hold voltages there but branch currents in the parallel circuit, where 10 V across 100 Ω
// gives 100 mA. That circuit has no capacitor, so rows 12, 17 and 22 stay dotted.
INSTANTIATE_TEST_SUITE_P(Examples, WorkedCircuit,
                         ::testing::Values(WorkedCase{CircuitKind::SeriesRLC,
                                                      "SeriesRLC",
                                                      "100\r10m\r10u\r120\r60\r",
                                                      {{11, "   3.769Ω"},
                                                       {12, " 265.258Ω"},
                                                       {13, " 279.957Ω"},
                                                       {14, ".428.64mA"},
                                                       {15, ".  42.86V"},
                                                       {16, ".   1.62V"},
                                                       {17, ". 113.70V"},
                                                       {18, ". 18.373W"},
                                                       {19, ". 51.436W"},
                                                       {20, "..  35.7%"},
                                                       {21, "..  69.1°"},
                                                       {22, "... 503Hz"}}},
                                           WorkedCase{CircuitKind::ParallelRL,
                                                      "ParallelRL",
                                                      "100\r1\r10\r100\r",
                                                      {{11, " 628.318Ω"},
                                                       {12, "........."},
                                                       {13, "  98.757Ω"},
                                                       {14, ".101.26mA"},
                                                       {15, ".100.00mA"},
                                                       {16, ". 15.92mA"},
                                                       {17, "........."},
                                                       {18, ".  1.000W"},
                                                       {19, ".  1.013W"},
                                                       {20, "..  98.8%"},
                                                       {21, "..   9.0°"},
                                                       {22, "........."}}}),
                         [](const ::testing::TestParamInfo<WorkedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace keldrix
