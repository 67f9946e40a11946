// The whole program as a user meets it: started from StartProgram on the
// virtual platform over the committed pictures (held in memory),
// typed at through keldrix-replay scripts, and judged by the screen, the
// tones and the time it takes. Each case states what the user should see
// at a row and column; the numbers were worked out by hand from the
// quantities' formulas in single precision, not read back from the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/replay_script.h"
#include "platform/screen_state.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "shell/virtual_run.h"
#include "support/committed_assets.h"
#include "support/screen_text.h"

namespace keldrix {
namespace {

class Acceptance : public ::testing::Test {};

struct Flow {
  VirtualRun run;
  std::vector<ScreenState> snaps;
};

Flow RunScript(const std::string& script, bool monochrome = false) {
  const ParsedScript parsed = ParseReplayScript(script);
  EXPECT_EQ(parsed.error, "") << script;
  Flow flow;
  // The committed pictures, read once.
  static MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);
  VirtualRunOptions options;
  options.monochrome = monochrome;
  options.assets = &assets;
  options.onSnap = [&flow](const ScreenState& screen) { flow.snaps.push_back(screen); };
  flow.run = RunOnVirtualPlatform(parsed.events, options);
  return flow;
}

// The cells from (row, column) as UTF-8, as many as `expected` has glyphs.
std::string TextAt(const ScreenState& screen, int row, int column, const std::string& expected) {
  const std::string cp437 = Cp437FromUtf8(expected);
  const std::string text = testing::TextOf(screen, row, column, static_cast<int>(cp437.size()));
  return text == cp437 ? expected : "<" + text + ">";  // readable on success only
}

double TicksOf(std::int64_t nanos) {
  return static_cast<double>(nanos) / kNanosPerTick;
}

std::vector<double> StartsOf(const VirtualRun& run, int hertz) {
  std::vector<double> starts;
  for (const RecordedTone& tone : run.tones) {
    if (tone.hertz == hertz) starts.push_back(TicksOf(tone.startNanos));
  }
  return starts;
}

// --- Title sequence -----------------------------------------------------

// Six title lines spread out with a click a tick, six ticks between lines,
// two seconds of rest, then the main menu closes in from the edges in 27
// paced steps, and the first key is answered the moment it is complete.
TEST_F(Acceptance, TitleClicksAndTimingUpToTheFirstMenuKey) {
  const Flow flow = RunScript("4");  // refused at once by the main menu: a chime
  std::vector<std::vector<double>> lines;
  double lastSilence = -100;
  const RecordedTone* previous = nullptr;
  for (const RecordedTone& tone : flow.run.tones) {
    if (tone.hertz == 0) {
      EXPECT_NEAR(tone.ticks, 0.05, 1e-9);
      EXPECT_EQ(tone.mode, ToneMode::Foreground);
      const double start = TicksOf(tone.startNanos);
      if (start - lastSilence > 1.5) lines.emplace_back();
      lines.back().push_back(start);
      lastSilence = start;
    } else if (tone.hertz == 600) {
      ASSERT_NE(previous, nullptr);
      EXPECT_EQ(previous->hertz, 0) << "every click is a silence, then the tone";
      EXPECT_NEAR(TicksOf(tone.startNanos - previous->startNanos), 0.05, 1e-3);
      EXPECT_NEAR(tone.ticks, 0.05, 1e-9);
      EXPECT_EQ(tone.mode, ToneMode::Foreground);
    }
    previous = &tone;
  }
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_LE(lines[k].size(), k < 5 ? 14u : 40u) << "half a line inside the frame";
    for (std::size_t i = 1; i < lines[k].size(); ++i) {
      EXPECT_NEAR(lines[k][i] - lines[k][i - 1], 1.0, 1e-6) << "line " << k;
    }
    if (k > 0) {
      EXPECT_NEAR(lines[k].front() - lines[k - 1].back(), 7.0, 1e-6) << "line " << k;
    }
  }
  // The last click, one tick, 2 s of 18 ticks, the closing wipe's 26 waits.
  const std::vector<double> chime = StartsOf(flow.run, 784);
  ASSERT_EQ(chime.size(), 1u);
  EXPECT_NEAR(chime[0] - lines.back().back(), 1 + 36 + 26, 1e-6);
  // The chime itself: 784 then 523 Hz, a thirty-second note each at 120.
  ASSERT_EQ(StartsOf(flow.run, 523).size(), 1u);
  for (const RecordedTone& tone : flow.run.tones) {
    if (tone.hertz == 784 || tone.hertz == 523) {
      EXPECT_NEAR(tone.ticks, 0.0625 * kTicksPerSecond, 1e-6);
      EXPECT_EQ(tone.mode, ToneMode::Background);
    }
  }
}

// --- Menu keys ------------------------------------------------------------

struct KeyCase {
  std::string script;  // ends where the program waits for the next key
  int row, column;
  std::string text;
};

// Only the last character of a key counts in the menus: ";" is F1 and the
// extended keys with scan codes 49 and 50 are "1" and "2".
TEST_F(Acceptance, MenusCompareTheLastCharacterOfTheKey) {
  const KeyCase cases[] = {
      {";", 24, 24, "Press any key to continue...     "},  // main menu help
      {"<A-n>", 5, 30, "AC CIRCUITS TO SOLVE"},
      {"<A-m>", 7, 33, "COMPLEX NUMBERS"},
      {"1;", 24, 24, "Press any key to continue...     "},
      {"1<A-n>", 11, 52, " Series RL Circuit "},
      {"1<A-m>", 11, 52, " Series RC Circuit "},
      {"2;", 24, 24, "Press any key to continue...     "},
      {"2<A-n>", 5, 28, "[ Rectangular --> Polar ]"},
      {"2<A-m>", 5, 28, "[ Polar --> Rectangular ]"},
      {"2;5", 7, 33, "COMPLEX NUMBERS"},  // the key that ends help is not a choice
  };
  for (const KeyCase& c : cases) {
    const Flow flow = RunScript(c.script);
    EXPECT_EQ(flow.run.end, VirtualRunEnd::ScriptUsedUp) << c.script;
    EXPECT_EQ(TextAt(flow.run.finalScreen, c.row, c.column, c.text), c.text) << c.script;
    EXPECT_TRUE(StartsOf(flow.run, 784).empty()) << c.script;
  }
}

// --- Circuits ------------------------------------------------------------

struct WorkedRun {
  const char* name;
  std::string keys;  // from the main menu to the input values key pause
  std::vector<std::pair<int, std::string>> rows;  // output row, 9 cells from column 68
};

// The output values of whole runs, one per kind the room tests leave out,
// plus a run that reaches every beyond-range text. A dot is the label's
// leader: the value starts after it, or the row shows the label alone.
TEST_F(Acceptance, OutputValuesOfWholeRuns) {
  const WorkedRun runs[] = {
      {"SeriesRL",
       "11100<Enter>1<Enter>10<Enter>60<Enter>",
       {{11, " 376.991Ω"},
        {12, "........."},
        {13, " 390.028Ω"},
        {14, ". 25.64mA"},
        {15, ".   2.56V"},
        {16, ".   9.67V"},
        {17, "........."},
        {18, ". 65.74mW"},
        {19, ".256.39mW"},
        {20, "..  25.6%"},
        {21, "..  75.1°"},
        {22, "........."}}},
      {"SeriesRC",
       "121k<Enter>1u<Enter>10<Enter>60<Enter>",
       {{11, "........."},
        {12, "  2.652kΩ"},
        {13, "  2.834kΩ"},
        {14, ".  3.53mA"},
        {15, ".   3.53V"},
        {16, "........."},
        {17, ".   9.36V"},
        {18, ". 12.44mW"},
        {19, ". 35.28mW"},
        {20, "..  35.3%"},
        {21, "..  69.3°"},
        {22, "........."}}},
      {"SeriesLC",
       "1310m<Enter>1u<Enter>10<Enter>60<Enter>",
       {{11, "   3.769Ω"},
        {12, "  2.652kΩ"},
        {13, "  2.648kΩ"},
        {14, ".  3.78mA"},
        {15, "........."},
        {16, ". 14.23mV"},
        {17, ".  10.01V"},
        {18, "........."},
        {19, ". 37.75mW"},
        {20, "........."},
        {21, ".. -90.0°"},
        {22, ".. 1.5kHz"}}},
      {"ParallelRC",
       "161k<Enter>1u<Enter>10<Enter>60<Enter>",
       {{11, "........."},
        {12, "  2.652kΩ"},
        {13, " 935.715Ω"},
        {14, ". 10.69mA"},
        {15, ". 10.00mA"},
        {16, "........."},
        {17, ".  3.77mA"},
        {18, ".100.00mW"},
        {19, ".106.87mW"},
        {20, "..  93.6%"},
        {21, "..  20.7°"},
        {22, "........."}}},
      {"ParallelLC",
       "1710m<Enter>1u<Enter>10<Enter>60<Enter>",
       {{11, "   3.769Ω"},
        {12, "  2.652kΩ"},
        {13, "   3.775Ω"},
        {14, ".  2.649A"},
        {15, "........."},
        {16, ".  2.653A"},
        {17, ".  3.77mA"},
        {18, "........."},
        {19, ". 26.488W"},
        {20, "........."},
        {21, ".. -90.0°"},
        {22, ".. 1.5kHz"}}},
      {"ParallelRLC",
       "181k<Enter>1<Enter>1u<Enter>10<Enter>60<Enter>",
       {{11, " 376.991Ω"},
        {12, "  2.652kΩ"},
        {13, " 402.313Ω"},
        {14, ". 24.86mA"},
        {15, ". 10.00mA"},
        {16, ". 26.53mA"},
        {17, ".  3.77mA"},
        {18, ".100.00mW"},
        {19, ".248.56mW"},
        {20, "..  40.2%"},
        {21, "..  66.3°"},
        {22, "... 159Hz"}}},
      {"ParallelRLBeyondRange",
       "151<Enter>1u<Enter>600<Enter>1<Enter>",
       {{11, ".... <<1Ω"},
        {13, ".... <<1Ω"},
        {14, "..>>1000A"},
        {15, ".600.000A"},
        {16, "..>>1000A"},
        {18, "..>>1000W"},
        {19, "..>>1000W"},
        {20, "..   0.0%"},
        {21, "..  90.0°"}}},
  };
  for (const WorkedRun& r : runs) {
    const Flow flow = RunScript(r.keys + " ");
    const ScreenState& screen = flow.run.finalScreen;
    EXPECT_EQ(TextAt(screen, 25, 8, "R"), "R") << r.name << ": ends at the navigation bar";
    for (const auto& [row, text] : r.rows) {
      EXPECT_EQ(TextAt(screen, row, 68, text), text) << r.name << " row " << row;
    }
  }
}

// What the entry routines hand back is what the schematic and the input
// values window show: leading blanks trimmed from a submultiple entry,
// refused texts leaving no trace, an accepted text that parses to 0 shown
// as typed on the schematic but as a bare label in the window.
TEST_F(Acceptance, EchoesShowTheAcceptedTexts) {
  const Flow flow =
      RunScript("11100<Enter>+5<Enter>u5<Enter><Enter>.5<Enter>  12<Enter>abc<Enter><snap> ");
  ASSERT_EQ(flow.snaps.size(), 1u);
  const ScreenState& screen = flow.snaps[0];
  const KeyCase cells[] = {
      {"", 20, 19, ".5H "}, {"", 18, 6, "12V "}, {"", 19, 5, "abcHz "},
      {"", 4, 31, ".5H"},   {"", 6, 31, "12V"},  {"", 7, 6, " Frequency.................. "},
      {"", 18, 71, "  12"},  // the field itself stays as typed
  };
  for (const KeyCase& c : cells) {
    EXPECT_EQ(TextAt(screen, c.row, c.column, c.text), c.text) << c.row << "," << c.column;
  }
}

struct FaultCase {
  const char* name;
  std::string keys;  // from the main menu to the navigation bar
  int faults;        // faulting steps, each showing the error line for 18 ticks
};

// A faulting step shows the error line for one second and the run goes on
// with the next step; the steps that divide by the same zero fault too.
TEST_F(Acceptance, ErrorLineOncePerFaultingStep) {
  const FaultCase cases[] = {
      {"SeriesLCNoFrequency", "131<Enter>1u<Enter>10<Enter>0.0<Enter> ", 3},  // XC, IT, PF
      {"ParallelRLNoResistance", "150.0<Enter>1<Enter>10<Enter>60<Enter> ",
       6},  // IR, P, Z, IT, angle, PF
      {"ParallelRLCNoInductance", "18100<Enter>0<Enter>1u<Enter>10<Enter>60<Enter> ",
       5},                                                                      // IL, FR, Z, IT, PF
      {"ParallelLCNoFrequency", "171<Enter>1u<Enter>10<Enter>0.0<Enter> ", 4},  // XC, IL, IC, Z
      {"ParallelLCNoVoltage", "1710m<Enter>1u<Enter>0<Enter>60<Enter> ", 0},
      {"OverflowingEntryThenNoResistance", "111E99<Enter>1<Enter>10<Enter>60<Enter> ",
       2},  // entry, angle
  };
  const double cleanEnd =
      TicksOf(RunScript("11100<Enter>1<Enter>10<Enter>60<Enter> ").run.endNanos);
  for (const FaultCase& c : cases) {
    const Flow flow = RunScript(c.keys);
    EXPECT_EQ(TextAt(flow.run.finalScreen, 25, 8, "R"), "R") << c.name;
    const double extra = TicksOf(flow.run.endNanos) - cleanEnd;
    EXPECT_NEAR(extra, 18.0 * c.faults, 0.5) << c.name;
  }
  // The whole line, as it stands when the next field opens after an entry
  // that overflowed.
  const Flow shown = RunScript("111E99<Enter><snap>");
  ASSERT_EQ(shown.snaps.size(), 1u);
  const std::string line = " You have created an ERROR!  Please enter data again. ";
  EXPECT_EQ(TextAt(shown.snaps[0], 25, 14, line), line);
  EXPECT_TRUE(testing::AttributeIs(shown.snaps[0], 25, 14, 54, 0x0F));
}

// --- Navigation bar ------------------------------------------------------

// The bar compares whole keys: an extended key whose scan code is the code
// of R (Ins) or M (Right arrow) is refused like any other key.
TEST_F(Acceptance, BarRefusesExtendedKeysThatSpellItsLetters) {
  const Flow flow = RunScript("121k<Enter>1u<Enter>10<Enter>60<Enter> <Ins><Right><A-r>5;<snap>e");
  ASSERT_EQ(flow.snaps.size(), 1u);
  EXPECT_EQ(StartsOf(flow.run, 784).size(), 5u);
  const std::string bar =
      "    [R]epeat    ▌    [L]ast menu     ▌     [M]ain menu     ▌     [E]xit     ";
  EXPECT_EQ(TextAt(flow.snaps[0], 25, 3, bar), bar);
  EXPECT_EQ(TextAt(flow.snaps[0], 11, 44, "Inductive Reactance"), "Inductive Reactance");
  EXPECT_EQ(flow.run.end, VirtualRunEnd::ProgramExit);  // lower-case e leaves
}

// --- Complex numbers -----------------------------------------------------

// Both conversions through the whole program, chained by the bar: the
// reactance typed with a capital K keeps the entry routine's scale, the
// third quadrant reads 180 to 270 degrees, and Last menu brings back the
// complex numbers menu for the other conversion.
TEST_F(Acceptance, ConversionsChainedThroughTheBar) {
  const Flow flow = RunScript(
      "211000<Enter>2.2K<Enter><snap>R-1<Enter>-1<Enter><snap>L2100<Enter>-135<Enter><snap>");
  ASSERT_EQ(flow.snaps.size(), 3u);
  const KeyCase cells[][2] = {
      {{"", 8, 44, "  2.416kΩ"}, {"", 9, 42, "     65.56° "}},
      {{"", 8, 44, "   1.414Ω"}, {"", 9, 42, "    225.00° "}},
      {{"", 8, 44, " -70.710Ω"}, {"", 9, 28, "Reactance -(XC)   70.710Ω"}},
  };
  for (int k = 0; k < 3; ++k) {
    for (const KeyCase& c : cells[k]) {
      EXPECT_EQ(TextAt(flow.snaps[k], c.row, c.column, c.text), c.text) << "conversion " << k;
    }
  }
  EXPECT_EQ(TextAt(flow.snaps[2], 5, 28, "[ Polar --> Rectangular ]"), "[ Polar --> Rectangular ]");
}

}  // namespace
}  // namespace keldrix
