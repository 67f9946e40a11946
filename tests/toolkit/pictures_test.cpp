// Screen images and screen libraries: drawing coded pictures, reading the
// files, and what odd or missing files leave behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/posix_asset_file.h"
#include "platform/virtual_platform.h"
#include "support/asset_fixture.h"
#include "support/pc_colours.h"
#include "toolkit/screen_image.h"
#include "toolkit/screen_library.h"
#include "toolkit/show_screen_region.h"

namespace keldrix {
namespace {

using testing::TempAssetDir;

// The region tests put coded words into a ScreenLibrary, draw them with ShowScreenRegion and
// compare the whole screen, so that a cell changed outside the rectangle shows up too. In the code
// a plain word fills one cell, while kRunMarker, a count and a cell word fill several; a count of
// 0 or above 80 ends the picture. The file tests write files into a temporary directory, load
// them, and compare the result with words put together byte by byte by ExpectedImage and
// ExpectedLibrary. Both halves rely on a new library being all zero.
constexpr CellWord kMark = MakeCellWord('#', 0x5E);

class RegionTest : public ::testing::Test {
 protected:
  // Colour 3 and cursor (2, 2) are there for ExpectScreen, which checks that drawing changed
  // neither. The library is not reset, so several pictures in one test start at words far enough
  // apart.
  void SetUp() override {
    for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, kMark);
    console.SetTextColours(testing::ColoursOf(3, 0));
    console.MoveCursor(2, 2);
  }
  // Puts `words` into the library from word `first` on.
  void Place(int first, const std::vector<std::uint16_t>& words) {
    // Library words count from 1, the array from 0: word 1 is words[0].
    for (std::size_t k = 0; k < words.size(); ++k) library.words[first - 1 + k] = words[k];
  }
  // Every cell of the screen: `drawn` row by row inside the rectangle
  // (nullopt where the old content stays), the mark outside it.
  void ExpectScreen(int top, int left, int bottom, int right,
                    const std::vector<std::optional<CellWord>>& drawn) {
    for (int row = 1; row <= kScreenRowCount; ++row) {
      for (int column = 1; column <= kScreenColumnCount; ++column) {
        CellWord want = kMark;
        if (row >= top && row <= bottom && column >= left && column <= right) {
          // Position in `drawn`, row by row: in the rectangle (5,5)-(6,7), three cells wide, row 6
          // column 5 gives 1 * 3 + 0 = 3.
          const std::size_t k = (row - top) * (right - left + 1) + (column - left);
          // A list shorter than the rectangle means the remaining cells keep the mark, which is
          // how a picture that ends early is described.
          if (k < drawn.size() && drawn[k]) want = *drawn[k];
        }
        // Stops at the first wrong cell, since one shifted word would otherwise report nearly
        // every cell after it. It leaves only this helper, not the test.
        ASSERT_EQ(console.CellAt(row, column), want) << "row " << row << " column " << column;
      }
    }
    EXPECT_EQ(console.cursorRow(), 2);
    EXPECT_EQ(console.cursorColumn(), 2);
    EXPECT_EQ(console.currentAttribute(), 3);
  }

  VirtualPlatform platform;
  TextConsole console{platform};
  ScreenLibrary library;
};

constexpr std::uint16_t W(char c, int attribute) {
  // A plain char may be signed; the cast brings codes above 127 into 128-255 before the cell word
  // is built.
  return MakeCellWord(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(attribute));
}

TEST_F(RegionTest, LiteralsAndRuns) {
  // The run takes three words for its three blanks, so six words fill the five cells.
  Place(2, {W('A', 31), kRunMarker, 3, W(' ', 31), W('B', 30)});
  ShowScreenRegion(console, {3, 10, 3, 14}, library, 2);
  ExpectScreen(3, 10, 3, 14, {W('A', 31), W(' ', 31), W(' ', 31), W(' ', 31), W('B', 30)});

  SetUp();  // only the low byte of the count counts
  Place(100, {kRunMarker, 0x0105, W('=', 0x4E)});
  ShowScreenRegion(console, {25, 76, 25, 80}, library, 100);
  ExpectScreen(25, 76, 25, 80, std::vector<std::optional<CellWord>>(5, W('=', 0x4E)));

  SetUp();  // cell word 26 can only be a run of one
  Place(200, {kRunMarker, 1, 26, W('k', 7)});
  ShowScreenRegion(console, {1, 1, 1, 2}, library, 200);
  ExpectScreen(1, 1, 1, 2, {CellWord{26}, W('k', 7)});
}

TEST_F(RegionTest, EndItemStopsAtOnce) {
  // 0x0100 and 0xFF00 have a low byte of 0 and so end the picture just as 0 does; 81 and 200 are
  // longer than a screen row. The 'z' words behind the count must not appear.
  for (std::uint16_t count : {0, 81, 200, 0x0100, 0xFF00}) {
    SCOPED_TRACE("count word " + std::to_string(count));
    SetUp();
    Place(50, {W('a', 7), kRunMarker, count, W('z', 7), W('z', 7), W('z', 7), W('z', 7)});
    ShowScreenRegion(console, {5, 5, 6, 7}, library, 50);
    ExpectScreen(5, 5, 6, 7, {W('a', 7)});
  }
}

TEST_F(RegionTest, SchematicFillsItsRectangleRowByRow) {
  // Each of the 12 rows: a run of 8, then 26 different literals.
  std::vector<std::uint16_t> words;
  std::vector<std::optional<CellWord>> cells;
  // Each row takes 3 + 26 = 29 words and yields 8 + 26 = 34 cells, exactly the width of columns 4
  // to 37, so no run meets a row end.
  for (int row = 0; row < 12; ++row) {
    const CellWord run = W(static_cast<char>('a' + row), 0x17);
    words.insert(words.end(), {kRunMarker, 8, run});
    cells.insert(cells.end(), 8, run);
    for (int k = 0; k < 26; ++k) {
      const CellWord literal = W(static_cast<char>('A' + k), 0x20 + row);
      words.push_back(literal);
      cells.push_back(literal);
    }
  }
  Place(728, words);
  ShowScreenRegion(console, {11, 4, 22, 37}, library, 728);
  ExpectScreen(11, 4, 22, 37, cells);

  SetUp();  // the same words in another width wrap differently: the second
            // run gets the 3 cells left of the first row, the rest is cut
  ShowScreenRegion(console, {11, 4, 22, 40}, library, 728);
  // The first row now has 37 cells: 8 of 'a', 26 literals, and 3 of the 8 'b' cells in columns
  // 38-40. The other five are dropped, not carried over, so row 12 begins with the literal 'A' of
  // the second group.
  EXPECT_EQ(console.CellAt(11, 38), W('b', 0x17));
  EXPECT_EQ(console.CellAt(11, 40), W('b', 0x17));
  EXPECT_EQ(console.CellAt(11, 41), kMark);
  EXPECT_EQ(console.CellAt(12, 4), W('A', 0x21));
  EXPECT_EQ(console.CellAt(12, 5), W('B', 0x21));
}

TEST_F(RegionTest, RunLongerThanTheRowIsCutAtTheRowEnd) {
  // The row has room for four of the six cells. The two left over do not move to row 8, which
  // starts with 'a'.
  Place(10, {kRunMarker, 6, W('x', 2), W('a', 3), W('b', 3), W('c', 3), W('d', 3)});
  ShowScreenRegion(console, {7, 77, 8, 80}, library, 10);
  ExpectScreen(
      7, 77, 8, 80,
      {W('x', 2), W('x', 2), W('x', 2), W('x', 2), W('a', 3), W('b', 3), W('c', 3), W('d', 3)});
}

TEST_F(RegionTest, DataPastTheLastWordReadsAsZero) {
  struct Case {
    int first;
    std::vector<std::uint16_t> tail;  // words from `first` to 5300
    std::vector<std::optional<CellWord>> drawn;
  };
  // In the second case the count 3 is word 5300 and the run's cell word would be 5301, which reads
  // as 0: three zero cells, then one more from the literal after it. A zero word is thus a cell to
  // draw, but a zero count is an end.
  const Case cases[] = {
      {5299, {W('p', 7), W('q', 7)}, {W('p', 7), W('q', 7), CellWord{0}, CellWord{0}}},
      {5299, {kRunMarker, 3}, {CellWord{0}, CellWord{0}, CellWord{0}, CellWord{0}}},
      {5300, {kRunMarker}, {}},  // its count word lies past the end: 0 ends the picture
      {6000, {}, {CellWord{0}, CellWord{0}, CellWord{0}, CellWord{0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first word " + std::to_string(c.first));
    SetUp();
    // Clears the words of the case before, so that only this case's tail stands at the end of the
    // library.
    library = {};
    if (!c.tail.empty()) Place(c.first, c.tail);
    ShowScreenRegion(console, {1, 1, 1, 4}, library, c.first);
    ExpectScreen(1, 1, 1, 4, c.drawn);
  }
}

// --- Reading the files ------------------------------------------------------

class PictureFileTest : public ::testing::Test {
 protected:
  TempAssetDir dir;
  VirtualPlatform platform;
};

// The result is the number of bytes read, 0 at the end of the file, or -1 when nothing could be
// read or nothing was asked for. RandomBytes has to return the same bytes for the same length,
// since the expected content is made by a second call.
TEST_F(PictureFileTest, ReadFileBlockCounts) {
  dir.Write("A.PSL", ::keldrix::testing::RandomBytes(600));
  auto file = OpenPosixAsset(dir.Path("A.PSL"));
  ASSERT_NE(file, nullptr);
  // The filler shows whether a read touched the buffer: after the zero count the first byte must
  // still be 0xAA.
  std::vector<unsigned char> buffer(10600, 0xAA);
  // A value no read here should leave, so a call that did not set the result would be noticed.
  int result = 12345;
  ReadFileBlock(*file, buffer.data(), 0, result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(buffer[0], 0xAA);
  ReadFileBlock(*file, buffer.data(), 10600, result);
  EXPECT_EQ(result, 600);  // from the start: the zero count read nothing
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 600),
            ::keldrix::testing::RandomBytes(600));
  ReadFileBlock(*file, buffer.data(), 10, result);
  EXPECT_EQ(result, 0);

  dir.MakeDirectory("D.PSL");
  // Opening a directory succeeds; it is the read that fails, with -1.
  auto directory = OpenPosixAsset(dir.Path("D.PSL"));
  ASSERT_NE(directory, nullptr);
  ReadFileBlock(*directory, buffer.data(), 10, result);
  EXPECT_EQ(result, -1);
}

TEST_F(PictureFileTest, ImageIsTheFirstFourThousandBytesCharacterFirst) {
  std::string bytes = ::keldrix::testing::RandomBytes(4100);
  // Even bytes are characters and go into the low half of a cell word, odd bytes are attributes in
  // the high half: 0x41, 0x1F gives 0x1F41. Bytes 3998 and 3999 make cell 1999, the last one of
  // the screen.
  bytes[0] = 'A', bytes[1] = 0x1F, bytes[3998] = 'z', bytes[3999] = 0x70;
  dir.Write("SOLVE.BIN", bytes);
  ScreenImage image;
  LoadScreenImage(platform, dir.Path("SOLVE.BIN"), image);
  EXPECT_EQ(image.cells[0], 0x1F41);
  EXPECT_EQ(image.cells[1999], 0x707A);
  EXPECT_EQ(image.cells[2000], 0);  // not part of the picture; byte 4000 on is not read
}

TEST_F(PictureFileTest, LibraryWordsStartAfterTheSkippedBytes) {
  std::string bytes = ::keldrix::testing::RandomBytes(15000);
  // Word n starts at byte 3735 + 2 * (n - 1), so word 5300 starts at 3735 + 10598 = 14333.
  bytes[3735] = 0x41, bytes[3736] = 0x1F;    // word 1
  bytes[14333] = 0x34, bytes[14334] = 0x12;  // word 5300
  dir.Write("ACHELP.PSL", bytes);
  ScreenLibrary library;
  // The loader adds ".PSL" itself; LoadScreenImage, in contrast, is given the full file name.
  LoadScreenLibrary(platform, dir.Path("ACHELP"), library);
  EXPECT_EQ(library.Word(1), 0x1F41);
  EXPECT_EQ(library.Word(2),
            static_cast<std::uint8_t>(bytes[3737]) | static_cast<std::uint8_t>(bytes[3738]) << 8);
  EXPECT_EQ(library.Word(5300), 0x1234);
  // Numbers outside 1-5300 give 0 instead of reaching past the array, which lets ShowScreenRegion
  // run off the end of the data.
  EXPECT_EQ(library.Word(0), 0);
  EXPECT_EQ(library.Word(5301), 0);
}

// What each loader must hold after loading from a file with these bytes:
// the bytes it supplies, 0 for everything else.
ScreenImage ExpectedImage(const std::string& bytes) {
  ScreenImage image;
  for (std::size_t k = 0; k < bytes.size() && k < 4000; ++k) {
    // Two bytes share one cell, the second shifted up by 8. The OR relies on the new image being
    // zero.
    image.cells[k / 2] |= static_cast<CellWord>(static_cast<std::uint8_t>(bytes[k]) << (k % 2 * 8));
  }
  return image;
}
ScreenLibrary ExpectedLibrary(const std::string& bytes) {
  ScreenLibrary library;
  // With 3735 bytes or fewer the loop does not run and the library stays all zero.
  for (std::size_t k = 3735; k < bytes.size() && k < 3735 + 10600; ++k) {
    const std::size_t at = k - 3735;
    // An odd byte count leaves the last word half filled: of 1001 bytes the last has at = 1000 and
    // sets only the low byte of words[500].
    library.words[at / 2] |=
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[k]) << (at % 2 * 8));
  }
  return library;
}

struct OddFile {
  const char* what;
  // Makes the file "X.BIN" or "X.PSL" in the directory and returns the
  // bytes a reader can get from it.
  std::function<std::string(const TempAssetDir&, const std::string&)> make;
};

const std::vector<OddFile>& OddFiles() {
  using ::keldrix::testing::RandomBytes;
  // Built once, on the first call. The functions inside run twice per kind, once for each file
  // name, and return an empty string wherever nothing can be read.
  static const std::vector<OddFile> files = {
      {"missing", [](const TempAssetDir&, const std::string&) { return std::string(); }},
      {"empty",
       [](const TempAssetDir& d, const std::string& n) {
         d.Write(n, "");
         return std::string();
       }},
      {"shorter than the skipped bytes",
       [](const TempAssetDir& d, const std::string& n) {
         d.Write(n, RandomBytes(100));
         return RandomBytes(100);
       }},
      {"short, odd length",
       [](const TempAssetDir& d, const std::string& n) {
         // 1001 bytes remain after the skipped ones, so the last library word gets a low byte
         // only.
         d.Write(n, RandomBytes(3735 + 1001));
         return RandomBytes(3735 + 1001);
       }},
      {"longer than needed",
       [](const TempAssetDir& d, const std::string& n) {
         d.Write(n, RandomBytes(20000));
         return RandomBytes(20000);
       }},
      {"a directory",
       [](const TempAssetDir& d, const std::string& n) {
         d.MakeDirectory(n);
         return std::string();
       }},
      {"a dangling link",
       [](const TempAssetDir& d, const std::string& n) {
         d.MakeDanglingLink(n, "gone");
         return std::string();
       }},
      {"a FIFO",
       [](const TempAssetDir& d, const std::string& n) {
         // On POSIX a plain open of a FIFO for reading blocks until a writer comes. None does
         // here, so a loader that waited would hang the test.
         d.MakeFifo(n);
         return std::string();
       }},
  };
  return files;
}

TEST_F(PictureFileTest, OddFilesLoadWhatTheySupplyAndZeroElsewhere) {
  for (const OddFile& odd : OddFiles()) {
    SCOPED_TRACE(odd.what);
    // Every kind uses the same two names, so each needs an empty directory of its own.
    TempAssetDir files;
    const std::string imageBytes = odd.make(files, "KELDRI.BIN");
    const std::string libraryBytes = odd.make(files, "KELDRIX.PSL");
    ScreenImage image;
    image.cells.fill(0xABCD);  // loading starts from a fresh, all-zero picture
    ScreenLibrary library;
    library.words.fill(0xABCD);
    LoadScreenImage(platform, files.Path("KELDRI.BIN"), image);
    LoadScreenLibrary(platform, files.Path("KELDRIX"), library);
    EXPECT_EQ(image.cells, ExpectedImage(imageBytes).cells);
    EXPECT_EQ(library.words, ExpectedLibrary(libraryBytes).words);
    // The loader creates a file that is missing, but must not do so through a dangling link: its
    // target "gone" has to stay absent.
    EXPECT_FALSE(std::filesystem::exists(files.Path("gone")));
  }
  // A missing file is left behind empty.
  TempAssetDir files;
  ScreenImage image;
  LoadScreenImage(platform, files.Path("SOLVE.BIN"), image);
  EXPECT_EQ(std::filesystem::file_size(files.Path("SOLVE.BIN")), 0u);
}

TEST_F(PictureFileTest, EmptyLibraryDrawsBlackCells) {
  dir.Write("KELDRIX.PSL", "");
  ScreenLibrary library;
  LoadScreenLibrary(platform, dir.Path("KELDRIX"), library);
  TextConsole console(platform);
  for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, kMark);
  // Zero words are plain literals, not end items, so all 25 * 80 = 2000 cells are drawn, from
  // words 2132 to 4131.
  ShowScreenRegion(console, {1, 1, 25, 80}, library, 2132);
  for (CellWord cell : console.screen().cells) ASSERT_EQ(cell, 0);
}

TEST_F(PictureFileTest, PermissionsReadOnlyLoadsUnreadableDoesNot) {
  const std::string bytes = ::keldrix::testing::RandomBytes(16000);
  for (const char* base : {"WO", "NA", "RO"}) {
    // The first letter picks the rights: write only, none at all, or read only. The lambda below
    // tells the readable file by the same letter.
    const int mode = base[0] == 'W' ? 0222 : base[0] == 'N' ? 0000 : 0444;
    dir.Write(std::string(base) + ".BIN", bytes, mode);
    dir.Write(std::string(base) + ".PSL", bytes, mode);
  }
  // The superuser may read files whatever their mode, so the check has to run without those
  // rights. The lambda returns a single verdict, hence the collecting in `ok` instead of one
  // expectation per file.
  const auto result = ::keldrix::testing::RunWithoutPrivileges([&] {
    bool ok = true;
    for (const char* base : {"WO", "NA", "RO"}) {
      const bool readable = base[0] == 'R';
      ScreenImage image;
      ScreenLibrary library;
      LoadScreenImage(platform, dir.Path(std::string(base) + ".BIN"), image);
      LoadScreenLibrary(platform, dir.Path(base), library);
      ok = ok && image.cells == ExpectedImage(readable ? bytes : "").cells &&
           library.words == ExpectedLibrary(readable ? bytes : "").words;
    }
    return ok;
  });
  if (result == ::keldrix::testing::ChildResult::CannotDropRights) {
    // Skipping also returns from the test, so the comparison below is not reached when the rights
    // could not be dropped.
    GTEST_SKIP() << "cannot run as an ordinary user";
  }
  EXPECT_EQ(result, ::keldrix::testing::ChildResult::Passed);
}

}  // namespace
}  // namespace keldrix
