// Picture sources, library placement and its refusals, and the checks on a
// finished asset directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "asset_checks.h"
#include "asset_files.h"
#include "library_file.h"
#include "picture_source.h"
#include "support/temporary_folder.h"

namespace keldrix {
namespace {

namespace fs = std::filesystem;

// Hands back the message of an AssetError. Accepted input gives a text that matches no expected
// message, so the caller's check fails and prints it. Other exceptions pass through and fail the
// test.
std::string ErrorOf(auto&& action) {
  try {
    action();
  } catch (const AssetError& error) {
    return error.what();
  }
  return "(accepted)";
}

// ---------------------------------------------------------------- sources

constexpr const char* kSmallSource =
    "# a test picture\n"
    "title Two rows\n"
    "size 2 4\n"
    "colour a = white on blue\n"
    "colour b = 14 on 0 blink\n"
    "glyphs\n"
    "Ω╔\n"
    "#  ~\n"
    "colours\n"
    "ab\n"
    "a\n";

TEST(PictureSource, ReadsGlyphsAsCodePage437AndPadsShortLines) {
  // The glyph and colour layers are given in different lengths to show both kinds of filling:
  // missing glyphs become blanks, and the last colour letter carries on to the end of the row.
  const Picture p = ParsePictureSource(kSmallSource, "small.pic");
  ASSERT_EQ(p.rows, 2);
  ASSERT_EQ(p.columns, 4);
  EXPECT_EQ(p.title, "Two rows");
  // Row 1: Ω (234) white on blue, ╔ (201) then blanks, the last colour letter repeated.
  EXPECT_EQ(p.At(1, 1), MakeCellWord(234, 0x1F));
  // Colour b is 14 on 0 with blink: 128 + 14 = 0x8E.
  EXPECT_EQ(p.At(1, 2), MakeCellWord(201, 0x8E));
  EXPECT_EQ(p.At(1, 4), MakeCellWord(' ', 0x8E));
  // A glyph line may start with '#': inside a layer it is a glyph.
  EXPECT_EQ(p.At(2, 1), MakeCellWord('#', 0x1F));
  // The second colour line is a lone 'a', which still colours column 4.
  EXPECT_EQ(p.At(2, 4), MakeCellWord('~', 0x1F));
}

TEST(PictureSource, RefusesWithTheLineAndTheReason) {
  // Replaces the first place where the text is found. If the sample changes and the text is gone,
  // find returns npos and replace throws, so a case cannot pass on an unchanged source.
  auto with = [](std::string from, std::string to) {
    std::string text = kSmallSource;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text, message;
  };
  // Line numbers start at 1 and include the comment line, which puts the first glyph line at 7.
  // Columns count glyphs, not bytes: '€' is in column 2 although the Ω before it takes two bytes.
  const std::vector<Case> cases = {
      {with("Ω╔", "Ω€"), "small.pic:7, column 2: '€' is not in code page 437"},
      {with("Ω╔", "ΩΩΩΩΩ"), "small.pic:7: 5 glyphs on a row of 4"},
      {with("ab\n", "ax\n"), "small.pic:10, column 2: no colour 'x' in the legend"},
      {with("white on blue", "white on yellow"), "no colour a background can take"},
      {with("white on blue", "white blue"), "small.pic:4: write a colour as"},
      {with("colour b", "colour a"), "small.pic:5: 'a' is defined twice"},
      {with("a\n", ""), "the colours need 2 lines; the file ends first"},
      {with("size 2 4", "size 2 81"), "small.pic:3: write 'size"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf([&] { ParsePictureSource(c.text, "small.pic"); });
    EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "; got: " << error;
  }
}

// -------------------------------------------------------------- placement

LibraryEntry Entry(int first, int rows, int columns, CellWord fill, const char* source) {
  return {first, BlankPicture(rows, columns, fill), source};
}

TEST(LibraryFile, PlacesWordsLittleEndianAfterAPlainTableOfContents) {
  // Two rows of a 5-cell run then a literal: 26, 5, fill, 0x4142 per row.
  Picture striped = BlankPicture(2, 6, 0x0720);
  striped.At(1, 6) = striped.At(2, 6) = 0x4142;
  // The entries are passed with the later picture first. The placed list comes back in order of
  // first word, so index 0 is first.pic and index 1 is striped.pic.
  const LibraryFile file =
      BuildLibrary("T.PSL", {{10, striped, "striped.pic"}, Entry(2, 1, 3, 0x0141, "first.pic")});
  // 3735 bytes of text come first, then 5300 words of two bytes: 3735 + 10600 = 14335.
  ASSERT_EQ(file.bytes.size(), 14335u);
  // Reads word k, counted from 1, with its low byte first. Word 1 sits at offsets 3735 and 3736.
  auto word = [&](int k) {
    return file.bytes[3735 + 2 * (k - 1)] | file.bytes[3736 + 2 * (k - 1)] << 8;
  };
  EXPECT_EQ(word(1), 0);
  EXPECT_EQ(word(2), 0x0141);  // three literals: a run would cost as much
  EXPECT_EQ(word(4), 0x0141);
  // Words between two pictures are filled with zero, as are those after the last one.
  EXPECT_EQ(word(5), 0);
  const std::vector<int> striped_words = {26, 5, 0x0720, 0x4142, 26, 5, 0x0720, 0x4142};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(word(10 + k), striped_words[k]) << "word " << 10 + k;
  EXPECT_EQ(word(18), 0);
  EXPECT_EQ(file.bytes[3736 + 2 * 9], 0x00);  // high byte of word 10 (26)

  // The text in front of the words may hold only printable ASCII, carriage returns and line feeds.
  // No tab or control character is let through.
  const std::string header(file.bytes.begin(), file.bytes.begin() + 3735);
  EXPECT_EQ(
      header.find_first_not_of(" \r\n!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"),
      std::string::npos);
  EXPECT_NE(header.find("striped.pic"), std::string::npos);
  ASSERT_EQ(file.placed.size(), 2u);
  EXPECT_EQ(file.placed[1].first, 10);
  // Two rows of four words each: a run of three words and one literal.
  EXPECT_EQ(file.placed[1].wordsUsed, 8);
  // A picture's budget reaches up to the next picture's first word. The last one is measured to
  // 5301, one past the final word; first.pic gets 10 - 2 = 8.
  EXPECT_EQ(file.placed[1].budget, 5301 - 10);
  EXPECT_EQ(file.placed[0].budget, 8);
}

TEST(LibraryFile, RefusesPicturesThatDoNotFitTheirPlace) {
  // A 1 x 5 picture of five different cells needs five words.
  Picture busy = BlankPicture(1, 5, 0);
  // The cells run from 0x0701 to 0x0705. No two are equal and none is 26, so nothing can be coded
  // as a run and each costs a word.
  for (int c = 1; c <= 5; ++c) busy.At(1, c) = static_cast<CellWord>(0x0700 + c);
  struct Case {
    std::vector<LibraryEntry> entries;
    std::string message;
  };
  // In the first case words 2 to 5 are free, in the second 5297 to 5300, so both are one word
  // short of the five needed. Two pictures may not share a first word, even if both are a single
  // cell.
  const std::vector<Case> cases = {
      {{{2, busy, "busy.pic"}, Entry(6, 1, 1, 1, "next.pic")},
       "T.PSL: busy.pic (first word 2) needs 5 words but only 4 fit before word 6, where "
       "next.pic starts"},
      {{{5297, busy, "busy.pic"}},
       "busy.pic (first word 5297) needs 5 words but only 4 fit before the library ends "
       "after word 5300"},
      {{Entry(1, 1, 1, 1, "early.pic")}, "word 1 is unused"},
      {{Entry(40, 1, 1, 1, "one.pic"), Entry(40, 1, 1, 2, "two.pic")},
       "two.pic starts at the same word"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf([&] { BuildLibrary("T.PSL", c.entries); });
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
  // Exactly filling the space up to the next picture is fine.
  EXPECT_NO_THROW(BuildLibrary("T.PSL", {{2, busy, "busy.pic"}, Entry(7, 1, 1, 1, "next.pic")}));
}

// ----------------------------------------------------------------- checks

TEST(AssetChecks, SchematicEchoCellsMustBeBlankOnBlack) {
  const CellWord blank = MakeCellWord(' ', 0x03);
  // The picture's top left cell lies at screen row 11, column 4. That is why the positions below
  // subtract 10 from the screen row and 3 from the column.
  Picture schematic = BlankPicture(12, 34, blank);
  EXPECT_TRUE(CheckSchematic(schematic, 728).empty());
  // The series RLC inductance echo starts at screen row 17, column 24 and may
  // take five cells; the frequency echo takes seven from row 19, column 5.
  schematic.At(17 - 10, 28 - 3) = MakeCellWord(')', 0x0E);
  schematic.At(19 - 10, 11 - 3) = MakeCellWord(' ', 0x13);  // blank, but on blue
  schematic.At(17 - 10, 29 - 3) = MakeCellWord(')', 0x0E);  // just past the field
  // The echo fields span columns 24 to 28 and 5 to 11, so the cells changed in columns 28 and 11
  // are the last of each and are reported. Column 29 is outside and must not be.
  const auto problems = CheckSchematic(schematic, 728);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("inductance echo needs row 17, column 28"), std::string::npos);
  EXPECT_NE(problems[1].find("frequency echo needs row 19, column 11"), std::string::npos);
}

TEST(AssetChecks, HelpPageKeepsTheHintCellsFree) {
  Picture page = BlankPicture(25, 80, MakeCellWord(' ', 0x07));
  page.At(24, 23) = page.At(24, 57) = MakeCellWord('=', 0x0C);  // beside the hint: allowed
  EXPECT_TRUE(CheckHelpPage(page, "page").empty());
  page.At(24, 40) = MakeCellWord('x', 0x07);
  // A blank is not enough: on a coloured background it is refused too. Column 56 is the last cell
  // of the hint, as column 57 was accepted above.
  page.At(24, 56) = MakeCellWord(' ', 0x17);
  const auto problems = CheckHelpPage(page, "page");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("row 24, column 40"), std::string::npos);
  EXPECT_NE(problems[1].find("row 24, column 56"), std::string::npos);
}

class AssetDirectoryTest : public ::testing::Test {
 protected:
  // Each test works on its own copy, because the tests overwrite files. Only regular files
  // directly in the assets folder are copied; subfolders such as the picture sources are skipped.
  void SetUp() override {
    for (const auto& file : fs::directory_iterator(fs::path(KELDRIX_SOURCE_DIR) / "assets")) {
      if (file.is_regular_file()) fs::copy_file(file.path(), directory / file.path().filename());
    }
  }
  // Must stay declared before the reference below, which is bound to this object's root.
  testing::TemporaryFolder folder{"keldrix-assets"};
  const fs::path& directory = folder.root();
};

TEST_F(AssetDirectoryTest, CommittedAssetsPassAndEachFaultIsNamed) {
  // Compared with an empty list instead of testing empty(), so that a failure prints the problems
  // found.
  EXPECT_EQ(CheckAssetDirectory(directory), std::vector<std::string>{});

  // One changed cell in the main menu image: the library copy no longer matches.
  auto solve = ReadBytes(directory / "SOLVE.BIN");
  // Two bytes a cell and 80 cells a row: row 22, column 10 is cell 80 * 21 + 9 = 1689, at byte
  // 3378. Flipping a bit changes the byte whatever it held.
  solve[2 * (80 * 21 + 9)] ^= 1;  // row 22, column 10
  WriteBytes(directory / "SOLVE.BIN", solve);
  // A short circuits image.
  const auto circuits = ReadBytes(directory / "KELDRIX.BIN");
  WriteBytes(directory / "KELDRIX.BIN", {circuits.begin(), circuits.end() - 1});
  // Both files are now wrong, yet only the wrong size is reported. The comparison with the library
  // shows up once the sizes are right again.
  auto problems = CheckAssetDirectory(directory);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0], "KELDRIX.BIN: 3999 bytes, expected 4000");

  // With the full image back in place, the changed menu cell is the one fault left.
  WriteBytes(directory / "KELDRIX.BIN", circuits);
  problems = CheckAssetDirectory(directory);
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0],
            "KELDRIX.PSL main menu background differs from SOLVE.BIN first at row 22, column 10");
}

TEST_F(AssetDirectoryTest, ABrokenRunInALibraryIsReported) {
  auto library = ReadBytes(directory / "ACHELP.PSL");
  // Word 2 (the first help page) becomes an end item: 26 followed by count 0.
  library[3735 + 2] = 26, library[3736 + 2] = 0;
  // Word 3 is the count that belongs to the 26 in word 2. Both its bytes are cleared, as the old
  // count must not survive in either.
  library[3735 + 4] = 0, library[3736 + 4] = 0;
  WriteBytes(directory / "ACHELP.PSL", library);
  const auto problems = CheckAssetDirectory(directory);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("ACHELP.PSL main menu help page: an end item"), std::string::npos)
      << problems[0];
}

}  // namespace
}  // namespace keldrix
