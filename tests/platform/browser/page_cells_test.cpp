// What the page is told to paint: only changed cells, each with its glyph,
// its colours as the PC shows them and its attribute (the blink bit).
#include "platform/browser/page_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "shell/virtual_run.h"
#include "support/committed_assets.h"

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

TEST(PageCells, WordsAreMarkedAsTextAndAChangeOfMarkAloneIsSent) {
  ScreenState screen;
  PageCells cells;
  std::vector<std::uint32_t> words;
  cells.CollectChanges(screen, words);
  EXPECT_EQ(words[0] >> kPageTextBit, 0u) << "a blank screen holds no words";

  screen.textCells[5] = true;  // the same cell, now written as a letter
  words.clear();
  cells.CollectChanges(screen, words);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[0] & 0xFFFF, 5u);
  EXPECT_EQ(words[0] >> kPageTextBit, 1u);
  EXPECT_EQ((words[0] >> kPageAttributeShift) & 0xFF, 0u) << "the attribute is untouched";
}

// The words of `row` (1-based) that the program wrote as text, the drawn
// cells as blanks.
std::string TextOfRow(const ScreenState& screen, int row) {
  std::string line;
  for (int column = 0; column < kScreenColumnCount; ++column) {
    const auto at = static_cast<std::size_t>((row - 1) * kScreenColumnCount + column);
    line.push_back(screen.textCells[at] ? static_cast<char>(CharacterOf(screen.cells[at])) : ' ');
  }
  return line;
}

// On the results of a series RLC circuit, drawn over the schematic picture:
// the window's lines and the values typed into the schematic are text, the
// schematic's drawing is not.
TEST(PageCells, TheProgramMarksWhatItWritesAsTextAndWhatItDrawsAsPicture) {
  MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);
  VirtualRunOptions options;
  options.assets = &assets;
  const ScreenState screen =
      RunOnVirtualPlatform(
          ParseReplayScript("14100<Enter>10m<Enter>.47u<Enter>120<Enter>1.25k<Enter> ").events,
          options)
          .finalScreen;
  std::string all;
  for (int row = 1; row <= kScreenRowCount; ++row) all += TextOfRow(screen, row) + "\n";
  for (const char* words : {"Total Current", "Phase Angle", "[ Output Values ]", "Resistance",
                            "[R]epeat", "120V", "1.25kHz"}) {
    EXPECT_NE(all.find(Cp437FromUtf8(words)), std::string::npos) << words << " in\n" << all;
  }
  // The schematic's source, drawn from the picture: "( ~ )" on the screen,
  // blanks among the words.
  std::string shown;
  for (int row = 1; row <= kScreenRowCount; ++row) {
    for (int column = 0; column < kScreenColumnCount; ++column) {
      shown.push_back(static_cast<char>(CharacterOf(
          screen.cells[static_cast<std::size_t>((row - 1) * kScreenColumnCount + column)])));
    }
  }
  const std::size_t source = shown.find("(  ~  )");
  ASSERT_NE(source, std::string::npos);
  EXPECT_EQ(all.find('~'), std::string::npos) << all;
  EXPECT_FALSE(screen.textCells[source + 3]);
}

}  // namespace
}  // namespace keldrix
