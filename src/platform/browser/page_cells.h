// What the page is told to draw: the cells that changed since it last drew,
// each with its glyph and colours already worked out.
//
// The page's script only paints; everything the PC text screen decides
// (the glyph of each code page 437 code, the sixteen colours, that a
// blinking cell shows its background in the off phase) is settled here,
// where it is tested. Each changed cell becomes four words: its index
// (0-1999) with its attribute byte in bits 16-23 (bit 23 the blink) and in
// bit 24 whether it was written as a word's letter rather than drawn (a
// screen reader hears those alone), the Unicode glyph, and the foreground
// and background as 0xRRGGBB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen_state.h"

namespace keldrix {

inline constexpr int kPageAttributeShift = 16;
inline constexpr int kPageTextBit = 24;
inline constexpr int kPageWordsPerCell = 4;

// The colour of PC colour 0-15 as 0xRRGGBB, as a colour monitor shows it
// (colour 6 is brown, not dark yellow).
std::uint32_t PcColourRgb(int pcColour);

// Remembers what the page shows and lists what must change.
class PageCells {
 public:
  // Appends to `words` every cell of `screen` that differs from what the
  // page shows, and takes them as shown. The first call after Forget lists
  // every cell.
  void CollectChanges(const ScreenState& screen, std::vector<std::uint32_t>& words);
  // The page has lost its drawing (a new canvas size): all is drawn again.
  void Forget() { known_ = false; }

 private:
  std::array<CellWord, kScreenCellCount> shown_{};
  std::array<bool, kScreenCellCount> shownText_{};
  bool known_ = false;
};

}  // namespace keldrix
