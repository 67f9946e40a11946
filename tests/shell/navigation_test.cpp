// The navigation prompt, the error recovery and the exit, one screen at a
// time.
#include <gtest/gtest.h>

#include "flow_support.h"
#include "platform/tick_clock.h"
#include "shell/exit_program.h"
#include "shell/navigation_prompt.h"
#include "shell/recover_from_error.h"
#include "support/pc_colours.h"
#include "toolkit/fast_print.h"

namespace keldrix::testing {
namespace {

constexpr int kChimeFirstNoteHz = 784;

// Fills rows 24 and 25 with a marker so that a test sees what was blanked.
void MarkBottomRows(ProgramState& state) {
  // 160 characters from row 24, column 1 fill exactly two rows of 80. Attribute 0x5D differs from
  // the 0x07 of a blanked row, so a change of colour alone shows up too.
  FastPrint(state.console, std::string(160, '#'), {24, 1}, 0x5D);
}

TEST(NavigationPrompt, DrawsTheBarWithTheHotLettersOfTheScheme) {
  for (const bool monochrome : {false, true}) {
    ShellFixture fixture(monochrome);
    fixture.state->lastActivity = 12;
    fixture.state->lastMenu = 4;
    // The snap is taken while the prompt waits for its key; E then only serves to make it return.
    fixture.Type("<snap>E");
    ScreenState shown;
    fixture.platform.OnSnap([&](const ScreenState& screen) { shown = screen; });
    NavigationPrompt(*fixture.state);

    const std::string bar =
        Cp437("    [R]epeat    ▌    [L]ast menu     ▌     [M]ain menu     ▌     [E]xit     ");
    EXPECT_EQ(TextOf(shown, 25, 3, 76), bar);
    // 124 is 0x7C, light red on the bar's light grey. In monochrome, 15 is bright white on black.
    const int hot = monochrome ? 15 : 124;
    for (int column = 3; column <= 78; ++column) {
      // The bar starts at column 3, so the letter at offset 5, the R, is at column 8. The other
      // three are L, M and E.
      const bool letter = column == 8 || column == 25 || column == 47 || column == 69;
      EXPECT_EQ(AttributeOf(CellOf(shown, 25, column)), letter ? hot : 0x70) << column;
    }
  }
}

// Activities 15 to 22 are the eight circuits in menu order, so 21 is the seventh, parallel LC.
// Activities 12 and 13 are the two conversions. Last menu 5 goes with the circuit menu and 4 with
// the complex menu. Letters count in either case.
TEST(NavigationPrompt, EachLetterLeadsOnByTheLastCalculation) {
  struct Case {
    float activity, menu;
    const char* key;
    NextScreen next;
    bool rowsBlanked;  // row 25 blank; row 24 too for a circuit's Repeat
  };
  const Case cases[] = {
      {21, 5, "r", ToCircuitRun(CircuitKind::ParallelLC), true},
      {15, 5, "R", ToCircuitRun(CircuitKind::SeriesRL), true},
      {22, 5, "R", ToCircuitRun(CircuitKind::ParallelRLC), true},
      {12, 4, "R", ToRectangularToPolar(ConversionEntry::Repeat), true},
      {13, 4, "r", ToPolarToRectangular(ConversionEntry::Repeat), true},
      {18, 5, "L", ToCircuitMenu(MenuEntry::FromNavigation), false},
      {13, 4, "l", ToComplexMenu(MenuEntry::FromNavigation), false},
      {12, 4, "m", ToMainMenu(MenuEntry::FromNavigation), false},
      {18, 5, "M", ToMainMenu(MenuEntry::FromNavigation), false},
      {18, 5, "e", ToExit(), false},
  };
  for (const Case& c : cases) {
    ShellFixture fixture;
    fixture.state->lastActivity = c.activity;
    fixture.state->lastMenu = c.menu;
    MarkBottomRows(*fixture.state);
    fixture.Type(c.key);
    EXPECT_EQ(NavigationPrompt(*fixture.state), c.next) << c.activity << " " << c.key;
    // Only Repeat blanks rows before it leads on; for the other letters just the next screen is
    // checked.
    if (!c.rowsBlanked) continue;
    const ScreenState& screen = fixture.screen();
    EXPECT_EQ(TextOf(screen, 25, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(AttributeIs(screen, 25, 1, 80, 0x07));
    const bool circuit = c.activity >= 15;
    EXPECT_EQ(TextOf(screen, 24, 1, 79), circuit ? std::string(79, ' ') : std::string(79, '#'))
        << c.activity;
    // Even for a circuit the blanking of row 24 ends at column 79, so the marker in its last cell
    // survives in both cases.
    EXPECT_EQ(TextOf(screen, 24, 80, 1), "#");
  }
}

TEST(NavigationPrompt, OtherKeysChimeAndWaitForTheNext) {
  ShellFixture fixture;
  fixture.state->lastActivity = 16;
  fixture.state->lastMenu = 5;
  // An extended key is never a letter: Alt+R is 0 and R's scan code 19.
  fixture.Type("x1<Up><F1><A-r><Enter> ;E");
  EXPECT_EQ(NavigationPrompt(*fixture.state), ToExit());
  // Eight keys are refused: x, 1, Up, F1, Alt+R, Enter, the space and the semicolon.
  EXPECT_EQ(fixture.TonesOf(kChimeFirstNoteHz), 8);
}

TEST(RecoverFromError, ShowsTheErrorLineForASecondAndGoesOn) {
  ShellFixture fixture;  // start-up has installed the recovery
  ProgramState& state = *fixture.state;
  MarkBottomRows(state);
  const std::int64_t before = fixture.platform.NowNanos();
  bool nextStepRan = false;
  // Run catches the fault, lets the installed recovery show its line, and returns false. The next
  // step must then run as usual and return true.
  EXPECT_FALSE(state.steps.Run([] { throw Fault(FaultKind::DivisionByZero); }));
  EXPECT_TRUE(state.steps.Run([&] { nextStepRan = true; }));
  EXPECT_TRUE(nextStepRan);

  const ScreenState& screen = fixture.screen();
  // The message takes 54 cells, columns 14 to 67. The 13 marked cells on either side stay as they
  // were, so the recovery does not clear the row first.
  EXPECT_EQ(TextOf(screen, 25, 14, 54), std::string(kErrorMessage));
  EXPECT_TRUE(AttributeIs(screen, 25, 14, 54, 0x0F));
  EXPECT_EQ(TextOf(screen, 25, 1, 13), std::string(13, '#'));
  EXPECT_EQ(TextOf(screen, 25, 68, 13), std::string(13, '#'));
  // The recovery leaves its white on black as the current colours, and text printed afterwards in
  // the current colours takes them on.
  EXPECT_EQ(state.console.currentAttribute(), 0x0F);
  // WaitSeconds(1) is 18 tick boundaries.
  const double waited = static_cast<double>(fixture.platform.NowNanos() - before) / kNanosPerTick;
  // The wait usually begins partway through a tick, so 18 boundaries take more than 17 ticks and
  // at most 18.
  EXPECT_GT(waited, 17.0);
  EXPECT_LE(waited, 18.0);
}

TEST(ExitProgram, ClearsRowsOneToTwentyFourAndKeepsRowTwentyFive) {
  ShellFixture fixture;
  ProgramState& state = *fixture.state;
  FastPrint(state.console, std::string(2000, 'z'), {1, 1}, 0x4E);
  // Yellow on blue would give blanks of attribute 0x1E if the exit cleared in the current colours.
  // The 0x07 expected below shows that it sets its own.
  state.console.SetTextColours(testing::ColoursOf(14, 1));
  // The clock is started so that the Stopped state checked below can only come from ExitProgram.
  state.clock.Start(state.console);
  const int presents = fixture.platform.PresentCount();
  ExitProgram(state);
  const ScreenState& screen = fixture.screen();
  for (int row = 1; row <= 24; ++row) {
    ASSERT_EQ(TextOf(screen, row, 1, 80), std::string(80, ' ')) << row;
    ASSERT_TRUE(AttributeIs(screen, row, 1, 80, 0x07)) << row;
  }
  // Row 25 is kept because the navigation bar may still stand there when the program ends.
  EXPECT_EQ(TextOf(screen, 25, 1, 80), std::string(80, 'z'));
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(state.clock.state(), MenuClock::State::Stopped);
  EXPECT_GT(fixture.platform.PresentCount(), presents);  // the cleared screen was shown
}

}  // namespace
}  // namespace keldrix::testing
