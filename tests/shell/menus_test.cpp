// The main menu and the circuit menu, one screen at a time: what each
// entry paints, what the menu draws over it, and where every key leads.
#include <gtest/gtest.h>

#include "flow_support.h"
#include "shell/circuit_menu.h"
#include "shell/main_menu.h"

namespace keldrix::testing {
namespace {

// 52 is 0x34, red on cyan. The response mark uses the same colours plus the blink bit: 0x34 + 0x80
// = 0xB4.
constexpr int kMenuTextAttr = 52;
constexpr int kBlinkingRedOnCyan = 0xB4;
// A refused key sounds this note once, so counting tones of this pitch counts the refused keys.
constexpr int kChimeFirstNoteHz = 784;

// Row and column count from 1, as on the screen. The text is UTF-8 and is converted before it is
// compared.
struct Text {
  int row, column;
  const char* text;
};

// Checks characters and attribute of each text. The length is taken after the conversion to code
// page 437, because a frame character is several bytes in UTF-8 but one cell on the screen: "╞═"
// is 6 bytes and 2 cells.
void ExpectTexts(const ScreenState& screen, std::initializer_list<Text> texts, int attribute) {
  for (const Text& t : texts) {
    const std::string expected = Cp437(t.text);
    const int length = static_cast<int>(expected.size());
    EXPECT_EQ(TextOf(screen, t.row, t.column, length), expected) << t.row << "," << t.column;
    EXPECT_TRUE(AttributeIs(screen, t.row, t.column, length, attribute)) << t.text;
  }
}

// Choice 3 makes the menu return without painting anything over its picture, so the screen left
// behind still shows which asset the entry used.
TEST(MainMenu, PaintsItsPictureByTheWayItIsEntered) {
  struct Case {
    MenuEntry entry;
    CellWord background;
  };
  for (const Case& c : {Case{MenuEntry::FromStart, kMainMenuImageCell},
                        Case{MenuEntry::FromNavigation, kMainMenuImageCell},
                        Case{MenuEntry::FromHelp, kMainMenuPictureCell}}) {
    ShellFixture fixture;
    fixture.Type("3");
    MainMenu(*fixture.state, c.entry);
    const ScreenState& screen = fixture.screen();
    // The four corners lie outside the menu window, which spans rows 5 to 13 and columns 27 to 53,
    // so they show bare picture.
    for (int row : {1, 25}) {
      for (int column : {1, 80}) EXPECT_EQ(CellOf(screen, row, column), c.background);
    }
    // The clock has not ticked yet: row 22 between the tees is picture.
    EXPECT_EQ(CellOf(screen, 22, 40), c.background);
  }
}

TEST(MainMenu, DrawsWindowTextsMarkDateAndHint) {
  ShellFixture fixture;  // virtual date: 5 January 2026
  fixture.Type("3");
  MainMenu(*fixture.state, MenuEntry::FromStart);
  const ScreenState& screen = fixture.screen();
  // The positions fit together: "Select Response  [" is 18 cells from column 31, so it ends at 48.
  // The mark stands at 49 and the closing bracket at 50.
  ExpectTexts(screen,
              {{6, 30, " AC CIRCUIT SOLUTIONS "},
               {8, 30, "[1] AC Circuits"},
               {9, 30, "[2] Complex Numbers"},
               {10, 30, "[3] Return to System"},
               {12, 31, "Select Response  ["},
               {12, 50, "]"}},
              kMenuTextAttr);
  ExpectTexts(screen, {{12, 49, "_"}}, kBlinkingRedOnCyan);
  ExpectTexts(screen, {{24, 28, "   Press <F1> for Help   "}}, 0x0F);
  // The date with its blanks is 17 cells, columns 4 to 20, which puts the tees checked next at
  // columns 3 and 21. A longer month name or a two-digit day would move the right-hand one.
  ExpectTexts(screen, {{22, 4, " January 5, 2026 "}}, 0x0F);
  ExpectTexts(screen, {{22, 3, "╡"}, {22, 21, "╞"}}, 0x04);
  // The frame (yellow on cyan) and its two dividers.
  ExpectTexts(screen, {{5, 27, "╒"}, {13, 53, "╛"}, {7, 27, "╞═"}, {11, 52, "═╡"}}, 0x3E);
}

// The menu compares key codes, so keys that share a code share a choice: Alt+N gives 49 like "1",
// Alt+M gives 50 like "2", and F1 gives 59 like ";". The x after a help key closes the help page;
// without it the script would run out there.
TEST(MainMenu, EachChoiceLeadsOn) {
  struct Case {
    const char* keys;
    NextScreen next;
  };
  for (const Case& c : {Case{"1", ToCircuitMenu(MenuEntry::FromMenu)},
                        Case{"<A-n>", ToCircuitMenu(MenuEntry::FromMenu)},
                        Case{"2", ToComplexMenu(MenuEntry::FromMenu)},
                        Case{"<A-m>", ToComplexMenu(MenuEntry::FromMenu)}, Case{"3", ToExit()},
                        Case{"<F1>x", ToMainMenu(MenuEntry::FromHelp)},
                        Case{";x", ToMainMenu(MenuEntry::FromHelp)}}) {
    // A fresh fixture for each case keeps one case's tones and leftover keys out of the next.
    ShellFixture fixture;
    fixture.Type(c.keys);
    EXPECT_EQ(MainMenu(*fixture.state, MenuEntry::FromStart), c.next) << c.keys;
    EXPECT_EQ(fixture.TonesOf(kChimeFirstNoteHz), 0) << c.keys;
  }
}

// The main menu has to leave the complete circuits picture behind, because the circuit menu paints
// no background of its own when it is entered with FromMenu.
TEST(MainMenu, ChoiceOneWipesInTheCircuitsPicture) {
  ShellFixture fixture;
  fixture.Type("1");
  MainMenu(*fixture.state, MenuEntry::FromStart);
  // ASSERT stops at the first wrong cell; EXPECT could report up to 2000 of them.
  for (int i = 0; i < kScreenCellCount; ++i) {
    ASSERT_EQ(fixture.screen().cells[i], kCircuitMenuImageCell) << i;
  }
}

TEST(MainMenu, HelpPagePausesTheClockUntilTheMenuReturns) {
  ShellFixture fixture;
  // The snap falls between F1 and x, while the help page is still up. By the time MainMenu
  // returns, that page has been closed.
  fixture.Type("<F1><snap>x");
  ScreenState help;
  fixture.platform.OnSnap([&](const ScreenState& screen) { help = screen; });
  MainMenu(*fixture.state, MenuEntry::FromStart);
  EXPECT_EQ(CellOf(help, 1, 1), kHelpPageCells[0]);
  // The clock is left paused, not stopped, so that a tick which fell due during the help page is
  // held and drawn as soon as the clock is started again.
  EXPECT_EQ(fixture.state->clock.state(), MenuClock::State::Paused);
}

TEST(MainMenu, RefusedKeysChimeAndLeaveTheScreenAlone) {
  ShellFixture fixture;
  // Seven keys are refused between the two snaps: 4, A, 0, Up, F2, Esc and Backspace. The final 3
  // is accepted and lets the menu return.
  fixture.Type("<snap>4A0<Up><F2><Esc><BS><snap>3");
  std::vector<ScreenState> snaps;
  fixture.platform.OnSnap([&](const ScreenState& screen) { snaps.push_back(screen); });
  EXPECT_EQ(MainMenu(*fixture.state, MenuEntry::FromStart), ToExit());
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].cells, snaps[1].cells);
  EXPECT_EQ(fixture.TonesOf(kChimeFirstNoteHz), 7);
}

// With FromMenu the background is whatever was on the screen before. Here that is the blank screen
// of start-up; in a real run it is the picture the main menu has wiped in.
TEST(CircuitMenu, PaintsItsPictureByTheWayItIsEntered) {
  struct Case {
    MenuEntry entry;
    CellWord background;
  };
  const CellWord cleared = MakeCellWord(' ', 0x07);  // as start-up left the screen
  for (const Case& c :
       {Case{MenuEntry::FromMenu, cleared}, Case{MenuEntry::FromNavigation, kCircuitMenuImageCell},
        Case{MenuEntry::FromHelp, kCircuitMenuPictureCell}}) {
    ShellFixture fixture;
    fixture.Type("9");
    // Choice 9 returns with this menu's screen still in place, and the main menu then paints its
    // own picture. Choices 1 to 8 could not be used here, since they clear rows 1 to 24.
    CircuitMenu(*fixture.state, c.entry);
    EXPECT_EQ(CellOf(fixture.screen(), 1, 1), c.background);
    // Column 5 of row 22 lies inside the date field of the main menu, columns 4 to 20.
    EXPECT_EQ(CellOf(fixture.screen(), 22, 5), c.background);  // no date here
  }
}

TEST(CircuitMenu, DrawsWindowTextsMarkAndHint) {
  ShellFixture fixture;
  fixture.Type("9");
  CircuitMenu(*fixture.state, MenuEntry::FromNavigation);
  const ScreenState& screen = fixture.screen();
  ExpectTexts(screen,
              {{5, 30, "AC CIRCUITS TO SOLVE"},
               {7, 28, "[1] - Series RL Circuit"},
               {8, 28, "[2] - Series RC Circuit"},
               {9, 28, "[3] - Series LC Circuit"},
               {10, 28, "[4] - Series RLC Circuit"},
               {11, 28, "[5] - Parallel RL Circuit"},
               {12, 28, "[6] - Parallel RC Circuit"},
               {13, 28, "[7] - Parallel LC Circuit"},
               {14, 28, "[8] - Parallel RLC Circuit"},
               {15, 28, "[9] - Return to Main Menu"},
               {17, 31, "Select Response  ["},
               {17, 50, "]"}},
              kMenuTextAttr);
  ExpectTexts(screen, {{17, 49, "_"}}, kBlinkingRedOnCyan);
  // The hint fills the same 25 cells as on the main menu, columns 28 to 52, but here it has tees
  // at its ends and is red throughout.
  ExpectTexts(screen, {{24, 28, "╡  Press <F1> for Help  ╞"}}, 0x04);
  // Opposite corners and the ends of both dividers fix the window at rows 4 to 18 and columns 24
  // to 57.
  ExpectTexts(screen, {{4, 24, "╒"}, {18, 57, "╛"}, {6, 24, "╞═"}, {16, 56, "═╡"}}, 0x3E);
}

TEST(CircuitMenu, EachChoiceLeadsOn) {
  struct Case {
    const char* keys;
    NextScreen next;
  };
  // Choice 9 leads to the main menu with FromStart, not FromNavigation, although both entries show
  // the same image file.
  const Case cases[] = {
      {"1", ToCircuitRun(CircuitKind::SeriesRL)},     {"2", ToCircuitRun(CircuitKind::SeriesRC)},
      {"3", ToCircuitRun(CircuitKind::SeriesLC)},     {"4", ToCircuitRun(CircuitKind::SeriesRLC)},
      {"5", ToCircuitRun(CircuitKind::ParallelRL)},   {"6", ToCircuitRun(CircuitKind::ParallelRC)},
      {"7", ToCircuitRun(CircuitKind::ParallelLC)},   {"8", ToCircuitRun(CircuitKind::ParallelRLC)},
      {"<A-n>", ToCircuitRun(CircuitKind::SeriesRL)}, {"9", ToMainMenu(MenuEntry::FromStart)},
      {"<F1>x", ToCircuitMenu(MenuEntry::FromHelp)},  {";x", ToCircuitMenu(MenuEntry::FromHelp)},
  };
  for (const Case& c : cases) {
    ShellFixture fixture;
    fixture.Type(c.keys);
    EXPECT_EQ(CircuitMenu(*fixture.state, MenuEntry::FromNavigation), c.next) << c.keys;
    EXPECT_EQ(fixture.TonesOf(kChimeFirstNoteHz), 0) << c.keys;
  }
}

TEST(CircuitMenu, ACircuitChoiceClearsTheScreenAndStopsTheClock) {
  ShellFixture fixture;
  // 19 ticks are about 1.04 seconds, just past the first tick of the clock. Its text is therefore
  // on row 22 and has to go with the rest.
  fixture.Type("<wait 19>2");  // the clock has ticked before the choice
  CircuitMenu(*fixture.state, MenuEntry::FromNavigation);
  EXPECT_EQ(fixture.state->clock.state(), MenuClock::State::Stopped);
  // The clear uses the console's current colours, so the expected attribute is read from the
  // console after the menu has returned.
  const CellWord blank = MakeCellWord(' ', fixture.state->console.currentAttribute());
  for (int i = 0; i < 24 * kScreenColumnCount; ++i)
    ASSERT_EQ(fixture.screen().cells[i], blank) << i;
  // The clear stops after 24 rows of 80 cells, and row 25 keeps the menu's picture.
  EXPECT_EQ(CellOf(fixture.screen(), 25, 1), kCircuitMenuImageCell);
}

TEST(CircuitMenu, RefusedKeysChime) {
  ShellFixture fixture;
  // Six keys are refused, then 9 leaves the menu.
  fixture.Type("0a<F2><Esc><Enter><Down>9");
  EXPECT_EQ(CircuitMenu(*fixture.state, MenuEntry::FromMenu), ToMainMenu(MenuEntry::FromStart));
  EXPECT_EQ(fixture.TonesOf(kChimeFirstNoteHz), 6);
}

TEST(CircuitMenu, ClearsThePreviousCircuitsNumbers) {
  ShellFixture fixture;
  CircuitInputs& in = fixture.state->circuitInputs;
  CircuitResults& out = fixture.state->circuitResults;
  // A new state may hold zeros already, so the input and the ten results are first given other
  // values. Otherwise the test would pass even if nothing were cleared.
  in.voltage = 120;
  for (float* value : {&out.resistorVoltageDrop, &out.capacitorVoltageDrop, &out.impedance,
                       &out.inductorVoltageDrop, &out.truePower, &out.phaseAngle, &out.powerFactor,
                       &out.inductiveReactance, &out.capacitiveReactance, &out.resonantFrequency}) {
    *value = 7.5f;
  }
  // Only the menu runs here, not the circuit it leads to, so the zeros must be in place by the
  // time the menu returns.
  fixture.Type("4");
  CircuitMenu(*fixture.state, MenuEntry::FromNavigation);
  EXPECT_EQ(in.voltage, 0);
  for (float value : {out.resistorVoltageDrop, out.capacitorVoltageDrop, out.impedance,
                      out.inductorVoltageDrop, out.truePower, out.phaseAngle, out.powerFactor,
                      out.inductiveReactance, out.capacitiveReactance, out.resonantFrequency}) {
    EXPECT_EQ(value, 0);
  }
}

}  // namespace
}  // namespace keldrix::testing
