// Whole-program flows on the virtual platform, typed as keldrix-replay
// scripts: the clock as a user sees it, the hand-overs between menus,
// calculations and the navigation prompt, a fault in the middle of a run,
// and both ways out.
#include <gtest/gtest.h>

#include "flow_support.h"
#include "platform/tick_clock.h"
#include "shell/navigation_prompt.h"
#include "shell/recover_from_error.h"

namespace keldrix::testing {
namespace {

// A series RC run from the circuit menu up to the navigation prompt.
constexpr const char* kSeriesRcRun = "121k<Enter>1u<Enter>10<Enter>60<Enter> ";
// A rectangular to polar conversion from the main menu up to the prompt.
constexpr const char* kConversion = "21470<Enter>470<Enter>";

class ShellFlow : public ::testing::Test {};

bool ClockShown(const ScreenState& screen) {
  return TextOf(screen, 22, 33, 1) == Cp437("╡") && TextOf(screen, 22, 47, 1) == Cp437("╞");
}

std::string ClockText(const ScreenState& screen) {
  return TextOf(screen, 22, 34, 13);
}

TEST_F(ShellFlow, ClockAppearsOneSecondAfterTheMenuAndTicksEverySecond) {
  const Flow flow = RunFlow("<wait 17><snap><wait 2><snap><wait 18><snap>");
  ASSERT_EQ(flow.snaps.size(), 3u);
  EXPECT_FALSE(ClockShown(flow.snaps[0]));  // 0.93 s after the menu was drawn
  EXPECT_TRUE(ClockShown(flow.snaps[1]));   // 1.04 s
  EXPECT_TRUE(ClockShown(flow.snaps[2]));   // 2.03 s
  EXPECT_NE(ClockText(flow.snaps[1]), ClockText(flow.snaps[2]));
  EXPECT_EQ(ClockText(flow.snaps[1]).substr(0, 6), " 9:00:");
  EXPECT_EQ(ClockText(flow.snaps[1]).substr(8), "  AM ");
}

TEST_F(ShellFlow, HelpPageOfASecondOrMoreBringsTheHeldTickAtOnce) {
  const Flow longHelp = RunFlow("<F1><wait 20>x<snap>");
  ASSERT_EQ(longHelp.snaps.size(), 1u);
  EXPECT_EQ(CellOf(longHelp.snaps[0], 1, 1), kMainMenuPictureCell);  // redrawn from the library
  EXPECT_TRUE(ClockShown(longHelp.snaps[0]));

  const Flow shortHelp = RunFlow("<F1><wait 5>x<snap><wait 17><snap><wait 2><snap>");
  ASSERT_EQ(shortHelp.snaps.size(), 3u);
  EXPECT_FALSE(ClockShown(shortHelp.snaps[0]));
  EXPECT_FALSE(ClockShown(shortHelp.snaps[1]));
  EXPECT_TRUE(ClockShown(shortHelp.snaps[2]));
}

TEST_F(ShellFlow, CircuitMenuChoiceNineClosesTheMainMenuPictureInFromTheEdges) {
  const Flow flow = RunFlow("1<snap>9<snap>");
  ASSERT_EQ(flow.snaps.size(), 2u);
  EXPECT_EQ(TextOf(flow.snaps[0], 5, 30, 20), "AC CIRCUITS TO SOLVE");
  EXPECT_EQ(CellOf(flow.snaps[1], 1, 1), kMainMenuImageCell);
  EXPECT_EQ(TextOf(flow.snaps[1], 6, 30, 22), " AC CIRCUIT SOLUTIONS ");
}

TEST_F(ShellFlow, CircuitChoiceClearsTheScreenAndStartsThatRun) {
  const Flow flow = RunFlow("12<snap>");
  ASSERT_EQ(flow.snaps.size(), 1u);
  const ScreenState& screen = flow.snaps[0];
  EXPECT_EQ(CellOf(screen, 1, 1), MakeCellWord(' ', 0x04));  // cleared in the clock's colours
  EXPECT_EQ(TextOf(screen, 11, 52, 19), " Series RC Circuit ");
  EXPECT_FALSE(ClockShown(screen));
}

TEST_F(ShellFlow, FaultInARunShowsTheErrorLineAndTheRunGoesOn) {
  // A capacitance of 0 divides by zero in the series RC computation; 1u
  // computes cleanly.
  const Flow faulting = RunFlow("121k<Enter>0<Enter>10<Enter>60<Enter><snap> <snap>");
  const Flow clean = RunFlow("121k<Enter>1u<Enter>10<Enter>60<Enter><snap> <snap>");
  ASSERT_EQ(faulting.snaps.size(), 2u);
  ASSERT_EQ(clean.snaps.size(), 2u);
  // The input values screen writes its key hint over the right part of the
  // line; its start is still there, white on black.
  EXPECT_EQ(TextOf(faulting.snaps[0], 25, 14, 12), kErrorMessage.substr(0, 12));
  EXPECT_TRUE(AttributeIs(faulting.snaps[0], 25, 14, 12, 0x0F));
  EXPECT_NE(TextOf(clean.snaps[0], 25, 14, 12), kErrorMessage.substr(0, 12));
  // The line stood for a second (18 ticks) before the run went on ...
  const double extraTicks =
      static_cast<double>(faulting.run.endNanos - clean.run.endNanos) / kNanosPerTick;
  EXPECT_GT(extraTicks, 16.0);
  EXPECT_LT(extraTicks, 20.0);
  // ... to its results and the prompt, whose bar covers the line.
  EXPECT_EQ(TextOf(faulting.snaps[1], 25, 8, 1), "R");
}

TEST_F(ShellFlow, RepeatAfterACircuitBlanksTheBottomRowsAndRunsTheSameKindAgain) {
  const Flow flow = RunFlow(std::string(kSeriesRcRun) + "<snap>r<snap>");
  ASSERT_EQ(flow.snaps.size(), 2u);
  const ScreenState& prompt = flow.snaps[0];
  const ScreenState& repeat = flow.snaps[1];
  EXPECT_EQ(TextOf(prompt, 25, 3, 76),
            Cp437("    [R]epeat    ▌    [L]ast menu     ▌     [M]ain menu     ▌     [E]xit     "));
  EXPECT_EQ(TextOf(repeat, 25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(AttributeIs(repeat, 25, 1, 80, 0x07));
  EXPECT_EQ(TextOf(repeat, 24, 1, 79), std::string(79, ' '));
  EXPECT_EQ(TextOf(repeat, 11, 52, 19), " Series RC Circuit ");
  // Rows 1-9 on the left were not cleared first: they are as the run left them.
  for (int row = 1; row <= 9; ++row)
    EXPECT_EQ(TextOf(repeat, row, 1, 40), TextOf(prompt, row, 1, 40));
}

TEST_F(ShellFlow, RepeatAfterAConversionBlanksRowTwentyFiveOnly) {
  const Flow flow = RunFlow(std::string(kConversion) + "<snap>R<snap>");
  ASSERT_EQ(flow.snaps.size(), 2u);
  const ScreenState& prompt = flow.snaps[0];
  const ScreenState& repeat = flow.snaps[1];
  EXPECT_EQ(TextOf(repeat, 25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TextOf(repeat, 24, 1, 80), TextOf(prompt, 24, 1, 80));
  EXPECT_EQ(CellOf(repeat, 1, 1), kComplexScreenImageCell);  // no new wipe
  EXPECT_EQ(TextOf(repeat, 22, 3, 76), TextOf(prompt, 22, 3, 76));
}

TEST_F(ShellFlow, LastMenuAndMainMenuRepaintTheirPictures) {
  struct Case {
    std::string script;
    CellWord background;
    int row, column;
    const char* text;
  };
  const Case cases[] = {
      {std::string(kSeriesRcRun) + "L", kCircuitMenuImageCell, 5, 30, "AC CIRCUITS TO SOLVE"},
      {std::string(kConversion) + "l", kComplexMenuImageCell, 7, 33, "COMPLEX NUMBERS"},
      {std::string(kConversion) + "M", kMainMenuImageCell, 6, 30, " AC CIRCUIT SOLUTIONS "},
      {std::string(kSeriesRcRun) + "m", kMainMenuImageCell, 6, 30, " AC CIRCUIT SOLUTIONS "},
      {"23", kMainMenuImageCell, 6, 30, " AC CIRCUIT SOLUTIONS "},  // the complex menu's 3
  };
  for (const Case& c : cases) {
    const Flow flow = RunFlow(c.script);
    EXPECT_EQ(flow.run.end, VirtualRunEnd::ScriptUsedUp) << c.script;
    const ScreenState& screen = flow.run.finalScreen;
    EXPECT_EQ(CellOf(screen, 1, 1), c.background) << c.script;
    EXPECT_EQ(TextOf(screen, c.row, c.column, static_cast<int>(std::string(c.text).size())), c.text)
        << c.script;
  }
}

TEST_F(ShellFlow, BothExitsEndWithSuccessAndACleanScreen) {
  struct Case {
    std::string script;
    bool barOnRowTwentyFive;
  };
  for (const Case& c : {Case{"3", false}, Case{std::string(kConversion) + "E", true},
                        Case{std::string(kSeriesRcRun) + "e", true}}) {
    const Flow flow = RunFlow(c.script + "1");  // keys after the exit are never read
    EXPECT_EQ(flow.run.end, VirtualRunEnd::ProgramExit) << c.script;
    EXPECT_EQ(flow.run.exitStatus, 0);
    const ScreenState& screen = flow.run.finalScreen;
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(TextOf(screen, row, 1, 80), std::string(80, ' ')) << c.script << " row " << row;
      EXPECT_TRUE(AttributeIs(screen, row, 1, 80, 0x07)) << c.script << " row " << row;
    }
    if (c.barOnRowTwentyFive) {
      EXPECT_EQ(TextOf(screen, 25, 3, 76).substr(0, 12), "    [R]epeat") << c.script;
    } else {
      for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(CellOf(screen, 25, column), kMainMenuImageCell) << column;
      }
    }
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_FALSE(screen.cursorVisible);
  }
}

}  // namespace
}  // namespace keldrix::testing
