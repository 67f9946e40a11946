// The text console: colours, clearing, the cursor and console writes.
#include <gtest/gtest.h>

#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "toolkit/fault.h"
#include "toolkit/text_console.h"

namespace keldrix {
namespace {

// Tests the text console by drawing on a virtual platform and reading back cells and cursor. Tests
// that must show what stays untouched first fill the screen with this mark, whose character and
// colours differ from those the tests then write. The cases cover attribute bytes, clearing,
// cursor moves and shapes, wrapping, and writes or reads beyond the screen edges.
constexpr CellWord kMark = MakeCellWord('#', 0x5E);  // stands for "what was there"

class ConsoleTest : public ::testing::Test {
 protected:
  void FillScreen(CellWord cell) {
    for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, cell);
  }
  // Declared before the console, which is constructed from it and so must come second.
  VirtualPlatform platform;
  TextConsole console{platform};
};

TEST(TextAttrTest, ColourNumbersBecomeAttributes) {
  struct Case {
    int foreground, background;
    int attribute;
  };
  // A foreground of 16 or more sets the blink bit: 20 on 3 is 128 for blinking, plus 3 * 16, plus
  // 4, which makes 180.
  const Case cases[] = {
      {7, 0, 0x07},  {15, 1, 0x1F}, {0, 7, 0x70}, {20, 3, 180},
      {16, 0, 0x80}, {31, 7, 0xFF}, {12, 7, 124}, {14, 8, 0x0E},  // background 8 is black
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextAttrOf(testing::ColoursOf(c.foreground, c.background)), c.attribute)
        << c.foreground << " on " << c.background;
  }
}

TEST_F(ConsoleTest, ClearScreenBlanksRowsOneToTwentyFourInTheCurrentColours) {
  FillScreen(kMark);
  // Starts away from the top left corner, so that the cursor check at the end proves that clearing
  // moved it there.
  console.MoveCursor(12, 30);
  console.SetTextColours(testing::ColoursOf(14, 1));
  console.ClearScreen();
  for (int column = 1; column <= 80; ++column) {
    for (int row = 1; row <= 24; ++row)
      ASSERT_EQ(console.CellAt(row, column), MakeCellWord(' ', 0x1E));
    EXPECT_EQ(console.CellAt(25, column), kMark) << column;
  }
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, MoveCursorRefusesPositionsOffTheScreen) {
  for (auto [row, column] : {std::pair{1, 1}, {25, 80}, {1, 80}, {25, 1}}) {
    console.MoveCursor(row, column);
    EXPECT_EQ(console.cursorRow(), row);
    EXPECT_EQ(console.cursorColumn(), column);
  }
  // A known position, so that a refused move which still shifted the cursor would show up below.
  console.MoveCursor(7, 9);
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, 40}, {10, -5}}) {
    try {
      console.MoveCursor(row, column);
      ADD_FAILURE() << "no fault for " << row << "," << column;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::IllegalArgument);
    }
    EXPECT_EQ(console.cursorRow(), 7);
    EXPECT_EQ(console.cursorColumn(), 9);
  }
}

TEST_F(ConsoleTest, CursorShapeKeepsThePosition) {
  console.MoveCursor(3, 4);
  console.SetCursorShape(true, {1, 7});
  EXPECT_TRUE(console.screen().cursorVisible);
  EXPECT_EQ(LookOf(console.screen()), CursorLook::Block);
  console.SetCursorShape(true, {6, 7});
  EXPECT_EQ(LookOf(console.screen()), CursorLook::Underline);
  // Same scan lines as the underline just before, so only the visibility flag can account for the
  // hidden look.
  console.SetCursorShape(false, {6, 7});
  EXPECT_EQ(LookOf(console.screen()), CursorLook::Hidden);
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 4);
}

TEST_F(ConsoleTest, WriteTextWrapsAfterColumnEightyAndEndsLines) {
  console.SetTextColours(testing::ColoursOf(10, 0));
  console.MoveCursor(4, 79);
  console.WriteText("abc", false);
  EXPECT_EQ(console.CellAt(4, 79), MakeCellWord('a', 10));
  EXPECT_EQ(console.CellAt(4, 80), MakeCellWord('b', 10));
  EXPECT_EQ(console.CellAt(5, 1), MakeCellWord('c', 10));
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 2);
  // With true the line ends after the text: d goes to column 2 of row 5, then the cursor drops to
  // the start of row 6.
  console.WriteText("d", true);
  EXPECT_EQ(console.CellAt(5, 2), MakeCellWord('d', 10));
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ConsoleTest, WritesPastTheLastCellAreDropped) {
  FillScreen(kMark);
  console.SetTextColours(testing::ColoursOf(7, 0));
  console.MoveCursor(25, 79);
  // Only x and y fit, in columns 79 and 80; z and the whole second text are dropped.
  console.WriteText("xyz", true);
  console.WriteText("more text", true);
  EXPECT_EQ(console.CellAt(25, 79), MakeCellWord('x', 7));
  EXPECT_EQ(console.CellAt(25, 80), MakeCellWord('y', 7));
  // Everything before the last two cells must still hold the mark, which also rules out scrolling.
  for (int k = 0; k < kScreenCellCount - 2; ++k) ASSERT_EQ(console.screen().cells[k], kMark) << k;
  EXPECT_EQ(LookOf(console.screen()), CursorLook::Hidden);

  console.PutCell(-1, 0);
  console.PutCell(kScreenCellCount, 0);
  // A position cut down to 32 bits would become 0 here and overwrite the first cell, which the
  // next check would notice.
  console.PutCell(1L << 40, 0);
  EXPECT_EQ(console.CellAt(1, 1), kMark);
  EXPECT_EQ(console.CellAt(0, 1), 0);
  EXPECT_EQ(console.CellAt(26, 1), 0);
  // Taken as a plain offset, column 81 of row 1 would be the first cell of row 2, which holds the
  // mark; 0 shows that the column itself is checked.
  EXPECT_EQ(console.CellAt(1, 81), 0);
}

}  // namespace
}  // namespace keldrix
