// A small model of a terminal for the screen writer's tests, and the
// descriptions of the terminals it stands for.
//
// The model interprets the bytes (cursor addressing and moves, carriage
// return, line feed without a carriage return, back space, renditions in
// the ANSI and the 256-colour forms, erasing characters, lines and the
// screen, the cursor's visibility, the bell) and wraps after the last
// column as xterm does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/terminal/screen_writer.h"

namespace keldrix::testing {

inline OutputCapabilities Xterm(int colours) {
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
  c.clearScreen = "\x1b[H\x1b[2J";
  c.eraseLine = "\x1b[K";
  c.eraseChars = "\x1b[%p1%dX";
  c.backColourErase = true;
  c.bell = "\a";
  c.alternateChars = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.enterAlternate = "\x1b(0";
  c.exitAlternate = "\x1b(B";
  c.autoMargins = true;
  c.deferredWrap = true;
  c.ansiRendition = HasAnsiRendition(c);
  return c;
}

// A terminal whose colours are set in the 256-colour form only, and which
// has no row or column address: the writer must use the strings as given.
inline OutputCapabilities TwoFiftySixOnly() {
  OutputCapabilities c = Xterm(16);
  c.foreground = "\x1b[38;5;%p1%dm";
  c.background = "\x1b[48;5;%p1%dm";
  c.columnAddress.clear();
  c.rowAddress.clear();
  c.ansiRendition = HasAnsiRendition(c);
  return c;
}

inline OutputCapabilities Monochrome() {
  OutputCapabilities c = Xterm(0);
  c.dim.clear();
  return c;
}

class TerminalModel {
 public:
  struct Cell {
    char32_t glyph = U' ';
    Rendition rendition;
    bool alternate = false;  // drawn in the alternate character set
  };

  // A terminal in a Latin-1 locale takes each byte as one character.
  explicit TerminalModel(int rows = kScreenRowCount, int columns = kScreenColumnCount,
                         bool backColourErase = true, bool latin1 = false)
      : rows_(rows),
        columns_(columns),
        cells_(static_cast<std::size_t>(rows * columns)),
        backColourErase_(backColourErase),
        latin1_(latin1) {}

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
      } else if (byte == '\a') {
        ++bells_, ++k;
      } else {
        int length = byte < 0x80 || latin1_ ? 1 : byte < 0xE0 ? 2 : 3;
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
  int Bells() const { return bells_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  std::size_t Escape(const std::string& bytes, std::size_t k) {
    if (bytes.compare(k, 3, "\x1b(B") == 0 || bytes.compare(k, 3, "\x1b(0") == 0) {
      alternate_ = bytes[k + 2] == '0';
      return k + 3;
    }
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
      case 'X':
        for (int c = column_; c < std::min(columns_, column_ + count); ++c) Erase(row_, c);
        break;
      case 'K':
        for (int c = column_; c < columns_; ++c) Erase(row_, c);
        break;
      case 'J':
        EXPECT_EQ(numbers[0], 2) << "only the whole screen is cleared";
        for (int r = 0; r < rows_; ++r) {
          for (int c = 0; c < columns_; ++c) Erase(r, c);
        }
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

  // An erased cell is a blank in the background the terminal is in where
  // it fills with it, in its own background where it does not.
  void Erase(int row, int column) {
    Rendition erased;
    if (backColourErase_) erased.background = rendition_.background;
    cells_[row * columns_ + column] = {U' ', erased};
  }

  void Put(char32_t glyph) {
    if (pendingWrap_) Move(row_ + 1, 0);
    cells_[row_ * columns_ + column_] = {glyph, rendition_, alternate_};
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
  bool backColourErase_;
  bool latin1_;
  bool alternate_ = false;
  Rendition rendition_;
  bool cursorVisible_ = true;
  int bells_ = 0;
};

// The writer on a freshly cleared terminal, and the model of it.
struct Fixture {
  // The model fills erased cells as the description says the terminal does.
  explicit Fixture(OutputCapabilities caps, int rows = 25, int columns = 80)
      : writer(caps), terminal(rows, columns, caps.backColourErase) {
    writer.SetTerminalSize(rows, columns);
    terminal.Feed(writer.Clear());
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

}  // namespace keldrix::testing
