// The program's screen as the screen writer takes it: each code page 437
// code as its Unicode glyph (code 0, and a character its colours hide, as
// a blank) in the rendition its PC attribute gets at the display's colour
// depth (colour_map.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/screen_state.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/screen_writer.h"

namespace keldrix {

class CellLooks {
 public:
  explicit CellLooks(ColourDepth depth);

  void Fill(const ScreenState& screen, TerminalCells& cells) const;
  // The look of one cell word.
  TerminalCell Of(CellWord cell) const {
    const Look& look = looks_[AttributeOf(cell)];
    const std::uint8_t code = CharacterOf(cell);
    return {code == 0 || look.hidden ? U' ' : GlyphOf(code), look.rendition};
  }

 private:
  struct Look {
    Rendition rendition;
    bool hidden = false;
  };
  std::array<Look, 256> looks_{};
};

// The cursor as the screen writer takes it.
TerminalCursor CursorOf(const ScreenState& screen);

}  // namespace keldrix
