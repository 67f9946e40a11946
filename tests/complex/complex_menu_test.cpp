// The complex numbers menu: its window and texts, the three choices and
// what each leaves the clock doing, refused keys and the help page.
#include "complex/complex_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::AttributeIs;
using testing::HelpPageMarker;
using testing::kComplexMenuMarker;
using testing::ScreenFixture;
using testing::Snapshots;
using testing::TextAt;

// Rows and columns count from 1. The window covers rows 6 to 14 and columns 25 to 56, so a full
// line is 32 cells: two borders around 30. An attribute holds the background in its high digit and
// the text colour in its low one: 0x34 is red on cyan, and 0xB4 is the same with the blink bit,
// 0x80, added.
void ExpectMenu(const ScreenState& screen) {
  EXPECT_EQ(TextAt(screen, 6, 25, 3), "╒══");
  EXPECT_EQ(TextAt(screen, 14, 56, 1), "╛");
  EXPECT_EQ(AttrAt(screen, 6, 25), 0x3E);
  EXPECT_EQ(TextAt(screen, 7, 26, 30), "       COMPLEX NUMBERS        ");
  EXPECT_TRUE(AttributeIs(screen, 7, 33, 15, 0x34));
  std::string divider = "╞";
  for (int k = 0; k < 30; ++k) divider += "═";
  EXPECT_EQ(TextAt(screen, 8, 25, 32), divider + "╡");
  EXPECT_EQ(TextAt(screen, 9, 30, 21), "[1] Solve for R --► P");
  EXPECT_EQ(TextAt(screen, 10, 30, 21), "[2] Solve for P --► R");
  EXPECT_EQ(TextAt(screen, 11, 30, 19), "[3] Go To Main Menu");
  EXPECT_TRUE(AttributeIs(screen, 9, 30, 21, 0x34));
  EXPECT_EQ(TextAt(screen, 12, 25, 1), "╞");
  EXPECT_EQ(TextAt(screen, 13, 32, 21), "Select Response   [_]");
  EXPECT_EQ(AttrAt(screen, 13, 51), 0xB4);  // blinking red on cyan
  EXPECT_EQ(TextAt(screen, 24, 28, 25), "╡  Press <F1> for Help  ╞");
  EXPECT_TRUE(AttributeIs(screen, 24, 28, 25, 0x04));
}

// One key as the keyboard delivers it, with the choice it must return and the state it must leave
// the clock in.
struct ChoiceCase {
  std::string key;
  ComplexMenuChoice choice;
  MenuClock::State clockAfter;
};

class MenuChoices : public ::testing::TestWithParam<ChoiceCase> {};

// The key is queued before the menu is shown, since the call returns only once a choice is made.
// The window is checked after the return, so the menu must leave it standing, and an accepted key
// must sound no tone.
TEST_P(MenuChoices, ReturnTheChoiceAndStopTheClockForAConversion) {
  const ChoiceCase c = GetParam();
  ScreenFixture f;
  MenuClock clock{f.scheme};
  f.platform.AppendKey(c.key);
  EXPECT_EQ(ShowComplexMenu(f.context, clock), c.choice);
  EXPECT_EQ(clock.state(), c.clockAfter);
  ExpectMenu(f.console.screen());
  EXPECT_TRUE(f.platform.Tones().empty());
}

// The two-character key needs its length given, or the string would end at the leading NUL. Scan
// code 50 is 0x32, the character 2, so Alt+M picks the same entry as the key 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoices,
    ::testing::Values(
        ChoiceCase{"1", ComplexMenuChoice::RectangularToPolar, MenuClock::State::Stopped},
        ChoiceCase{"2", ComplexMenuChoice::PolarToRectangular, MenuClock::State::Stopped},
        ChoiceCase{"3", ComplexMenuChoice::MainMenu, MenuClock::State::Running},
        // Only the last character of a key counts: Alt+M is scan code 50.
        ChoiceCase{std::string("\0\x32", 2), ComplexMenuChoice::PolarToRectangular,
                   MenuClock::State::Stopped}));

TEST(ComplexMenu, RefusedKeysChimeAndLeaveTheScreen) {
  ScreenFixture f;
  MenuClock clock{f.scheme};
  Snapshots snaps(f.platform);
  f.platform.AppendSnap();
  // Three keys are refused: 4, a and Up, whose last character is 0x48, the letter H. The snapshots
  // on either side show the screen before and after them, and the 1 then ends the menu.
  f.Type("4a");
  f.platform.AppendKey(std::string("\0\x48", 2));  // Up
  f.platform.AppendSnap();
  f.Type("1");
  EXPECT_EQ(ShowComplexMenu(f.context, clock), ComplexMenuChoice::RectangularToPolar);

  ASSERT_EQ(snaps.screens.size(), 2u);
  for (int row = 1; row <= 25; ++row) {
    if (row == 22) continue;  // the clock's row
    EXPECT_EQ(TextAt(snaps.screens[1], row, 1, 80), TextAt(snaps.screens[0], row, 1, 80)) << row;
  }
  // Two notes for each of the three refused keys.
  ASSERT_EQ(f.platform.Tones().size(), 6u);
  EXPECT_EQ(f.platform.Tones()[0].hertz, 784);
  EXPECT_EQ(f.platform.Tones()[1].hertz, 523);
}

// The order of the queue is the test: F1 opens the page, the first snapshot catches it, the 2 is
// used up in closing it, and the second snapshot sees the menu again. If the 2 reached the menu,
// the call would return a conversion and stop the clock.
TEST(ComplexMenu, HelpPageThenTheMenuRedrawnFromTheLibrary) {
  ScreenFixture f;
  MenuClock clock{f.scheme};
  Snapshots snaps(f.platform);
  f.platform.AppendKey(std::string("\0\x3B", 2));  // F1
  f.platform.AppendSnap();
  f.Type("2");  // ends the help page, chooses nothing
  f.platform.AppendSnap();
  f.Type("3");
  EXPECT_EQ(ShowComplexMenu(f.context, clock), ComplexMenuChoice::MainMenu);
  EXPECT_EQ(clock.state(), MenuClock::State::Running);

  ASSERT_EQ(snaps.screens.size(), 2u);
  const ScreenState& help = snaps.screens[0];
  EXPECT_EQ(TextAt(help, 1, 1, 80), std::string(80, HelpPageMarker(2)));
  EXPECT_EQ(TextAt(help, 24, 24, 28), "Press any key to continue...");

  const ScreenState& again = snaps.screens[1];
  // Rows 1 and 25 and the 24 cells left of the window lie outside what the menu draws, so the
  // marker there shows that the whole background was put back after the help page, not just the
  // window.
  EXPECT_EQ(TextAt(again, 1, 1, 80), std::string(80, kComplexMenuMarker));
  EXPECT_EQ(TextAt(again, 25, 1, 80), std::string(80, kComplexMenuMarker));
  EXPECT_EQ(TextAt(again, 6, 1, 24), std::string(24, kComplexMenuMarker));
  ExpectMenu(again);
}

}  // namespace
}  // namespace keldrix
