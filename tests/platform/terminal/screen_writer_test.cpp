// The screen writer: what it sends brings the terminal to the screen asked
// for, on terminals of several kinds (terminal_model.h), and the bytes are
// the few the terminal's strings allow.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal_model.h"

namespace keldrix {
namespace {

using testing::Fixture;
using testing::Monochrome;
using testing::TerminalModel;
using testing::TwoFiftySixOnly;
using testing::Xterm;

// Renditions a display of this kind uses.
Rendition RandomRendition(std::mt19937& random, int colours) {
  // The colour count selects the form. With 16 colours the foreground is 0 to 15 and bold stays
  // off; with 8 it is 0 to 7 and bold may be added. With 0 the colours keep their defaults and
  // only attributes vary.
  Rendition r;
  if (colours > 0) {
    r.foreground = static_cast<int>(random() % (colours >= 16 ? 16 : 8));
    r.background = static_cast<int>(random() % 8);
    r.bold = colours < 16 && random() % 3 == 0;
  } else {
    r.bold = random() % 3 == 0;
    r.reverse = random() % 4 == 0;
  }
  r.blink = random() % 9 == 0;
  return r;
}

TerminalCell RandomCell(std::mt19937& random, int colours) {
  // The blank is listed twice, so about two cells in nine are blank.
  static const char32_t kGlyphs[] = {U' ', U' ', U'a', U'Z', U'═', U'║', U'░', U'µ', U'·'};
  return {kGlyphs[random() % std::size(kGlyphs)], RandomRendition(random, colours)};
}

// Compares by LookAlike, not equality, so a difference that can't be seen, such as the foreground
// of a blank, passes. Cells are in row order, 80 to a row: index 165 is row 2, column 5. The
// ASSERT ends only this helper at the first wrong cell; the calling test goes on.
void ExpectShows(const TerminalModel& terminal, const TerminalCells& cells, const char* what) {
  for (int index = 0; index < kScreenCellCount; ++index) {
    const TerminalModel::Cell& shown = terminal.At(index / 80, index % 80);
    ASSERT_TRUE(LookAlike({shown.glyph, shown.rendition}, cells[index]))
        << what << ": cell " << index << " shows U+" << std::hex
        << static_cast<std::uint32_t>(shown.glyph) << " instead of U+"
        << static_cast<std::uint32_t>(cells[index].glyph);
  }
}

TEST(ScreenWriter, TheTerminalShowsEveryScreenOfARandomRun) {
  struct Kind {
    const char* name;
    OutputCapabilities caps;
    int colours;
  };
  OutputCapabilities noFill = Xterm(256);
  noFill.backColourErase = false;  // erased cells would lose their colour
  OutputCapabilities charactersOnly = Xterm(8);
  // An empty string means the terminal lacks that capability, so the writer has to manage with the
  // remaining ones.
  charactersOnly.eraseLine.clear();
  OutputCapabilities linesOnly = Xterm(256);
  linesOnly.eraseChars.clear();
  const Kind kinds[] = {{"16 colours", Xterm(256), 16},
                        {"8 colours", Xterm(8), 8},
                        {"monochrome", Monochrome(), 0},
                        {"256-colour strings only", TwoFiftySixOnly(), 16},
                        {"no background colour erase", noFill, 16},
                        {"erasing characters only", charactersOnly, 8},
                        {"erasing lines only", linesOnly, 16}};
  for (const Kind& kind : kinds) {
    // A fixed seed for each kind makes a failing update number reproducible.
    std::mt19937 random(7);
    Fixture f(kind.caps);
    // Told which cells were set, a second writer must send the same bytes.
    Fixture told(kind.caps);
    std::vector<int> set;
    // The cells live on across updates, so after the first update the writer works from a screen
    // it has already sent and not from a blank one.
    TerminalCells cells{};
    for (int update = 0; update < 80; ++update) {
      const TerminalCells before = cells;
      // A whole new screen, a scattered step of a wipe, a few cells, or
      // runs of blanks in one colour (as a window is cleared).
      const int form = update % 4;
      // The stride is 1 to 90 and the first index lies below it. A stride of 10 with first 3
      // changes cells 3, 13, 23 and so on.
      const int stride = 1 + static_cast<int>(random() % 90);
      const int first = static_cast<int>(random() % stride);
      for (int index = 0; index < kScreenCellCount; ++index) {
        // The random draw in the last case is reached only for form 2, where about 7 of the 2000
        // cells change.
        const bool changes = form == 0 || (form == 1 && index % stride == first) ||
                             (form == 2 && random() % 300 == 0);
        if (changes) cells[index] = RandomCell(random, kind.colours);
      }
      if (form == 3) {
        for (int run = 0; run < 12; ++run) {
          const TerminalCell blank{U' ', RandomRendition(random, kind.colours)};
          const int start = static_cast<int>(random() % kScreenCellCount);
          const int length = 1 + static_cast<int>(random() % 100);
          // A run may cross from one row into the next, but is cut off at the end of the screen: a
          // start of 1990 with length 100 sets only 10 cells.
          for (int index = start; index < std::min(kScreenCellCount, start + length); ++index) {
            cells[index] = blank;
          }
        }
      }
      TerminalCursor cursor;
      // On one update in five the cursor is placed in the last column, where the position left by
      // writing is hardest to rely on. The other updates use the default cursor.
      if (update % 5 == 1) cursor = {CursorShape::Normal, static_cast<int>(random() % 25), 79};
      const std::string bytes = f.Show(cells, cursor);
      ExpectShows(f.terminal, cells, kind.name);
      set.clear();
      for (int index = 0; index < kScreenCellCount; ++index) {
        // Cells set to what they were may be named or not.
        if (cells[index] != before[index] || (update % 3 == 0 && index % 7 == 0)) {
          set.push_back(index);
        }
      }
      // This writer must take part in each update, because what it sends depends on what it sent
      // before. The list is in ascending order and names at least the cells that changed.
      ASSERT_EQ(told.writer.Update(cells, cursor, set), bytes) << kind.name << " " << update;
      ASSERT_EQ(f.terminal.CursorVisible(), cursor.shape != CursorShape::Hidden) << kind.name;
      if (cursor.shape != CursorShape::Hidden) {
        ASSERT_EQ(f.terminal.Row(), cursor.row) << kind.name;
        ASSERT_EQ(f.terminal.Column(), cursor.column) << kind.name;
      }
    }
  }
}

TEST(ScreenWriter, ErasesARunOfBlanksOnlyWhereTheTerminalFillsWithTheBackground) {
  struct Case {
    const char* what;
    int from, to;  // the run of blue blanks in row 3, after a letter
    bool fills;
    std::string expected;
  };
  // The letter stands at row 3, column 9, hence the one-based address 4;10; foreground 15 is 97
  // and background 4 is 44. Erasing 30 characters doesn't move the cursor, so a move of 30 must
  // follow: 10 bytes in place of 30 blanks. For 4 blanks the same pair would take 8 bytes, so the
  // blanks are written.
  const Case cases[] = {
      {"to the end of the line", 10, 80, true, "\x1b[4;10H\x1b[97;44mx\x1b[K"},
      {"characters, then on", 10, 40, true, "\x1b[4;10H\x1b[97;44mx\x1b[30X\x1b[30Cy"},
      {"too short to pay", 10, 14, true, "\x1b[4;10H\x1b[97;44mx    y"},
      {"without the background fill", 10, 80, false, ""},
  };
  for (const Case& c : cases) {
    OutputCapabilities caps = Xterm(256);
    caps.backColourErase = c.fills;
    Fixture f(caps);
    TerminalCells cells{};
    const Rendition blue{15, 4};
    cells[3 * 80 + c.from - 1] = {U'x', blue};
    for (int column = c.from; column < c.to; ++column) cells[3 * 80 + column] = {U' ', blue};
    // A run ending at column 80 has no letter after it, which lets the erase to the end of the
    // line finish the row.
    if (c.to < 80) cells[3 * 80 + c.to] = {U'y', blue};
    const std::string bytes = f.Show(cells);
    if (c.fills) {
      EXPECT_EQ(bytes, c.expected) << c.what;
    } else {
      EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << c.what;
      // The only letters on this screen are small, so a capital X could come only from the
      // erase-characters sequence.
      EXPECT_EQ(bytes.find('X'), std::string::npos) << c.what;
    }
    ExpectShows(f.terminal, cells, c.what);
  }
}

TEST(ScreenWriter, AnUnchangedScreenSendsNothingAndOneDigitSendsLittle) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  const Rendition green{10, 0};
  for (int column = 33; column < 45; ++column) cells[21 * 80 + column] = {U'0', green};
  f.Show(cells);
  EXPECT_EQ(f.Show(cells), "");
  // The rendition stays as it was: no colours again, no reset at the end.
  cells[21 * 80 + 40] = {U'7', green};
  // The first update ended after column 44, leaving the cursor at 45. Column 40 is five back, and
  // the four-byte move beats five backspaces.
  EXPECT_EQ(f.Show(cells), "\x1b[5D7");
}

TEST(ScreenWriter, OneSequenceSetsColoursAndAttributesWhereTheyAreAnsi) {
  struct Case {
    const char* what;
    OutputCapabilities caps;
    Rendition from, to;
    std::string expected;
  };
  // Foreground 14 is the bright form of 6, so 96, and background 1 is 41. Turning bold off goes
  // through a reset, which also drops the colours, so both are sent again in the same sequence.
  // Without ANSI forms the reset and the two colours are separate strings.
  const Case cases[] = {
      {"both colours", Xterm(256), {7, 0}, {14, 1}, "\x1b[96;41m"},
      {"foreground only", Xterm(256), {7, 0}, {14, 0}, "\x1b[96m"},
      {"bold goes off", Xterm(8), {3, 4, true}, {3, 4}, "\x1b[0;33;44m"},
      {"bold comes on", Xterm(8), {3, 4}, {3, 4, true}, "\x1b[1m"},
      {"not ANSI: one string each",
       TwoFiftySixOnly(),
       {7, 0},
       {14, 1},
       "\x1b[38;5;14m\x1b[48;5;1m"},
      {"not ANSI: back to normal first",
       TwoFiftySixOnly(),
       {7, 0, false, false, true},
       {7, 0},
       "\x1b(B\x1b[m\x1b[38;5;7m\x1b[48;5;0m"},
  };
  for (const Case& c : cases) {
    Fixture f(c.caps);
    TerminalCells cells{};
    // The first cell leaves the terminal in the starting rendition with the cursor on column 1,
    // right where the second cell goes. The second update therefore holds only the change of
    // rendition and the letter.
    cells[0] = {U'a', c.from};
    f.Show(cells);
    cells[1] = {U'b', c.to};
    EXPECT_EQ(f.Show(cells), c.expected + "b") << c.what;
  }
}

TEST(ScreenWriter, TakesTheCheapestMove) {
  struct Case {
    const char* what;
    int row, column;  // the second cell; the first is written at (5, 40)
    std::string expected;
  };
  // Writing the first cell leaves the cursor at (5, 41), and the moves are counted from there:
  // column 43 is two on, column 39 two back. Addresses are one-based, so (20, 60) is sent as 21;61
  // and column 5 as 6.
  const Case cases[] = {
      {"a few columns on", 5, 43, "\x1b[2C"},  {"back two", 5, 39, "\b\b"},
      {"one row up", 4, 41, "\x1b[A"},         {"straight down: a line feed", 6, 41, "\n"},
      {"start of the next row", 6, 0, "\r\n"}, {"far away", 20, 60, "\x1b[21;61H"},
      {"a column address", 5, 5, "\x1b[6G"},
  };
  for (const Case& c : cases) {
    Fixture f(Xterm(256));
    TerminalCells cells{};
    cells[5 * 80 + 40] = {U'a', {7, 0}};
    f.Show(cells);
    cells[c.row * 80 + c.column] = {U'b', {7, 0}};
    EXPECT_EQ(f.Show(cells), c.expected + "b") << c.what;
  }
}

TEST(ScreenWriter, WritesShortRunsOfUnchangedCellsAgainInsteadOfMoving) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  for (int column = 0; column < 10; ++column) cells[column] = {U'x', {7, 0}};
  f.Show(cells);
  cells[0] = {U'a', {7, 0}};
  cells[3] = {U'b', {7, 0}};
  // The return reaches column 0 in one byte. After the "a", writing the two unchanged cells again
  // takes two bytes, where a move over them would take four; this works because they share the
  // rendition in force.
  EXPECT_EQ(f.Show(cells), "\raxxb") << "cursor was at column 10";
}

TEST(ScreenWriter, AfterTheLastColumnOnlyACarriageReturnIsTrusted) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  // Writing the last column leaves the cursor waiting at the margin on terminals that defer the
  // wrap, so moves relative to it could land in the wrong place. The next update must begin with a
  // return or a full address.
  cells[79] = {U'a', {7, 0}};
  f.Show(cells);
  cells[80 + 2] = {U'b', {7, 0}};
  const std::string bytes = f.Show(cells);
  EXPECT_TRUE(f.terminal.At(1, 2).glyph == U'b') << bytes;
  EXPECT_TRUE(bytes.starts_with("\r") || bytes.starts_with("\x1b[2;3H")) << bytes;
}

TEST(ScreenWriter, LeavesTheBottomRightCellWhereWritingItWouldScroll) {
  OutputCapabilities caps = Xterm(256);
  // Without deferred wrap, writing the last cell moves on to a new line at once and scrolls the
  // screen, so the cell is left unsent even though it was asked for.
  caps.deferredWrap = false;
  Fixture f(caps);
  TerminalCells cells{};
  cells[kScreenCellCount - 1] = {U'a', {7, 0}};
  EXPECT_EQ(f.Show(cells), "");
  // On a taller terminal it is an ordinary cell.
  Fixture taller(caps, 30, 80);
  EXPECT_NE(taller.Show(cells), "");
  EXPECT_TRUE(taller.terminal.At(24, 79).glyph == U'a');
}

TEST(ScreenWriter, HandsBackTheNormalRenditionAndCursor) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  cells[0] = {U'a', {14, 1}};
  f.Show(cells, {});
  EXPECT_EQ(f.writer.Release(), "\x1b(B\x1b[m\x1b[?12l\x1b[?25h");
  // Nothing is known afterwards: the next update draws every cell.
  f.writer.Cleared();
  // Release made the cursor visible, so the next update has to send the hiding string again
  // instead of relying on having sent it before.
  EXPECT_NE(f.Show(cells).find("\x1b[?25l"), std::string::npos);
}

// The blank asks for foreground 7 between letters in 14, but on a blank only background 1 is
// visible. The colours are therefore set once and hold for the three cells.
TEST(ScreenWriter, ABlankKeepsTheColoursWhenOnlyItsBackgroundShows) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  cells[0] = {U'a', {14, 1}};
  cells[1] = {U' ', {7, 1}};
  cells[2] = {U'b', {14, 1}};
  EXPECT_EQ(f.Show(cells), "\x1b[1;1H\x1b[96;41ma b");
}

// The writer has to remember what it was asked to show, not what the terminal could manage.
// Otherwise the cell would look changed at each update and be sent again without end.
TEST(ScreenWriter, ACellTheTerminalCannotShowExactlyIsSentOnce) {
  Fixture f(Monochrome());  // no dim
  TerminalCells cells{};
  cells[0] = {U'a', {-1, -1, false, true}};
  EXPECT_NE(f.Show(cells), "");
  EXPECT_EQ(f.Show(cells), "");
}

TEST(CursorMoves, TheTabulatedCostIsTheLengthOfTheMoveMade) {
  // Clearing strings takes away ways to move, so the cost table is checked both where many routes
  // compete and where few or none are left.
  OutputCapabilities fewMoves = Xterm(8);  // an address, one-step moves and a return only
  fewMoves.columnAddress.clear();
  fewMoves.rowAddress.clear();
  fewMoves.right.clear();
  fewMoves.left.clear();
  fewMoves.up.clear();
  fewMoves.down.clear();
  OutputCapabilities noAddress = Xterm(8);
  noAddress.cursorAddress.clear();
  const std::pair<const char*, OutputCapabilities> kinds[] = {
      {"xterm", Xterm(256)},
      {"no row or column address", TwoFiftySixOnly()},
      {"few moves", fewMoves},
      {"no cursor address", noAddress}};
  for (const auto& [name, caps] : kinds) {
    for (bool lineFeedReturns : {false, true}) {
      CursorMoves moves(caps);
      // Whether a line feed also returns to column 0 changes which moves are correct, so both
      // settings are checked against the table.
      moves.SetLineFeedReturns(lineFeedReturns);
      // The starting points include both corners of the screen, and -1 where a column, or the
      // whole position, isn't known. From those, relative moves have nothing to count from.
      for (const CursorPosition from :
           {CursorPosition{0, 0}, CursorPosition{5, 40}, CursorPosition{24, 79},
            CursorPosition{12, -1}, CursorPosition{-1, -1}, CursorPosition{3, 7}}) {
        for (int row = 0; row < kScreenRowCount; ++row) {
          // The floor is a lower bound for reaching a row: no reachable column in it may cost
          // less. It need not be met exactly, but the single-row and all-rows functions must give
          // the same value.
          const std::size_t floor = moves.FloorOfRow(from, row);
          ASSERT_EQ(moves.FloorsOfRows(from)[row], floor) << name << " row " << row;
          for (int column = 0; column < kScreenColumnCount; ++column) {
            const std::size_t cost = moves.Cost(from, row, column);
            const std::string bytes = moves.Bytes(from, row, column);
            std::string appended = "kept";
            moves.AppendBytes(appended, from, row, column);
            ASSERT_EQ(appended, "kept" + bytes) << name << " to " << row << "," << column;
            // An empty string alone doesn't tell the two cases apart: it can mean that no route
            // exists or that the cursor is already there. Only kNoMove marks the first; otherwise
            // the cost must equal the number of bytes.
            if (cost == CursorMoves::kNoMove) {
              ASSERT_EQ(bytes, "") << name << " to " << row << "," << column;
              continue;
            }
            ASSERT_EQ(cost, bytes.size()) << name << " from " << from.row << "," << from.column
                                          << " to " << row << "," << column;
            ASSERT_LE(floor, cost) << name << " row " << row;
          }
        }
      }
    }
  }
}

TEST(OutputCapabilities, AnsiFormsAreRecognisedAndOthersAreNot) {
  EXPECT_TRUE(Xterm(256).ansiRendition);
  EXPECT_TRUE(Xterm(8).ansiRendition);
  EXPECT_TRUE(Monochrome().ansiRendition);
  EXPECT_FALSE(TwoFiftySixOnly().ansiRendition);
  // The ansiRendition field was set when the capabilities were built and doesn't follow later
  // edits to the strings, so the edited copies are put to HasAnsiRendition directly. Here bold
  // carries two parameters, which isn't the plain form.
  OutputCapabilities odd = Xterm(8);
  odd.bold = "\x1b[1;2m";
  EXPECT_FALSE(HasAnsiRendition(odd));
  // Starts again from an unedited copy, so that the reset string alone decides the second result.
  odd = Xterm(8);
  odd.normal = "\x1b[0;10m";
  EXPECT_FALSE(HasAnsiRendition(odd)) << "a reset that is not ESC [ m or ESC [ 0 m";
}

}  // namespace
}  // namespace keldrix
