// What the page is told to paint: only changed cells, each with its glyph,
// its colours as the PC shows them and its attribute (the blink bit).
#include "platform/browser/page_cells.h"

#include <gtest/gtest.h>

namespace keldrix {
namespace {

TEST(PageCells, FirstPaintListsEveryCellThenOnlyChanges) {
  ScreenState screen;
  PageCells cells;
  std::vector<std::uint32_t> words;
  cells.CollectChanges(screen, words);
  EXPECT_EQ(words.size(), static_cast<std::size_t>(kScreenCellCount * kPageWordsPerCell));

  words.clear();
  cells.CollectChanges(screen, words);
  EXPECT_TRUE(words.empty()) << "nothing changed, nothing to paint";

  // Row 2, column 3: a vertical line (179), blinking yellow on blue.
  screen.cells[82] = MakeCellWord(179, 0x80 | 0x10 | 14);
  words.clear();
  cells.CollectChanges(screen, words);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0] & 0xFFFF, 82u);
  EXPECT_EQ(words[0] >> kPageAttributeShift, 0x9Eu);
  EXPECT_EQ(words[1], 0x2502u);
  EXPECT_EQ(words[2], 0xFFFF55u);
  EXPECT_EQ(words[3], 0x0000AAu);

  cells.Forget();
  words.clear();
  cells.CollectChanges(screen, words);
  EXPECT_EQ(words.size(), static_cast<std::size_t>(kScreenCellCount * kPageWordsPerCell));
}

TEST(PageCells, CodeZeroIsABlankAndColoursFollowThePcPalette) {
  ScreenState screen;
  screen.cells[0] = MakeCellWord(0, 0x06);    // code 0, brown on black
  screen.cells[1] = MakeCellWord('A', 0x78);  // dark grey on light grey
  PageCells cells;
  std::vector<std::uint32_t> words;
  cells.CollectChanges(screen, words);
  EXPECT_EQ(words[1], 0x20u);
  EXPECT_EQ(words[2], 0xAA5500u) << "colour 6 is brown";
  EXPECT_EQ(words[4 + 1], static_cast<std::uint32_t>('A'));
  EXPECT_EQ(words[4 + 2], 0x555555u);
  EXPECT_EQ(words[4 + 3], 0xAAAAAAu);
  EXPECT_EQ(PcColourRgb(15), 0xFFFFFFu);
  EXPECT_EQ(PcColourRgb(9), 0x5555FFu);
}

}  // namespace
}  // namespace keldrix
