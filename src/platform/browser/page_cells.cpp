/*
 * Compares a screen with a remembered copy cell by cell, and turns each difference into a
 * fixed-size record with palette colours and glyph already looked up.
 */
#include "platform/browser/page_cells.h"

#include "platform/cp437.h"

namespace keldrix {
namespace {

// The sixteen text colours: the low intensity ones at two thirds, the
// bright ones with a third added to every channel.
constexpr std::array<std::uint32_t, 16> kPcColourRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

std::uint32_t PcColourRgb(int pcColour) {
  // The mask keeps the index inside the table for any int: 17 gives entry 1, -1 gives entry 15.
  return kPcColourRgb[static_cast<std::size_t>(pcColour) & 0x0F];
}

void PageCells::CollectChanges(const ScreenState& screen, std::vector<std::uint32_t>& words) {
  for (int index = 0; index < kScreenCellCount; ++index) {
    const auto at = static_cast<std::size_t>(index);
    const CellWord cell = screen.cells[at];
    const bool text = screen.textCells[at];
    // The text flag counts too: a cell can look the same yet change between letter and drawing.
    if (known_ && shown_[at] == cell && shownText_[at] == text) continue;
    shown_[at] = cell;
    shownText_[at] = text;
    const std::uint8_t attribute = AttributeOf(cell);
    // The fields cannot overlap, as an index up to 1999 needs 11 bits: cell 81, attribute 0x1F,
    // text set gives 0x011F0051.
    words.push_back(static_cast<std::uint32_t>(index) |
                    static_cast<std::uint32_t>(attribute) << kPageAttributeShift |
                    static_cast<std::uint32_t>(text) << kPageTextBit);
    words.push_back(static_cast<std::uint32_t>(GlyphOf(CharacterOf(cell))));
    words.push_back(PcColourRgb(ForegroundOf(attribute)));
    words.push_back(PcColourRgb(BackgroundOf(attribute)));
  }
  // Set only after the full pass; set earlier, later cells would be compared with stale copies and
  // skipped.
  known_ = true;
}

}  // namespace keldrix
