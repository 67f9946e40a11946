// The text screen as plain data: 25 rows of 80 cells and the cursor.
//
// The toolkit owns one ScreenState and draws into it; a platform only reads
// it, to show it. A cell is a cellWord: attribute * 256 + character code
// (code page 437), exactly the layout of the picture files.
#pragma once

#include <array>
#include <cstdint>

namespace keldrix {

inline constexpr int kScreenRowCount = 25;
inline constexpr int kScreenColumnCount = 80;
inline constexpr int kScreenCellCount = kScreenRowCount * kScreenColumnCount;

using CellWord = std::uint16_t;

constexpr CellWord MakeCellWord(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<CellWord>(attribute << 8 | character);
}
constexpr std::uint8_t CharacterOf(CellWord cell) {
  return static_cast<std::uint8_t>(cell & 0xFF);
}
constexpr std::uint8_t AttributeOf(CellWord cell) {
  return static_cast<std::uint8_t>(cell >> 8);
}

// Attribute bits, as on the PC text screen.
constexpr int ForegroundOf(std::uint8_t attribute) {
  return attribute & 0x0F;
}
constexpr int BackgroundOf(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
constexpr bool BlinksOf(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

struct ScreenState {
  // Row-major: cell (row, column) is cells[(row - 1) * 80 + (column - 1)].
  std::array<CellWord, kScreenCellCount> cells{};
  // Which cells were last written as words (console writes and FastPrint:
  // menus, prompts, windows, results) rather than drawn from a picture or
  // blanked. Nothing shown depends on it; a platform that speaks the screen
  // reads these cells alone.
  std::array<bool, kScreenCellCount> textCells{};

  // The cursor position is 1-based. A line end on row 25 leaves the cursor
  // at row 26, column 1: off the screen, where writes are dropped.
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  // Scan lines of the cursor shape, 0 (top) to 7 (bottom): 6-7 is the thin
  // underline of insert mode, 1-7 the block of overtype mode.
  int cursorFirstLine = 6;
  int cursorLastLine = 7;
};

// How a platform shows the cursor: the three states the program uses.
enum class CursorLook { Hidden, Underline, Block };

constexpr CursorLook LookOf(const ScreenState& screen) {
  if (!screen.cursorVisible || screen.cursorRow < 1 || screen.cursorRow > kScreenRowCount ||
      screen.cursorColumn < 1 || screen.cursorColumn > kScreenColumnCount) {
    return CursorLook::Hidden;
  }
  return screen.cursorFirstLine <= 3 ? CursorLook::Block : CursorLook::Underline;
}

}  // namespace keldrix
