// DrawWindow, DrawDivider and ExplodeWindow, compared cell by cell.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "toolkit/draw_window.h"
#include "toolkit/explode_window.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

// No drawing in these tests uses attribute 0x5E, so a cell still holding this word was not
// written, and a cell that lost it was.
constexpr CellWord kMark = MakeCellWord('#', 0x5E);

// Only the first byte is taken, so pass a single glyph. A conversion that comes out empty makes
// at() throw instead of giving a wrong code.
std::uint8_t Code(const char* utf8Glyph) {
  const std::string code = Cp437FromUtf8(utf8Glyph);
  return static_cast<std::uint8_t>(code.at(0));
}

class WindowTest : public ::testing::Test {
 protected:
  // Tests also call this by hand between cases. It has to reset the screen and the expectations
  // together, because Verify compares the whole screen and leftovers from an earlier case would
  // fail the next one. The cursor position and attribute 2 set here are the values Verify looks
  // for at its end.
  void SetUp() override {
    for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, kMark);
    console.SetTextColours(testing::ColoursOf(2, 0));
    console.MoveCursor(20, 20);
    expected.clear();
  }
  // Records what a cell must hold; Verify then checks those cells and that
  // every other cell still holds the mark.
  void Expect(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    // A later call for the same cell replaces the earlier one. Tests rely on this to lay down
    // blanks or a line first and then put corners, sides or a title over part of it.
    expected[{row, column}] = MakeCellWord(character, attribute);
  }
  // A count of zero or less records nothing.
  void ExpectRun(int row, int column, int count, std::uint8_t character, std::uint8_t attribute) {
    for (int k = 0; k < count; ++k) Expect(row, column + k, character, attribute);
  }
  void Verify() {
    for (int row = 1; row <= kScreenRowCount; ++row) {
      for (int column = 1; column <= kScreenColumnCount; ++column) {
        const auto found = expected.find({row, column});
        const CellWord want = found == expected.end() ? kMark : found->second;
        // A failed ASSERT leaves Verify but not the test that called it. The first wrong cell is
        // therefore the only one reported, the cursor checks are skipped, and the test goes on to
        // its next case.
        ASSERT_EQ(console.CellAt(row, column), want) << "row " << row << " column " << column;
      }
    }
    // Direct cell writes leave the cursor and the colours alone.
    EXPECT_EQ(console.cursorRow(), 20);
    EXPECT_EQ(console.cursorColumn(), 20);
    EXPECT_EQ(console.currentAttribute(), 2);
  }
  // Passes only when the drawing throws a Fault of kind IllegalArgument. It says nothing about the
  // screen, so follow it with Verify to pin down what was drawn before the fault.
  void ExpectFault(const std::function<void()>& draw) {
    try {
      draw();
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::IllegalArgument);
    }
  }

  // Must stay declared before the console, which is constructed from it: members are initialised
  // in declaration order.
  VirtualPlatform platform;
  TextConsole console{platform};
  // Keyed by row and column, both counted from 1. A cell with no entry is expected to hold the
  // mark.
  std::map<std::pair<int, int>, CellWord> expected;
};

// The glyphs are UTF-8 text, several bytes each. Convert the string with Cp437FromUtf8 before
// indexing it; after that one byte is one glyph.
struct FrameGlyphs {
  const char* corners;  // top left, top right, bottom left, bottom right
  const char* horizontal;
  const char* vertical;
};
constexpr FrameGlyphs kDoubleFrame{"╔╗╚╝", "═", "║"};
constexpr FrameGlyphs kDoubleAcrossFrame{"╒╕╘╛", "═", "│"};
constexpr FrameGlyphs kDoubleDownFrame{"╓╖╙╜", "─", "║"};
constexpr FrameGlyphs kSingleFrame{"┌┐└┘", "─", "│"};

TEST_F(WindowTest, EveryWindowStyleDrawsItsFrameShadowAndBlankInterior) {
  struct Case {
    Frame frame;
    const FrameGlyphs* glyphs;
    Shadow shadow;
  };
  const Case cases[] = {
      {Frame::DoubleLines, &kDoubleFrame, Shadow::Without},
      {Frame::DoubleHorizontals, &kDoubleAcrossFrame, Shadow::Without},
      {Frame::DoubleVerticals, &kDoubleDownFrame, Shadow::Without},
      {Frame::SingleLines, &kSingleFrame, Shadow::Without},
      {Frame::DoubleLines, &kDoubleFrame, Shadow::With},
      {Frame::DoubleHorizontals, &kDoubleAcrossFrame, Shadow::With},
      {Frame::DoubleVerticals, &kDoubleDownFrame, Shadow::With},
      {Frame::SingleLines, &kSingleFrame, Shadow::With},
  };
  // With these edges the line between two corners is right - left - 1 = 19 cells, columns 11 to
  // 29.
  const int top = 4, left = 10, bottom = 9, right = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(static_cast<int>(c.frame)) + " shadow " +
                 std::to_string(static_cast<int>(c.shadow)));
    // Wipes the window of the previous case; without this its cells would count as stray writes.
    SetUp();
    DrawWindow(console, {top, left, bottom, right}, c.frame, c.shadow, testing::ColoursOf(12, 1),
               "");
    const std::string corners = Cp437FromUtf8(c.glyphs->corners);
    const std::uint8_t across = Code(c.glyphs->horizontal);
    const std::uint8_t down = Code(c.glyphs->vertical);
    // Background 1 in the high half and foreground 12 in the low half: 1 * 16 + 12 = 28.
    const std::uint8_t a = 0x1C;
    if (c.shadow == Shadow::With) {
      // The shadow falls to the lower left in black blanks of attribute 0. It takes column 9 in
      // rows 5 to 9, then row 10 from column 9 for right - left = 20 cells. It so ends at column
      // 28, two short of the window's right edge.
      for (int row = top + 1; row <= bottom; ++row) Expect(row, left - 1, ' ', 0);
      ExpectRun(bottom + 1, left - 1, right - left, ' ', 0);
    }
    Expect(top, left, corners[0], a);
    ExpectRun(top, left + 1, right - left - 1, across, a);
    Expect(top, right, corners[1], a);
    for (int row = top + 1; row < bottom; ++row) {
      Expect(row, left, down, a);
      ExpectRun(row, left + 1, right - left - 1, ' ', a);
      Expect(row, right, down, a);
    }
    Expect(bottom, left, corners[2], a);
    ExpectRun(bottom, left + 1, right - left - 1, across, a);
    Expect(bottom, right, corners[3], a);
    Verify();
  }
}

TEST_F(WindowTest, YellowOnCyanWindowWithTitleAtLeftPlusThree) {
  DrawWindow(console, {5, 27, 13, 53}, Frame::DoubleHorizontals, Shadow::Without,
             testing::ColoursOf(14, 3), "");
  // Attribute 62 is yellow on cyan: 3 * 16 + 14.
  Expect(5, 27, Code("╒"), 62);
  ExpectRun(5, 28, 25, Code("═"), 62);
  Expect(5, 53, Code("╕"), 62);
  for (int row = 6; row <= 12; ++row) {
    Expect(row, 27, Code("│"), 62);
    ExpectRun(row, 28, 25, ' ', 62);
    Expect(row, 53, Code("│"), 62);
  }
  Expect(13, 27, Code("╘"), 62);
  ExpectRun(13, 28, 25, Code("═"), 62);
  Expect(13, 53, Code("╛"), 62);
  Verify();

  SetUp();
  // The same call with a title, on another box. Background 8 adds nothing to the attribute, which
  // stays 15.
  DrawWindow(console, {3, 51, 20, 78}, Frame::DoubleLines, Shadow::Without,
             testing::ColoursOf(15, 8),
             "[ Data Entry ]");  // background 8 is black
  const std::string title = "[ Data Entry ]";
  Expect(3, 51, Code("╔"), 15);
  ExpectRun(3, 52, 26, Code("═"), 15);
  // The title replaces part of the top line expected just above. It starts at left + 3 = 54 and
  // its 14 characters end at column 67; the line goes on from there to column 77.
  for (std::size_t k = 0; k < title.size(); ++k) Expect(3, 54 + static_cast<int>(k), title[k], 15);
  Expect(3, 78, Code("╗"), 15);
  for (int row = 4; row <= 19; ++row) {
    Expect(row, 51, Code("║"), 15);
    ExpectRun(row, 52, 26, ' ', 15);
    Expect(row, 78, Code("║"), 15);
  }
  Expect(20, 51, Code("╚"), 15);
  ExpectRun(20, 52, 26, Code("═"), 15);
  Expect(20, 78, Code("╝"), 15);
  Verify();
}

// Without a frame the box is filled right to its edges, and neither the shadow nor the title asked
// for is drawn.
TEST_F(WindowTest, NoFrameIsAPlainRectangle) {
  DrawWindow(console, {10, 42, 23, 78}, Frame::None, Shadow::With, testing::ColoursOf(7, 0),
             "[ ignored ]");
  for (int row = 10; row <= 23; ++row) ExpectRun(row, 42, 37, ' ', 7);
  Verify();
  SetUp();
  // The right edge is one less than the left, which makes a width of 0. That is accepted and draws
  // nothing; one column less is a fault, as the narrow windows test shows.
  DrawWindow(console, {10, 42, 23, 41}, Frame::None, Shadow::Without, testing::ColoursOf(7, 0),
             "");  // zero wide: nothing
  Verify();
}

TEST_F(WindowTest, NarrowWindowsFaultAfterTheShadow) {
  // Two columns is the narrowest framed window: 6 - 5 - 1 = 0 cells lie between the corners. The
  // shadow's bottom row has 6 - 5 = 1 cell.
  DrawWindow(console, {2, 5, 4, 6}, Frame::DoubleLines, Shadow::With, testing::ColoursOf(7, 0),
             "");  // corners only
  Expect(3, 4, ' ', 0);
  Expect(4, 4, ' ', 0);
  Expect(5, 4, ' ', 0);  // a shadow row of one cell
  // These blanks are only a base. The six Expect calls that follow replace each of them with a
  // corner or a side, as there is no interior.
  for (int row = 2; row <= 4; ++row) ExpectRun(row, 5, 2, ' ', 7);
  Expect(2, 5, Code("╔"), 7);
  Expect(2, 6, Code("╗"), 7);
  Expect(4, 5, Code("╚"), 7);
  Expect(4, 6, Code("╝"), 7);
  Expect(3, 5, Code("║"), 7);
  Expect(3, 6, Code("║"), 7);
  Verify();

  SetUp();
  ExpectFault([&] {
    // A single column leaves 5 - 5 - 1 = -1 cells between the corners, which is refused. With no
    // shadow the fault comes before the first write.
    DrawWindow(console, {2, 5, 4, 5}, Frame::SingleLines, Shadow::Without, testing::ColoursOf(7, 0),
               "");
  });
  Verify();  // nothing drawn

  SetUp();
  ExpectFault([&] {
    // The same box with a shadow faults later. The shadow column is written first, and its bottom
    // row has 5 - 5 = 0 cells, so row 5 keeps the mark.
    DrawWindow(console, {2, 5, 4, 5}, Frame::SingleLines, Shadow::With, testing::ColoursOf(7, 0),
               "");
  });
  Expect(3, 4, ' ', 0);  // the shadow column is already down
  Expect(4, 4, ' ', 0);
  Verify();

  SetUp();
  ExpectFault([&] {
    // Width 3 - 5 + 1 = -1: an unframed window faults as soon as the width drops below zero.
    DrawWindow(console, {2, 5, 4, 3}, Frame::None, Shadow::Without, testing::ColoursOf(7, 0), "");
  });
  Verify();
}

TEST_F(WindowTest, EveryDividerStyle) {
  struct Case {
    Frame frame;
    DividerRun run;
    const char* glyphs;  // line, first end, second end ("" for character 0)
  };
  using enum DividerRun;
  // The line of a divider follows the frame's lines in the same direction. DoubleHorizontals thus
  // gives a double line across but a single one down, and the end pieces join that line to the
  // frame's other sides.
  const Case cases[] = {
      {Frame::DoubleLines, Across, "═╠╣"},
      {Frame::DoubleHorizontals, Across, "═╞╡"},
      {Frame::DoubleVerticals, Across, "─╟╢"},
      {Frame::SingleLines, Across, "─├┤"},
      {Frame::DoubleLines, Down, "║╦╩"},
      {Frame::DoubleVerticals, Down, "║╥╨"},
      {Frame::DoubleHorizontals, Down, "│╤╧"},
      {Frame::SingleLines, Down, "│┬┴"},
      {Frame::None, Across, ""},
      {Frame::None, Down, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(static_cast<int>(c.frame)) + " run " +
                 std::to_string(static_cast<int>(c.run)));
    SetUp();
    // Where the case lists no glyphs, three zero bytes take their place, so the cells are expected
    // to hold character 0, not a blank, in the divider's colours.
    const std::string glyphs = *c.glyphs ? Cp437FromUtf8(c.glyphs) : std::string(3, '\0');
    if (c.run == Down) {
      // Rows 5 and 12 take the end pieces, which leaves six line cells between them.
      DrawDivider(console, {5, 30, 12, 30}, c.frame, c.run, testing::ColoursOf(10, 0));
      Expect(5, 30, glyphs[1], 10);
      for (int row = 6; row <= 11; ++row) Expect(row, 30, glyphs[0], 10);
      Expect(12, 30, glyphs[2], 10);
    } else {
      // Columns 42 to 78 are 37 cells: two end pieces and 35 of line.
      DrawDivider(console, {17, 42, 17, 78}, c.frame, c.run, testing::ColoursOf(10, 0));
      Expect(17, 42, glyphs[1], 10);
      ExpectRun(17, 43, 35, glyphs[0], 10);
      Expect(17, 78, glyphs[2], 10);
    }
    Verify();
  }
}

TEST_F(WindowTest, BackwardsHorizontalDividerFaultsButAVerticalOneDoesNot) {
  ExpectFault([&] {
    DrawDivider(console, {17, 50, 17, 49}, Frame::SingleLines, DividerRun::Across,
                testing::ColoursOf(10, 0));
  });
  Verify();
  // The first end goes to the top left corner of the box and the second to its bottom right, even
  // when the columns differ or run backwards. With top equal to bottom there is no line between
  // them.
  DrawDivider(console, {5, 30, 5, 20}, Frame::SingleLines, DividerRun::Down,
              testing::ColoursOf(10, 8));
  Expect(5, 30, Code("┬"), 10);
  Expect(5, 20, Code("┴"), 10);
  Verify();
}

TEST(ExplodeGrowthTest, StepsGrowFromTheCentre) {
  // Boxes are top, left, bottom, right.
  const std::vector<Box> title = {
      {11, 37, 13, 44}, {10, 34, 14, 47}, {9, 31, 15, 50}, {9, 28, 15, 53}, {9, 27, 15, 54}};
  // Each step moves the rows out by one and the columns by three, and each side stops at its own
  // target. The rows arrive at the third box, while the columns need five; the last move, from 28
  // to 27, is cut to one column.
  EXPECT_EQ(ExplodeGrowthSteps({9, 27, 15, 54}), title);
  // A single cell is drawn once; an odd width starts from one column.
  EXPECT_EQ(ExplodeGrowthSteps({5, 5, 5, 5}), (std::vector<Box>{{5, 5, 5, 5}}));
  EXPECT_EQ(ExplodeGrowthSteps({4, 10, 4, 16}),
            (std::vector<Box>{{4, 10, 4, 16}}));  // centre 13, 3 either side
  EXPECT_EQ(ExplodeGrowthSteps({4, 10, 6, 18}), (std::vector<Box>{{4, 11, 6, 17}, {4, 10, 6, 18}}));
  // An interior given upside down still ends, on its target.
  const std::vector<Box> upsideDown = ExplodeGrowthSteps({20, 40, 10, 30});
  // Has to hold before back() is called below, which is undefined on an empty vector.
  ASSERT_FALSE(upsideDown.empty());
  EXPECT_LE(upsideDown.size(), 256u);
  EXPECT_EQ(upsideDown.back(), (Box{20, 40, 10, 30}));
}

// The title box: interior columns 27-54, rows 9-15, single frame one cell
// outside it, and with a shadow mode the outline two columns left, one row
// down.
TEST_F(WindowTest, ExplodeWindowDrawsTheSameBoxAtOnceOrGrowingWithOrWithoutShadow) {
  // One expectation serves both growths: the last box of the growth is the full interior, so the
  // smaller frames drawn on the way must leave no trace.
  for (Growth growth : {Growth::AtOnce, Growth::FromCentre}) {
    for (Shadow shadow : {Shadow::Without, Shadow::With}) {
      SCOPED_TRACE("growth " + std::to_string(static_cast<int>(growth)) + " shadow " +
                   std::to_string(static_cast<int>(shadow)));
      SetUp();
      ExplodeWindow(console, {9, 27, 15, 54}, "", Frame::SingleLines, growth, shadow,
                    testing::ColoursOf(4, 0));
      Expect(8, 26, Code("┌"), 4);
      ExpectRun(8, 27, 28, Code("─"), 4);
      Expect(8, 55, Code("┐"), 4);
      for (int row = 9; row <= 15; ++row) {
        Expect(row, 26, Code("│"), 4);
        ExpectRun(row, 27, 28, ' ', 4);
        Expect(row, 55, Code("│"), 4);
      }
      Expect(16, 26, Code("└"), 4);
      ExpectRun(16, 27, 28, Code("─"), 4);
      Expect(16, 55, Code("┘"), 4);
      if (shadow == Shadow::With) {
        // The outline of rows 8 to 16 and columns 26 to 55, shifted, covers rows 9 to 17 and
        // columns 24 to 53. Only the part outside the frame shows: two columns at the left and the
        // row below. Its attribute is 4, not the 0 that DrawWindow uses.
        for (int row = 9; row <= 16; ++row) ExpectRun(row, 24, 2, ' ', 4);
        ExpectRun(17, 24, 30, ' ', 4);  // columns 24-53
      }
      Verify();
    }
  }
}

TEST_F(WindowTest, ExplodeWindowStylesAndColours) {
  struct Case {
    Frame frame;
    const char* glyphs;  // top left, top right, bottom left, bottom right, across, down
  };
  // Frame::None still draws the border here, as blanks in the window's colours, whereas DrawWindow
  // leaves it out.
  const Case cases[] = {
      {Frame::None, "      "},
      {Frame::SingleLines, "┌┐└┘─│"},
      {Frame::DoubleLines, "╔╗╚╝═║"},
      {Frame::DoubleVerticals, "╓╖╙╜─║"},
      {Frame::DoubleHorizontals, "╒╕╘╛═│"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(static_cast<int>(c.frame)));
    SetUp();
    // Blinking red on cyan; the shadow keeps the foreground on black.
    ExplodeWindow(console, {5, 10, 6, 13}, "", c.frame, Growth::AtOnce, Shadow::With,
                  testing::ColoursOf(20, 3));
    const std::string g = Cp437FromUtf8(c.glyphs);
    // Foreground 20 is 16 + 4, where the 16 asks for blinking. The attribute becomes 128 + 3 * 16
    // + 4 = 180, and the shadow keeps only the 4.
    const std::uint8_t a = 180;
    Expect(4, 9, g[0], a);
    ExpectRun(4, 10, 4, g[4], a);
    Expect(4, 14, g[1], a);
    for (int row = 5; row <= 6; ++row) {
      ExpectRun(row, 7, 2, ' ', 4);
      Expect(row, 9, g[5], a);
      ExpectRun(row, 10, 4, ' ', a);
      Expect(row, 14, g[5], a);
    }
    ExpectRun(7, 7, 2, ' ', 4);
    Expect(7, 9, g[2], a);
    ExpectRun(7, 10, 4, g[4], a);
    Expect(7, 14, g[3], a);
    ExpectRun(8, 7, 6, ' ', 4);
    Verify();
  }
}

TEST_F(WindowTest, ExplodeWindowTitleOnlyWhenItFitsWithBrackets) {
  // The interior is 28 columns wide and the brackets take two. Length 25 needs 27 columns and is
  // shown, with one cell of line left over. Length 26 would fill all 28 and is dropped, so the
  // limit is the width less three.
  for (std::size_t length : {1u, 25u, 26u, 28u}) {
    SCOPED_TRACE("title length " + std::to_string(length));
    SetUp();
    const std::string title(length, 'T');
    ExplodeWindow(console, {9, 27, 15, 54}, title, Frame::DoubleLines, Growth::FromCentre,
                  Shadow::Without, testing::ColoursOf(14, 1));
    const bool shown = length <= 25;
    for (int column = 27; column <= 54; ++column) {
      const int k = column - 27;  // position in "[" + title + "]"
      std::uint8_t want = Code("═");
      if (shown && k == 0) want = '[';
      if (shown && k >= 1 && k <= static_cast<int>(length)) want = 'T';
      if (shown && k == static_cast<int>(length) + 1) want = ']';
      EXPECT_EQ(console.CellAt(8, column), MakeCellWord(want, 0x1E)) << column;
    }
  }
}

}  // namespace
}  // namespace keldrix
