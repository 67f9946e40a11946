// The screen writer: what it sends brings the terminal to the screen asked
// for, on terminals of several kinds, and the bytes are the few the
// terminal's strings allow.
//
// A small terminal model interprets the bytes (cursor addressing and
// moves, carriage return, line feed without a carriage return, back space,
// renditions in the ANSI and the 256-colour forms, the cursor's
// visibility) and wraps after the last column as xterm does.
#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace keldrix {
namespace {

OutputCapabilities Xterm(int colours) {
  OutputCapabilities c;
  c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.columnAddress = "\x1b[%i%p1%dG";
  c.rowAddress = "\x1b[%i%p1%dd";
  c.right = "\x1b[%p1%dC";
  c.rightOne = "\x1b[C";
  c.left = "\x1b[%p1%dD";
  c.leftOne = "\b";
  c.up = "\x1b[%p1%dA";
  c.upOne = "\x1b[A";
  c.down = "\x1b[%p1%dB";
  c.carriageReturn = "\r";
  c.normal = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.dim = "\x1b[2m";
  c.blink = "\x1b[5m";
  c.reverse = "\x1b[7m";
  c.colours = colours;
  if (colours >= 16) {
    c.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  } else if (colours == 8) {
    c.foreground = "\x1b[3%p1%dm";
    c.background = "\x1b[4%p1%dm";
  }
  c.hideCursor = "\x1b[?25l";
  c.showCursor = "\x1b[?12l\x1b[?25h";
  c.strongCursor = "\x1b[?12;25h";
  c.autoMargins = true;
  c.deferredWrap = true;
  c.ansiRendition = HasAnsiRendition(c);
  return c;
}

// A terminal whose colours are set in the 256-colour form only, and which
// has no row or column address: the writer must use the strings as given.
OutputCapabilities TwoFiftySixOnly() {
  OutputCapabilities c = Xterm(16);
  c.foreground = "\x1b[38;5;%p1%dm";
  c.background = "\x1b[48;5;%p1%dm";
  c.columnAddress.clear();
  c.rowAddress.clear();
  c.ansiRendition = HasAnsiRendition(c);
  return c;
}

OutputCapabilities Monochrome() {
  OutputCapabilities c = Xterm(0);
  c.dim.clear();
  return c;
}

class TerminalModel {
 public:
  struct Cell {
    char32_t glyph = U' ';
    Rendition rendition;
  };

  explicit TerminalModel(int rows = kScreenRowCount, int columns = kScreenColumnCount)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)) {}

  void Feed(const std::string& bytes) {
    for (std::size_t k = 0; k < bytes.size();) {
      const auto byte = static_cast<unsigned char>(bytes[k]);
      if (byte == 0x1b) {
        k = Escape(bytes, k);
      } else if (byte == '\r') {
        Move(row_, 0), ++k;
      } else if (byte == '\n') {
        Move(row_ + 1, column_), ++k;
      } else if (byte == '\b') {
        Move(row_, column_ - 1), ++k;
      } else {
        int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
        char32_t glyph = length == 1 ? byte : byte & (length == 2 ? 0x1F : 0x0F);
        for (int extra = 1; extra < length; ++extra) {
          glyph = glyph << 6 | (static_cast<unsigned char>(bytes[k + extra]) & 0x3F);
        }
        Put(glyph);
        k += static_cast<std::size_t>(length);
      }
    }
  }

  const Cell& At(int row, int column) const { return cells_[row * columns_ + column]; }
  bool CursorVisible() const { return cursorVisible_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  std::size_t Escape(const std::string& bytes, std::size_t k) {
    if (bytes.compare(k, 3, "\x1b(B") == 0) return k + 3;
    EXPECT_EQ(bytes[k + 1], '[') << "unknown escape at " << k;
    std::size_t end = k + 2;
    while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
    const std::string body = bytes.substr(k + 2, end - k - 2);
    const char final = bytes[end];
    if (body.starts_with("?")) {
      if (body.find("25") != std::string::npos) cursorVisible_ = final == 'h';
      return end + 1;
    }
    std::vector<int> numbers;
    for (std::size_t at = 0; at <= body.size();) {
      const std::size_t semicolon = std::min(body.find(';', at), body.size());
      numbers.push_back(semicolon > at ? std::stoi(body.substr(at, semicolon - at)) : 0);
      at = semicolon + 1;
    }
    const int count = std::max(1, numbers[0]);
    switch (final) {
      case 'H':
        Move(std::max(1, numbers[0]) - 1, numbers.size() > 1 ? std::max(1, numbers[1]) - 1 : 0);
        break;
      case 'G':
        Move(row_, count - 1);
        break;
      case 'd':
        Move(count - 1, column_);
        break;
      case 'A':
        Move(row_ - count, column_);
        break;
      case 'B':
        Move(row_ + count, column_);
        break;
      case 'C':
        Move(row_, column_ + count);
        break;
      case 'D':
        Move(row_, column_ - count);
        break;
      case 'm':
        Render(numbers);
        break;
      default:
        ADD_FAILURE() << "unknown control sequence " << body << final;
    }
    return end + 1;
  }

  void Render(const std::vector<int>& numbers) {
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      const int n = numbers[k];
      if (n == 0) rendition_ = {};
      if (n == 1) rendition_.bold = true;
      if (n == 2) rendition_.dim = true;
      if (n == 5) rendition_.blink = true;
      if (n == 7) rendition_.reverse = true;
      if (n >= 30 && n <= 37) rendition_.foreground = n - 30;
      if (n >= 90 && n <= 97) rendition_.foreground = n - 90 + 8;
      if (n >= 40 && n <= 47) rendition_.background = n - 40;
      if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
        (n == 38 ? rendition_.foreground : rendition_.background) = numbers[k + 2];
        k += 2;
      }
    }
  }

  void Move(int row, int column) {
    pendingWrap_ = false;
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
  }

  void Put(char32_t glyph) {
    if (pendingWrap_) Move(row_ + 1, 0);
    cells_[row_ * columns_ + column_] = {glyph, rendition_};
    if (column_ == columns_ - 1) {
      pendingWrap_ = true;
    } else {
      ++column_;
    }
  }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  bool pendingWrap_ = false;
  Rendition rendition_;
  bool cursorVisible_ = true;
};

// The writer on a freshly cleared terminal, and the model of it.
struct Fixture {
  explicit Fixture(OutputCapabilities caps, int rows = 25, int columns = 80)
      : writer(std::move(caps)), terminal(rows, columns) {
    writer.SetTerminalSize(rows, columns);
    terminal.Feed(writer.NormalRendition());
    writer.Cleared();
    terminal.Feed(writer.Update(TerminalCells{}, {}));  // hides the cursor, nothing else
  }

  std::string Show(const TerminalCells& cells, TerminalCursor cursor = {}) {
    const std::string bytes = writer.Update(cells, cursor);
    terminal.Feed(bytes);
    return bytes;
  }

  ScreenWriter writer;
  TerminalModel terminal;
};

// Renditions a display of this kind uses.
Rendition RandomRendition(std::mt19937& random, int colours) {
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
  static const char32_t kGlyphs[] = {U' ', U' ', U'a', U'Z', U'═', U'║', U'░', U'µ', U'·'};
  return {kGlyphs[random() % std::size(kGlyphs)], RandomRendition(random, colours)};
}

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
  const Kind kinds[] = {{"16 colours", Xterm(256), 16},
                        {"8 colours", Xterm(8), 8},
                        {"monochrome", Monochrome(), 0},
                        {"256-colour strings only", TwoFiftySixOnly(), 16}};
  for (const Kind& kind : kinds) {
    std::mt19937 random(7);
    Fixture f(kind.caps);
    TerminalCells cells{};
    for (int update = 0; update < 60; ++update) {
      // A whole new screen, a scattered step of a wipe, or a few cells.
      const int form = update % 3;
      const int stride = 1 + static_cast<int>(random() % 90);
      const int first = static_cast<int>(random() % stride);
      for (int index = 0; index < kScreenCellCount; ++index) {
        const bool changes = form == 0 || (form == 1 && index % stride == first) ||
                             (form == 2 && random() % 300 == 0);
        if (changes) cells[index] = RandomCell(random, kind.colours);
      }
      TerminalCursor cursor;
      if (update % 4 == 1) cursor = {CursorShape::Normal, static_cast<int>(random() % 25), 79};
      f.Show(cells, cursor);
      ExpectShows(f.terminal, cells, kind.name);
      ASSERT_EQ(f.terminal.CursorVisible(), cursor.shape != CursorShape::Hidden) << kind.name;
      if (cursor.shape != CursorShape::Hidden) {
        ASSERT_EQ(f.terminal.Row(), cursor.row) << kind.name;
        ASSERT_EQ(f.terminal.Column(), cursor.column) << kind.name;
      }
    }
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
  EXPECT_EQ(f.Show(cells), "\x1b[5D7");
}

TEST(ScreenWriter, OneSequenceSetsColoursAndAttributesWhereTheyAreAnsi) {
  struct Case {
    const char* what;
    OutputCapabilities caps;
    Rendition from, to;
    std::string expected;
  };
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
  EXPECT_EQ(f.Show(cells), "\raxxb") << "cursor was at column 10";
}

TEST(ScreenWriter, AfterTheLastColumnOnlyACarriageReturnIsTrusted) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  cells[79] = {U'a', {7, 0}};
  f.Show(cells);
  cells[80 + 2] = {U'b', {7, 0}};
  const std::string bytes = f.Show(cells);
  EXPECT_TRUE(f.terminal.At(1, 2).glyph == U'b') << bytes;
  EXPECT_TRUE(bytes.starts_with("\r") || bytes.starts_with("\x1b[2;3H")) << bytes;
}

TEST(ScreenWriter, LeavesTheBottomRightCellWhereWritingItWouldScroll) {
  OutputCapabilities caps = Xterm(256);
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
  EXPECT_NE(f.Show(cells).find("\x1b[?25l"), std::string::npos);
}

TEST(ScreenWriter, ABlankKeepsTheColoursWhenOnlyItsBackgroundShows) {
  Fixture f(Xterm(256));
  TerminalCells cells{};
  cells[0] = {U'a', {14, 1}};
  cells[1] = {U' ', {7, 1}};
  cells[2] = {U'b', {14, 1}};
  EXPECT_EQ(f.Show(cells), "\x1b[1;1H\x1b[96;41ma b");
}

TEST(ScreenWriter, ACellTheTerminalCannotShowExactlyIsSentOnce) {
  Fixture f(Monochrome());  // no dim
  TerminalCells cells{};
  cells[0] = {U'a', {-1, -1, false, true}};
  EXPECT_NE(f.Show(cells), "");
  EXPECT_EQ(f.Show(cells), "");
}

TEST(CursorMoves, TheTabulatedCostIsTheLengthOfTheMoveMade) {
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
      moves.SetLineFeedReturns(lineFeedReturns);
      for (const CursorPosition from :
           {CursorPosition{0, 0}, CursorPosition{5, 40}, CursorPosition{24, 79},
            CursorPosition{12, -1}, CursorPosition{-1, -1}, CursorPosition{3, 7}}) {
        for (int row = 0; row < kScreenRowCount; ++row) {
          const std::size_t floor = moves.FloorOfRow(from, row);
          for (int column = 0; column < kScreenColumnCount; ++column) {
            const std::size_t cost = moves.Cost(from, row, column);
            const std::string bytes = moves.Bytes(from, row, column);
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
  OutputCapabilities odd = Xterm(8);
  odd.bold = "\x1b[1;2m";
  EXPECT_FALSE(HasAnsiRendition(odd));
  odd = Xterm(8);
  odd.normal = "\x1b[0;10m";
  EXPECT_FALSE(HasAnsiRendition(odd)) << "a reset that is not ESC [ m or ESC [ 0 m";
}

}  // namespace
}  // namespace keldrix
