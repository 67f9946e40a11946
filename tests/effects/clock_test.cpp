// The time and date texts, and where ShowClockTime and ShowDate put them:
// the 12-hour clock around noon and midnight, the month names with their
// blanks, and the date's tees in the frame colours.
#include <gtest/gtest.h>

#include "effects/clock_text.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "support/screen_text.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

// Checks the time and date texts first as plain strings, then as cells on a console whose virtual
// clock moves only when the test advances it. Midnight and the turn of the year are therefore
// reached exactly. The screen tests also look at the cells beside the text and at the cursor and
// colours left behind, where the clock and the date differ.
TEST(ClockTimeText, TwelveHourClockIsAlwaysThirteenCharacters) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  // Hours 0 and 12 both show as 12. A one-digit hour gets a second blank before AM or PM, which
  // keeps the width at 13, so a new time covers the old one completely.
  const Case cases[] = {
      {0, 15, 7, " 12:15:07 AM "},   {0, 0, 0, " 12:00:00 AM "},  {9, 5, 30, " 9:05:30  AM "},
      {11, 59, 59, " 11:59:59 AM "}, {12, 0, 0, " 12:00:00 PM "}, {12, 30, 1, " 12:30:01 PM "},
      {13, 45, 10, " 1:45:10  PM "}, {22, 0, 9, " 10:00:09 PM "}, {23, 59, 59, " 11:59:59 PM "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockTimeText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(ClockTimeText(c.h, c.m, c.s).size(), 13u);
  }
}

TEST(ShowClockTime, WritesTheTimeOfDayAndFollowsItPastMidnight) {
  VirtualPlatform platform({2025, 12, 31, 23, 59, 59});
  TextConsole console(platform);
  console.SetTextColours(testing::ColoursOf(7, 1));
  platform.Advance(999'000'000);  // still 23:59:59

  ShowClockTime(console, 22, 34, testing::ColoursOf(10, 0));
  EXPECT_EQ(testing::TextOf(console.screen(), 22, 34, 13), " 11:59:59 PM ");
  for (int column = 34; column < 47; ++column) {
    EXPECT_EQ(AttributeOf(console.CellAt(22, column)), 10) << column;
  }
  // Thirteen cells from column 34 end at column 46; the next one must still be untouched.
  EXPECT_EQ(CharacterOf(console.CellAt(22, 47)), 0);
  // The cursor is left at the clock's place; the console colours are not used.
  EXPECT_EQ(console.cursorRow(), 22);
  EXPECT_EQ(console.cursorColumn(), 34);
  EXPECT_EQ(console.currentAttribute(), TextAttrOf(testing::ColoursOf(7, 1)));

  // This last millisecond completes the second and brings the clock to exactly midnight.
  platform.Advance(1'000'000);
  ShowClockTime(console, 22, 34, testing::ColoursOf(14, 1));
  EXPECT_EQ(testing::TextOf(console.screen(), 22, 34, 13), " 12:00:00 AM ");
  // The background goes in the high four bits and the foreground in the low four: 1 * 16 + 14 is
  // 30.
  EXPECT_EQ(AttributeOf(console.CellAt(22, 34)), 1 * 16 + 14);
}

TEST(DateText, MonthNameWithBlanksThenDayAndYear) {
  EXPECT_EQ(DateText(1995, 12, 10), " December 10, 1995 ");
  EXPECT_EQ(DateText(1995, 1, 5), " January 5, 1995 ");
  EXPECT_EQ(DateText(2026, 5, 25), " May 25, 2026 ");
  EXPECT_EQ(DateText(2024, 9, 30), " September 30, 2024 ");
  // Months outside 1 to 12 raise a Fault rather than give a text.
  EXPECT_THROW(DateText(1995, 13, 1), Fault);
  EXPECT_THROW(DateText(1995, 0, 1), Fault);
}

TEST(ShowDate, DateBetweenTeesInTheFrameColours) {
  VirtualPlatform platform({1995, 12, 10, 8, 0, 0});
  TextConsole console(platform);
  // The column given is that of the date, not of the left tee. The text has 19 characters and
  // fills columns 4 to 22, so the tees fall on 3 and 23.
  ShowDate(console, testing::ColoursOf(15, 0), testing::ColoursOf(4, 0), 22, 4);
  const std::string date = " December 10, 1995 ";
  // Screen cells hold code page 437 bytes, so the tees are converted from UTF-8 before comparing;
  // the date is plain ASCII and needs no conversion.
  EXPECT_EQ(testing::TextOf(console.screen(), 22, 3, 21),
            Cp437FromUtf8("╡") + date + Cp437FromUtf8("╞"));
  EXPECT_EQ(AttributeOf(console.CellAt(22, 3)), TextAttrOf(testing::ColoursOf(4, 0)));
  EXPECT_EQ(AttributeOf(console.CellAt(22, 23)), TextAttrOf(testing::ColoursOf(4, 0)));
  for (int column = 4; column < 23; ++column) {
    EXPECT_EQ(AttributeOf(console.CellAt(22, column)), 15) << column;
  }
  EXPECT_EQ(CharacterOf(console.CellAt(22, 24)), 0);
  // The tees are console writes: the cursor stands after the right one, in
  // the frame colours.
  EXPECT_EQ(console.cursorColumn(), 24);
  EXPECT_EQ(console.currentAttribute(), TextAttrOf(testing::ColoursOf(4, 0)));
}

TEST(ShowDate, ShowsTheNewDayAfterMidnight) {
  VirtualPlatform platform({1995, 12, 31, 23, 59, 59});
  TextConsole console(platform);
  platform.Advance(1'000'000'000);
  ShowDate(console, testing::ColoursOf(15, 1), testing::ColoursOf(4, 1), 1, 2);
  // The shorter date pulls the right tee in: 17 characters and two tees make 19 cells.
  EXPECT_EQ(testing::TextOf(console.screen(), 1, 1, 19),
            Cp437FromUtf8("╡") + " January 1, 1996 " + Cp437FromUtf8("╞"));
}

}  // namespace
}  // namespace keldrix
