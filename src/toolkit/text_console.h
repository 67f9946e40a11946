// TextConsole: the one text screen, its cursor and colours, and the keyboard.
//
// Console writes go at the cursor in the current colours, wrapping after
// column 80; direct cell writes (FastPrint, windows, pictures, wipes) use
// PutCell and leave the cursor and colours alone. Clearing the screen
// blanks rows 1-24 only. No write ever lands outside the grid: cells past
// the last one are dropped. The console also passes on the platform's
// keys, clock and waits, and keeps the two bits of device state the
// program defines: the tone queueing mode and the tick byte last seen by
// PauseTicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/screen_state.h"
#include "toolkit/pc_colour.h"
#include "toolkit/text_attr.h"

namespace keldrix {

// The scan lines a text cursor covers, from the top of its cell (0) to the
// bottom (7): 6-7 is the thin underline, 1-7 the nearly full block.
struct CursorLines {
  int first = 6;
  int last = 7;
};

class TextConsole {
 public:
  // Attaches the console's screen to `platform`, which outlives it.
  explicit TextConsole(Platform& platform);
  ~TextConsole();
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  // --- Console operations ------------------------------------------------
  // Rows 1-24 become blanks in the current colours; row 25 keeps its
  // content; the cursor goes to row 1, column 1.
  void ClearScreen();
  void SetTextColours(Colours colours);
  // Row 1-25, column 1-80; anything else changes nothing and throws the
  // illegal-argument Fault.
  void MoveCursor(int row, int column);
  // The cursor shows (or hides) as the scan lines `lines` of its cell.
  void SetCursorShape(bool visible, CursorLines lines);
  // Writes `text` (code page 437) from the cursor on in the current
  // colours; after column 80 the cursor continues at column 1 of the next
  // row. With `lineEnd` the cursor then goes to column 1 of the next row.
  void WriteText(std::string_view text, bool lineEnd);
  // The next key, or "" (never waits). See Platform::PollKey.
  std::string PollKey();

  // --- Direct cell access ------------------------------------------------
  // Cell index 0-1999 in row-major order; other indices are dropped.
  // PutCell draws (a picture, a wipe); PutTextCell writes a word's letter.
  void PutCell(long index, CellWord cell);
  void PutTextCell(long index, CellWord cell);
  CellWord CellAt(int row, int column) const;  // 0 outside the screen
  const ScreenState& screen() const { return screen_; }
  TextAttr currentAttribute() const { return attribute_; }
  int cursorRow() const { return screen_.cursorRow; }
  int cursorColumn() const { return screen_.cursorColumn; }

  // --- Time and waiting (the screen is presented before every wait) -------
  ClockReading ReadClock() { return platform_.ReadClock(); }
  bool WaitForKey(std::int64_t deadlineNanos) { return platform_.WaitForKey(deadlineNanos); }
  void SleepUntil(std::int64_t deadlineNanos) { platform_.SleepUntil(deadlineNanos); }
  Platform& platform() { return platform_; }

  // --- Device state ------------------------------------------------------
  ToneMode toneMode() const { return toneMode_; }
  void setToneMode(ToneMode mode) { toneMode_ = mode; }
  std::uint8_t pauseTickByte() const { return pauseTickByte_; }
  void setPauseTickByte(std::uint8_t value) { pauseTickByte_ = value; }

 private:
  Platform& platform_;
  ScreenState screen_;
  TextAttr attribute_ = TextAttrOf({PcColour::LightGrey, PcColour::Black});
  ToneMode toneMode_ = ToneMode::Foreground;
  std::uint8_t pauseTickByte_ = 0;
};

}  // namespace keldrix
