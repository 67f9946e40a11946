// The run-length code: which cells become runs, and that what the compiler
// writes is drawn back cell for cell by the program's ShowScreenRegion.
#include "run_length_code.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "asset_files.h"
#include "library_file.h"
#include "picture_source.h"
#include "platform/virtual_platform.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

// This cell and the next differ from each other, and neither equals 26, the word that opens a run.
// Both can therefore stand as literals.
constexpr CellWord A = MakeCellWord('A', 0x1F);
constexpr CellWord B = MakeCellWord('B', 0x1E);

// The number of cells must be a multiple of the columns, since the division drops a remainder. The
// rows are worked out before the cells are moved from, after which their size could not be relied
// on.
Picture Rows(int columns, std::vector<CellWord> cells) {
  Picture picture;
  picture.columns = columns;
  picture.rows = static_cast<int>(cells.size()) / columns;
  picture.cells = std::move(cells);
  return picture;
}

struct CodingCase {
  const char* name;
  Picture picture;
  std::vector<std::uint16_t> words;
};

TEST(RunLengthCode, CodesEachStretchAsItsCheapestItem) {
  // A run costs three words: 26, the count and the cell. Four equal cells are the first to gain by
  // it; three cost the same either way and stay literal. A cell that is itself 26 must be a run
  // even when alone, or a reader would take it for the start of one. Runs end with the row, so
  // eight equal cells over two rows become two runs of four.
  const std::vector<CodingCase> cases = {
      {"four equal cells are a run", Rows(5, {A, A, A, A, B}), {26, 4, A, B}},
      {"three equal cells stay literal", Rows(4, {A, A, A, B}), {A, A, A, B}},
      {"a cell word of 26 is a run of one", Rows(3, {26, B, 26}), {26, 1, 26, B, 26, 1, 26}},
      {"equal cells of word 26 share one run", Rows(2, {26, 26}), {26, 2, 26}},
      {"a run stops at the row's end",
       Rows(5, {B, A, A, A, A, A, A, A, A, B}),
       {B, 26, 4, A, 26, 4, A, B}},
      {"a whole row of 80 is one run", Rows(80, std::vector<CellWord>(80, B)), {26, 80, B}},
  };
  for (const CodingCase& c : cases) {
    EXPECT_EQ(EncodePicture(c.picture), c.words) << c.name;
  }
}

TEST(RunLengthCode, RefusesPicturesWiderThanARun) {
  // One column more than the longest run: a count above 80 is read as an end item.
  EXPECT_THROW(EncodePicture(BlankPicture(1, 81, A)), AssetError);
}

TEST(RunLengthCode, StrictDecodingRefusesWhatAFullDrawingMustNotMeet) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;  // from word 1
    // The first word that belongs to something else. The value 100 lies well past the data, so
    // that limit plays no part in those cases.
    int stopBefore;
    const char* message;
  };
  // Each case is decoded as two rows of two columns. The run of 3 starts in column 2, where one
  // cell is left in the row. In the last case four literals are needed, but word 4 is already out
  // of bounds.
  const std::vector<Case> cases = {
      {"end item", {A, 26, 0, A, A}, 100, "end item"},
      {"count above 80", {A, 26, 81, A, A}, 100, "end item"},
      {"run past the row", {A, 26, 3, A}, 100, "passes the row's end"},
      {"data into the next picture", {A, A, A}, 4, "runs into word 4"},
  };
  for (const Case& c : cases) {
    // Words past the end of the list read as 0, so decoding too far cannot index outside the
    // vector.
    auto word = [&](int k) { return k <= static_cast<int>(c.words.size()) ? c.words[k - 1] : 0; };
    try {
      DecodePicture(word, 1, 2, 2, c.stopBefore);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const AssetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
}

// A schematic-sized picture with long runs, short stretches, cells of word
// 26 and rows that end and begin with the same cell.
Picture MixedPicture() {
  Picture picture = BlankPicture(12, 34, MakeCellWord(' ', 0x03));
  // A fixed seed gives the same picture on each run, so a failure can be repeated. The unsigned
  // arithmetic below wraps round by definition.
  std::uint32_t seed = 12345;
  for (CellWord& cell : picture.cells) {
    seed = seed * 1103515245 + 12345;
    // About a third of the cells get an arbitrary word. The others stay blank and form the runs
    // between them.
    if ((seed >> 16) % 3 == 0) cell = static_cast<CellWord>(seed >> 8);
    if ((seed >> 20) % 17 == 0) cell = 26;
  }
  // A full row of 26 needs a run of 34 whose cell word equals the word that opens it.
  for (int column = 1; column <= 34; ++column) picture.At(5, column) = 26;
  return picture;
}

TEST(RunLengthCode, ShowScreenRegionDrawsTheCodedPictureBack) {
  const Picture picture = MixedPicture();
  const std::vector<std::uint16_t> code = EncodePicture(picture);
  ScreenLibrary library;
  library.words.fill(0xABCD);  // what follows the picture must not be read
  // Library words count from 1, so word 244 is at index 243.
  std::copy(code.begin(), code.end(), library.words.begin() + (244 - 1));

  VirtualPlatform platform;
  TextConsole console(platform);
  const CellWord mark = MakeCellWord('#', 0x47);
  for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, mark);
  // The region must have the picture's size, 12 rows by 34 columns, as the code itself carries no
  // dimensions.
  ShowScreenRegion(console, {11, 4, 22, 37}, library, 244);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 11 && row <= 22 && column >= 4 && column <= 37;
      const CellWord want = inside ? picture.At(row - 10, column - 3) : mark;
      ASSERT_EQ(console.CellAt(row, column), want) << "row " << row << ", column " << column;
    }
  }
}

// The committed libraries, drawn by the program, show exactly their sources.
TEST(RunLengthCode, CommittedLibrariesDrawTheirSources) {
  const std::filesystem::path root = KELDRIX_SOURCE_DIR;
  struct Case {
    const char* library;
    int first;
    const char* source;
  };
  const std::vector<Case> cases = {
      {"KELDRIX.PSL", 2, "series-rl.pic"},       {"KELDRIX.PSL", 1809, "parallel-rlc.pic"},
      {"KELDRIX.PSL", 2132, "main-menu.pic"},    {"KELDRIX.PSL", 3772, "complex-menu.pic"},
      {"ACHELP.PSL", 1307, "help-circuits.pic"}, {"ACHELP.PSL", 2225, "help-complex.pic"},
  };
  for (const Case& c : cases) {
    const Picture source = ReadPictureSource(root / "assets/src" / c.source);
    ScreenLibrary library;
    const auto words = LibraryWords(ReadBytes(root / "assets" / c.library));
    std::copy(words.begin(), words.end(), library.words.begin());
    VirtualPlatform platform;
    TextConsole console(platform);
    // A source of 12 rows is a schematic and goes to row 11, column 4; the others are drawn from
    // the top left of the screen.
    const int top = source.rows == 12 ? 11 : 1, left = source.rows == 12 ? 4 : 1;
    ShowScreenRegion(console, {top, left, top + source.rows - 1, left + source.columns - 1},
                     library, c.first);
    // Differences are counted, not asserted cell by cell, so a stale library gives one failure for
    // each picture instead of a flood.
    int wrong = 0;
    for (int row = 1; row <= source.rows; ++row) {
      for (int column = 1; column <= source.columns; ++column) {
        wrong += console.CellAt(top + row - 1, left + column - 1) != source.At(row, column);
      }
    }
    EXPECT_EQ(wrong, 0) << c.library << " at word " << c.first;
  }
}

}  // namespace
}  // namespace keldrix
