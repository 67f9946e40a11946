// The panels beside circuit data entry: the examples panel and the two
// formulae panels, their frames, texts, colours and the blanking of what
// was there before.
#include "help/panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::AttributeIs;
using testing::ScreenFixture;
using testing::TextAt;

// PC attribute bytes: the low four bits are the foreground and the bits above them the background,
// so all three are colours on black.
constexpr int kLightGreen = 0x0A, kLightGrey = 0x07, kYellow = 0x0E;

// The frame takes rows 2 to 9 and columns 42 to 78. The cells between the title's end and the
// right corner are not compared here, because titles differ in length.
void ExpectPanelFrame(const ScreenState& screen, const std::string& title) {
  EXPECT_EQ(TextAt(screen, 2, 42, 3), "┌──");
  // TextAt counts screen cells while size() counts bytes; the two agree only because the titles
  // are plain ASCII.
  EXPECT_EQ(TextAt(screen, 2, 45, static_cast<int>(title.size())), title);
  EXPECT_EQ(TextAt(screen, 2, 78, 1), "┐");
  std::string bottom = "└";
  // 37 cells less the two corners leave 35 strokes. The loop is needed because each stroke is
  // several bytes in UTF-8.
  for (int k = 0; k < 35; ++k) bottom += "─";
  EXPECT_EQ(TextAt(screen, 9, 42, 37), bottom + "┘");
  for (int row = 3; row <= 8; ++row) {
    EXPECT_EQ(TextAt(screen, row, 42, 1), "│") << row;
    EXPECT_EQ(TextAt(screen, row, 78, 1), "│") << row;
  }
  // Colour is sampled at two opposite corners, not along the whole frame.
  EXPECT_EQ(AttrAt(screen, 2, 42), kLightGreen);
  EXPECT_EQ(AttrAt(screen, 9, 78), kLightGreen);
}

// Fills the panel area with stray text, as a previous screen would leave it.
void Scribble(ScreenFixture& f) {
  // 37 cells from column 42 reach column 78, so the frame's own cells are dirtied as well. The
  // attribute 0x4F matches none of the expected ones, so a cell the panel forgets shows up in
  // colour as well as in text.
  for (int row = 2; row <= 9; ++row) FastPrint(f.console, std::string(37, '#'), {row, 42}, 0x4F);
}

TEST(HelpPanel, ShowsTheInputExamplesAsOneParagraph) {
  ScreenFixture f;
  Scribble(f);
  DrawHelpPanel(f.console, f.scheme);
  const ScreenState& screen = f.console.screen();
  ExpectPanelFrame(screen, "[ Help Screen ]");

  struct Piece {
    int row, column, attribute;
    std::string text;
  };
  // The paragraph wraps between headings and values, so a value may stand a row below its heading
  // and "Enter Capacitance:" is split over rows 5 and 6. Each piece is listed separately because
  // its colour changes there.
  const std::vector<Piece> pieces = {
      {3, 45, kLightGrey, "Enter Resistance:"},
      {3, 63, kYellow, "33, 470, 2.2k"},
      {4, 45, kYellow, "100k, 2.2M."},
      {4, 59, kLightGrey, "Enter Inductance:"},
      {5, 45, kYellow, "10, 2.2m, 1.2u, 100u."},
      {5, 71, kLightGrey, "Enter"},
      {6, 45, kLightGrey, "Capacitance:"},
      {6, 58, kYellow, ".1u .001u, 1u, 10u"},
      {7, 45, kYellow, "470u, 1n, 3.3p, 22n, 470p 1000p"},
      {8, 45, kLightGrey, "Enter Frequency:"},
      {8, 62, kYellow, "100, 1.25k, 2M"},
  };
  for (const Piece& piece : pieces) {
    const int length = static_cast<int>(piece.text.size());
    EXPECT_EQ(TextAt(screen, piece.row, piece.column, length), piece.text);
    EXPECT_TRUE(AttributeIs(screen, piece.row, piece.column, length, piece.attribute))
        << piece.text;
  }
  // Each row's texts end on column 75; the cells around them are blanked in
  // the frame's colours.
  for (int row = 3; row <= 8; ++row) {
    EXPECT_EQ(TextAt(screen, row, 43, 2), "  ") << row;
    // The longest reach is column 75: on row 3, 13 characters from column 63, and on row 8, 14
    // from column 62.
    EXPECT_EQ(TextAt(screen, row, 76, 2), "  ") << row;
    EXPECT_EQ(AttrAt(screen, row, 77), kLightGreen) << row;
  }
  // "Enter Resistance:" ends on column 61 and its values start on 63, so the cell between them
  // must have been blanked.
  EXPECT_EQ(TextAt(screen, 3, 62, 1), " ");
}

struct FormulaeCase {
  bool series;
  bool monochrome;
  // 0x40 is black on red for the colour scheme, 0x70 black on light grey for the monochrome one.
  int lineAttribute;  // black on the scheme's formula background
};

class FormulaePanel : public ::testing::TestWithParam<FormulaeCase> {};

TEST_P(FormulaePanel, WritesSixLinesInTheSchemeColours) {
  const FormulaeCase c = GetParam();
  ScreenFixture f;
  // The scheme must be replaced before drawing, since the panel takes its formula colours from the
  // one passed in.
  f.scheme = ChooseColourScheme(c.monochrome);
  Scribble(f);
  if (c.series) {
    DrawSeriesFormulae(f.console, f.scheme);
  } else {
    DrawParallelFormulae(f.console, f.scheme);
  }
  const ScreenState& screen = f.console.screen();
  // The frame is expected in light green under both schemes; only the formula lines change with
  // the scheme.
  ExpectPanelFrame(screen, c.series ? "[ Formulae - Series ]" : "[ Formulae - Parallel ]");

  const std::vector<std::string> series = {
      " XL=2πFL ──────── Z=√R²+(XL-XC)² ", " XC=1÷(2πFC) ── I=V÷Z ─── VR=I∙R ",
      " VL=I∙XL ─── VC=I∙XC ───── P=I²R ", " AP=I∙V ────────── PF=(P÷AP)∙100 ",
      " PA=(XL÷Z)∙arcsin  FR=1÷(2π(LC)) ", " π=3.1415926 ───── √=square root "};
  const std::vector<std::string> parallel = {
      " XL=2πFL ─────────── XC=1÷(2πFC) ", " IR=Vs÷R ── IC=Vs÷XC ── IL=Vs÷XL ",
      " IT=√IR²+(IC-IL)² ────── Z=Vs÷IT ", " AP=IT∙Vs ─────── PF=cosφ(ZT÷RT) ",
      " PA=(RT÷XT)∙arctan ─ FR=1÷(2πLC) ", " π=3.1415926 ───── √=square root "};
  const std::vector<std::string>& lines = c.series ? series : parallel;
  for (int k = 0; k < 6; ++k) {
    const int row = 3 + k;
    // The length is the fixed 33 cells of columns 44 to 76, not size(), because signs such as π, √
    // and ─ take several bytes in UTF-8 but one cell on screen.
    EXPECT_EQ(TextAt(screen, row, 44, 33), lines[k]) << row;
    EXPECT_TRUE(AttributeIs(screen, row, 44, 33, c.lineAttribute)) << row;
    // Column 43 and 77 stay blank in the frame colours.
    EXPECT_EQ(TextAt(screen, row, 43, 1), " ");
    EXPECT_EQ(AttrAt(screen, row, 43), kLightGreen);
    EXPECT_EQ(TextAt(screen, row, 77, 1), " ");
  }
  // The console colours are left as the last line set them.
  EXPECT_EQ(f.console.currentAttribute(), c.lineAttribute);
}

// Both panels run under both schemes, so a colour fixed in one drawing routine cannot pass
// unnoticed.
INSTANTIATE_TEST_SUITE_P(SeriesAndParallel, FormulaePanel,
                         ::testing::Values(FormulaeCase{true, false, 0x40},
                                           FormulaeCase{false, false, 0x40},
                                           FormulaeCase{true, true, 0x70},
                                           FormulaeCase{false, true, 0x70}));

// The title has 23 characters, so from column 45 it ends on 45 + 23 - 1 = 67. The frame stroke
// must resume directly on column 68, which ExpectPanelFrame does not look at.
TEST(FormulaePanel, ParallelTitleEndsOnColumn67) {
  ScreenFixture f;
  DrawParallelFormulae(f.console, f.scheme);
  EXPECT_EQ(TextAt(f.console.screen(), 2, 67, 2), "]─");
}

}  // namespace
}  // namespace keldrix
