// FastPrint (direct cells) and PrintAt (colours, centring, cursor).
#include "toolkit/fast_print.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "support/screen_text.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

// Every test prints onto a screen filled with one mark, so the number of cells that differ from it
// tells exactly how much was written, stray cells included. FastPrint is expected to leave cursor
// and colours alone, while PrintAt moves the cursor behind its text and keeps its colours set.
// PrintAt also stores the column it computed in the caller's variable, even when it then faults.
constexpr CellWord kMark = MakeCellWord('#', 0x5E);

class PrintTest : public ::testing::Test {
 protected:
  // The table tests also call this between cases. It restores the cells only; cursor and colours
  // stay as the last case left them.
  void SetUp() override {
    for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, kMark);
  }
  // The characters of `length` cells from (row, column).
  std::string Text(int row, int column, int length) const {
    return testing::TextOf(console.screen(), row, column, length);
  }
  int ChangedCells() const { return testing::ChangedCells(console.screen(), kMark); }
  VirtualPlatform platform;
  TextConsole console{platform};
};

TEST_F(PrintTest, FastPrintWritesCellsAndLeavesCursorAndColours) {
  console.SetTextColours(testing::ColoursOf(2, 0));
  console.MoveCursor(10, 10);
  FastPrint(console, "", {3, 3}, 0x4F);
  EXPECT_EQ(ChangedCells(), 0);

  // Two cells are left in row 1, so 'c' goes on at the start of row 2.
  FastPrint(console, "abc", {1, 79}, 0x1F1E);  // only the low byte is the attribute
  EXPECT_EQ(console.CellAt(1, 79), MakeCellWord('a', 0x1E));
  EXPECT_EQ(console.CellAt(1, 80), MakeCellWord('b', 0x1E));
  EXPECT_EQ(console.CellAt(2, 1), MakeCellWord('c', 0x1E));
  EXPECT_EQ(ChangedCells(), 3);

  console.WriteText("z", false);  // goes on where the cursor was, in its colours
  EXPECT_EQ(console.CellAt(10, 10), MakeCellWord('z', 2));
}

TEST_F(PrintTest, FastPrintDropsWhatRunsPastTheLastCell) {
  // Only two cells remain on the screen. The count of 2 also rules out that "ZW" wrapped round to
  // the top.
  FastPrint(console, "XYZW", {25, 79}, 7);
  EXPECT_EQ(Text(25, 79, 2), "XY");
  EXPECT_EQ(ChangedCells(), 2);
}

TEST_F(PrintTest, PrintAtCentresAndStoresTheColumn) {
  struct Case {
    int column;  // as passed
    int length;
    int start;  // computed and stored back
  };
  // The start is the centre minus half the length, rounded down: 40 - 79 / 2 = 1, 60 - 11 / 2 =
  // 55. Column 0 centres on 40, a negative column on its absolute value, and a positive one is the
  // start itself.
  const Case cases[] = {
      {0, 5, 38},    {0, 4, 38},    {0, 79, 1}, {0, 0, 40},  {0, 1, 40},
      {-60, 10, 55}, {-60, 11, 55}, {-1, 1, 1}, {12, 6, 12},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string text(static_cast<std::size_t>(c.length), 'm');
    // A copy, because PrintAt overwrites it and the messages still need the value passed.
    int column = c.column;
    PrintAt(console, 6, column, testing::ColoursOf(15, 1), text);
    EXPECT_EQ(column, c.start) << c.column << "/" << c.length;
    EXPECT_EQ(Text(6, c.start, c.length), text);
    EXPECT_EQ(ChangedCells(), c.length);
    EXPECT_EQ(console.cursorRow(), 6);
    EXPECT_EQ(console.cursorColumn(), c.start + c.length);
  }
}

TEST_F(PrintTest, PrintAtFaultsOnTextsThatCannotBePlacedAfterStoringTheColumn) {
  struct Case {
    int column, length, stored;
  };
  // 40 - 80 / 2 = 0 and 10 - 30 / 2 = -5 are stored although no text can start there. For length
  // 82 the variable ends as -40, the screen centre in its negative form, not as a start of 40 - 41
  // = -1.
  const Case cases[] = {{0, 80, 0}, {0, 82, -40}, {-1, 3, 0}, {-10, 30, -5}, {81, 1, 81}};
  for (const Case& c : cases) {
    SetUp();
    int column = c.column;
    try {
      PrintAt(console, 3, column, testing::ColoursOf(7, 0),
              std::string(static_cast<std::size_t>(c.length), 'q'));
      // Does not leave the test, so the stored column and the untouched screen are still checked.
      ADD_FAILURE() << "no fault for " << c.column << "/" << c.length;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::IllegalArgument);
    }
    EXPECT_EQ(column, c.stored) << c.column << "/" << c.length;
    EXPECT_EQ(ChangedCells(), 0);
  }
}

TEST_F(PrintTest, PrintAtReusesTheStoredColumn) {
  int column = 0;
  PrintAt(console, 2, column, testing::ColoursOf(7, 0), "abcde");
  ASSERT_EQ(column, 38);
  // The stored 38 is positive and therefore taken as a plain start; to centre again a caller has
  // to set the column back to 0.
  PrintAt(console, 3, column, testing::ColoursOf(7, 0), "xy");  // centred would start at 39
  EXPECT_EQ(Text(3, 38, 2), "xy");
  EXPECT_EQ(column, 38);
}

TEST_F(PrintTest, PrintAtColoursStayForLaterConsoleWrites) {
  // Background 3 gives 3 * 16 = 48 and foreground 20 is 16 + 4, where the 16 becomes the top bit:
  // 128 + 48 + 4 = 180.
  PrintAt(console, 4, 10, testing::ColoursOf(20, 3), "hi");
  EXPECT_EQ(console.CellAt(4, 10), MakeCellWord('h', 180));
  console.WriteText("!", false);
  EXPECT_EQ(console.CellAt(4, 12), MakeCellWord('!', 180));
  EXPECT_EQ(console.currentAttribute(), 180);
}

}  // namespace
}  // namespace keldrix
