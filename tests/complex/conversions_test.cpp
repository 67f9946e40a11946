// The two conversions as a user types them: the screen of the first entry,
// the results of the worked examples, refused angles, an overflowing
// magnitude and the repeat entry over the previous result.
#include "complex/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_fixture.h"

namespace keldrix {
namespace {

using testing::AttrAt;
using testing::AttributeIs;
using testing::ScreenFixture;
using testing::Snapshots;
using testing::TextAt;

// Runs the two conversions through a fixture of scripted keys, pictures and a console, then
// compares what stands in the screen cells. Keys and snapshot requests are queued before a
// conversion is called and used up in that order, so a request queued ahead of the keys catches
// the screen while the first field waits. Single tests check whole layouts and the repeat entry,
// while the two case tables concentrate on the result cells. Expected texts are UTF-8, but lengths
// count cells, and rows and columns start at 1.
constexpr CellWord kPictureCell = MakeCellWord('W', 0x01);

// The conversion picture is all marker cells, to tell it from the rest.
void MarkConversionPicture(ScreenFixture& f) {
  // Change the picture before the first entry puts it on the screen; a W seen afterwards marks a
  // cell that nothing has drawn over.
  auto& cells = f.pictures->complexScreenImage.cells;
  for (int k = 0; k < kScreenCellCount; ++k) cells[k] = kPictureCell;
}

TEST(RectangularToPolar, FirstEntryDrawsTheWholeScreen) {
  ScreenFixture f;
  MarkConversionPicture(f);
  Snapshots snaps(f.platform);
  f.platform.AppendSnap();  // the resistance field
  f.Type("470\r470\r");
  ConvertRectangularToPolar(f.context, ConversionEntry::First);
  ASSERT_EQ(snaps.screens.size(), 1u);
  const ScreenState& start = snaps.screens[0];
  // This refers to the live screen after the call, while the snapshot above keeps the earlier
  // state, so both can be checked side by side.
  const ScreenState& done = f.console.screen();

  EXPECT_EQ(TextAt(start, 1, 1, 1), "W");
  EXPECT_EQ(TextAt(start, 5, 25, 28), "╒══[ Rectangular --> Polar ]");
  EXPECT_EQ(TextAt(start, 10, 55, 1), "╛");
  EXPECT_EQ(TextAt(start, 12, 25, 3), "╒══");
  EXPECT_EQ(TextAt(start, 17, 55, 1), "╛");
  EXPECT_EQ(AttrAt(start, 5, 25), 0x0A);
  EXPECT_EQ(TextAt(start, 13, 27, 27), "Enter Resistance: 1, 1.2,33");
  EXPECT_EQ(AttrAt(start, 13, 27), 0x07);
  // The prompt "Enter Resistance: " takes 18 cells from column 27, so column 45 is the first cell
  // of the brighter sample values.
  EXPECT_EQ(AttrAt(start, 13, 45), 0x0F);
  EXPECT_EQ(TextAt(start, 14, 27, 23), "470, 1k, 3.3k, 220k, 1M");
  EXPECT_EQ(TextAt(start, 15, 27, 27), "Enter Reactance: 1, 4.7, 56");
  EXPECT_EQ(TextAt(start, 16, 27, 25), "680, 2k, 6.8k, 390k, 2.2M");
  EXPECT_EQ(TextAt(start, 6, 28, 25), "Resistance (R)     ►    ◄");
  EXPECT_TRUE(AttributeIs(start, 6, 28, 16, 0x07));
  EXPECT_EQ(AttrAt(start, 6, 48), 0x0F);
  EXPECT_EQ(TextAt(start, 7, 28, 16), std::string(16, ' ')) << "asked for after R";
  // The formula line is not there yet while the first field waits, so row 22 still shows the
  // picture.
  EXPECT_EQ(TextAt(start, 22, 3, 5), "WWWWW");

  // The arrow stands at column 46, one cell left of the resistance arrow, which leaves five cells
  // for this entry instead of four.
  EXPECT_EQ(TextAt(done, 7, 28, 25), "Reactance ±(X)    ►470  ◄");
  // The formula line fills the 76 cells from column 3 to 78, so two picture cells must survive at
  // each end of the row.
  EXPECT_EQ(TextAt(done, 22, 1, 80),
            "WW  Rectangular > Polar  ▌  Impedance = √R²+(XL-XC)²  ▌  Angle = X÷R arctan   WW");
  EXPECT_TRUE(AttributeIs(done, 22, 3, 76, 0x70));
  // √(470² + 470²) is 664.6804, and equal parts give 45 degrees.
  EXPECT_EQ(TextAt(done, 8, 28, 25), "Impedance        664.680Ω");
  EXPECT_TRUE(AttributeIs(done, 8, 28, 13, 0x0C));
  EXPECT_TRUE(AttributeIs(done, 8, 44, 9, 0x0C));
  EXPECT_EQ(TextAt(done, 9, 28, 26), "Angle              45.00° ");
  EXPECT_TRUE(AttributeIs(done, 9, 42, 12, 0x0C));
  EXPECT_EQ(f.faults, 0);
}

// One typed entry and its results. The expected texts must include the padding blanks, as they are
// compared with exactly 9 and 12 cells.
struct RectangularCase {
  const char* name;
  std::string keys;
  std::string impedance;  // from column 44
  std::string angle;      // from column 42
};

// GoogleTest finds this overload through the namespace of the case type and names the case in
// failure messages; without it the raw bytes would be printed.
void PrintTo(const RectangularCase& c, std::ostream* os) {
  *os << c.name;
}

class RectangularExamples : public ::testing::TestWithParam<RectangularCase> {};

TEST_P(RectangularExamples, PrintImpedanceAndAngle) {
  const RectangularCase c = GetParam();
  ScreenFixture f;
  f.Type(c.keys);
  ConvertRectangularToPolar(f.context, ConversionEntry::First);
  EXPECT_EQ(TextAt(f.console.screen(), 8, 44, 9), c.impedance);
  EXPECT_EQ(TextAt(f.console.screen(), 9, 42, 12), c.angle);
  EXPECT_EQ(f.faults, 0);
}

// With a negative resistance 180 is added to the arctangent: -1 and 1 give -45 + 180 = 135, and -1
// and -1 give 45 + 180 = 225. The fourth quadrant stays negative. Magnitudes are cut after three
// decimals, so 2.4166k shows as 2.416k, whereas angles are rounded, 65.556 to 65.56.
INSTANTIATE_TEST_SUITE_P(
    Quadrants, RectangularExamples,
    ::testing::Values(
        RectangularCase{"FirstQuadrant", "470\r470\r", " 664.680Ω", "     45.00° "},
        RectangularCase{"FourthQuadrant", "1\r-1\r", "   1.414Ω", "    -45.00° "},
        RectangularCase{"SecondQuadrant", "-1\r1\r", "   1.414Ω", "    135.00° "},
        RectangularCase{"ThirdQuadrant", "-1\r-1\r", "   1.414Ω", "    225.00° "},
        RectangularCase{"NegativeRealAxis", "-5\r0.0\r", "   5.000Ω", "    180.00° "},
        RectangularCase{"PositiveImaginaryAxis", "0.0\r5\r", "   5.000Ω", "     90.00° "},
        RectangularCase{"NegativeImaginaryAxis", "0.0\r-5\r", "   5.000Ω", "    -90.00° "},
        // The reactance keeps the scaling of its entry, K or k.
        RectangularCase{"KiloUpperCase", "1000\r2.2K\r", "  2.416kΩ", "     65.56° "},
        RectangularCase{"KiloLowerCase", "1000\r2.2k\r", "  2.416kΩ", "     65.56° "},
        RectangularCase{"MegaLowerCase", "1M\r1m\r", "  1.414MΩ", "     45.00° "},
        // "0" is refused as a resistance and offered again.
        RectangularCase{"ZeroRefused", "0\r3\r4\r", "   5.000Ω", "     53.13° "}),
    [](const ::testing::TestParamInfo<RectangularCase>& info) {
      // The name becomes part of the test's name, so it must be unique in the table and hold only
      // letters, digits or underscores.
      return std::string(info.param.name);
    });

// 3E38 fits a single-precision number, whose limit is about 3.4E38, but the magnitude of about
// 4.24E38 does not. The angle needs only the ratio of the parts, here 1, and still comes out.
TEST(RectangularToPolar, AnOverflowingMagnitudeShowsTheErrorAndGoesOn) {
  ScreenFixture f;
  f.Type("3E38\r3E38\r");
  ConvertRectangularToPolar(f.context, ConversionEntry::First);
  EXPECT_EQ(f.faults, 1);
  EXPECT_EQ(TextAt(f.console.screen(), 25, 14, 54), testing::kErrorLine);
  // The magnitude keeps its value from before the failed step.
  EXPECT_EQ(TextAt(f.console.screen(), 8, 44, 9), "   0.000Ω");
  EXPECT_EQ(TextAt(f.console.screen(), 9, 42, 12), "     45.00° ");
}

TEST(RectangularToPolar, RepeatStartsAtTheFirstFieldOverTheOldResult) {
  ScreenFixture f;
  MarkConversionPicture(f);
  Snapshots snaps(f.platform);
  f.Type("470\r470\r");
  ConvertRectangularToPolar(f.context, ConversionEntry::First);
  FastPrint(f.console, "X", {1, 1}, 0x07);  // a wipe would paint over this
  // Queued after the first conversion has used its keys, this request is met when the repeat entry
  // waits for its resistance.
  f.platform.AppendSnap();
  f.Type("1\r-1\r");
  ConvertRectangularToPolar(f.context, ConversionEntry::Repeat);

  ASSERT_EQ(snaps.screens.size(), 1u);
  const ScreenState& restarted = snaps.screens[0];
  EXPECT_EQ(TextAt(restarted, 1, 1, 2), "XW");
  EXPECT_EQ(TextAt(restarted, 6, 28, 25), "Resistance (R)     ►    ◄");
  // Only the resistance field has been emptied so far; the old reactance and both old results stay
  // until they are overwritten.
  EXPECT_EQ(TextAt(restarted, 7, 28, 25), "Reactance ±(X)    ►470  ◄");
  EXPECT_EQ(TextAt(restarted, 8, 44, 9), " 664.680Ω");
  EXPECT_EQ(TextAt(restarted, 9, 42, 12), "     45.00° ");
  EXPECT_EQ(TextAt(restarted, 13, 27, 17), "Enter Resistance:");

  EXPECT_EQ(TextAt(f.console.screen(), 8, 44, 9), "   1.414Ω");
  EXPECT_EQ(TextAt(f.console.screen(), 9, 42, 12), "    -45.00° ");
}

TEST(PolarToRectangular, FirstEntryDrawsTheWholeScreen) {
  ScreenFixture f;
  MarkConversionPicture(f);
  Snapshots snaps(f.platform);
  f.platform.AppendSnap();
  f.Type("100\r30\r");
  ConvertPolarToRectangular(f.context, ConversionEntry::First);
  // at() throws when no snapshot was taken, so the test fails there instead of reading past the
  // end.
  const ScreenState& start = snaps.screens.at(0);
  const ScreenState& done = f.console.screen();

  EXPECT_EQ(TextAt(start, 5, 25, 28), "╒══[ Polar --> Rectangular ]");
  EXPECT_EQ(TextAt(start, 13, 27, 26), "Enter Impedance: 1, 1.2,33");
  EXPECT_EQ(TextAt(start, 15, 27, 25), "Enter ± Angle: 1, 4.7, 56");
  EXPECT_EQ(AttrAt(start, 15, 42), 0x0F);
  EXPECT_EQ(TextAt(start, 16, 27, 22), "34.5, 76.3, -45.9, -90");
  EXPECT_EQ(TextAt(start, 6, 28, 25), "Impedance (Z)      ►    ◄");
  EXPECT_EQ(AttrAt(start, 6, 28), 0x07);

  EXPECT_EQ(TextAt(done, 7, 28, 25), "Angle ±(φ)        ►30   ◄");
  EXPECT_EQ(TextAt(done, 22, 3, 76),
            "   Polar > Rectangular   ▌  Resistance = Z∙cos Θ  ▌   Reactance = Z∙sin Θ   ");
  EXPECT_TRUE(AttributeIs(done, 22, 3, 76, 0x70));
  EXPECT_EQ(TextAt(done, 8, 28, 25), "Resistance        86.602Ω");
  // 100∙sin 30° comes out just under 50 and is cut, not rounded, hence 49.999.
  EXPECT_EQ(TextAt(done, 9, 28, 25), "Reactance +(XL)   49.999Ω");
  EXPECT_TRUE(AttributeIs(done, 9, 28, 15, 0x0C));
  EXPECT_TRUE(AttributeIs(done, 9, 44, 9, 0x0C));
}

struct PolarCase {
  const char* name;
  std::string keys;
  std::string resistance;  // from column 44
  std::string reactance;
  std::string label;
};

void PrintTo(const PolarCase& c, std::ostream* os) {
  *os << c.name;
}

class PolarExamples : public ::testing::TestWithParam<PolarCase> {};

TEST_P(PolarExamples, PrintResistanceReactanceAndItsSign) {
  const PolarCase c = GetParam();
  ScreenFixture f;
  f.Type(c.keys);
  ConvertPolarToRectangular(f.context, ConversionEntry::First);
  // Every typed key must have been read. Had 95 been accepted as an angle, the 90.1 and 30 typed
  // after it would be left over.
  EXPECT_TRUE(f.platform.ScriptDone());
  EXPECT_EQ(TextAt(f.console.screen(), 8, 44, 9), c.resistance);
  EXPECT_EQ(TextAt(f.console.screen(), 9, 44, 9), c.reactance);
  EXPECT_EQ(TextAt(f.console.screen(), 9, 28, 15), c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PolarExamples,
    ::testing::Values(PolarCase{"Thirty", "100\r30\r", "  86.602Ω", "  49.999Ω", "Reactance +(XL)"},
                      PolarCase{"MinusOneThirtyFive", "100\r-135\r", " -70.710Ω", "  70.710Ω",
                                "Reactance -(XC)"},
                      // Angles above 90 re-open the field; there is no lower limit.
                      PolarCase{"AboveNinetyRefused", "100\r95\r90.1\r30\r", "  86.602Ω",
                                "  49.999Ω", "Reactance +(XL)"},
                      PolarCase{"ZeroTypedAsZeroPointZero", "100\r0\r0.0\r", " 100.000Ω",
                                "   0.000Ω", "Reactance +(XL)"},
                      // R is a few ten-thousandths of an ohm: nothing is printed for it.
                      PolarCase{"Ninety", "1k\r90\r", "         ", "  1.000kΩ", "Reactance +(XL)"}),
    [](const ::testing::TestParamInfo<PolarCase>& info) { return std::string(info.param.name); });

// The second angle changes the signs of both parts, so the old label +(XL) must give way to -(XC)
// and the resistance must gain its minus sign.
TEST(PolarToRectangular, RepeatOverwritesTheOldResults) {
  ScreenFixture f;
  f.Type("100\r30\r");
  ConvertPolarToRectangular(f.context, ConversionEntry::First);
  f.Type("100\r-135\r");
  ConvertPolarToRectangular(f.context, ConversionEntry::Repeat);
  const ScreenState& done = f.console.screen();
  EXPECT_EQ(TextAt(done, 5, 28, 25), "[ Polar --> Rectangular ]");
  EXPECT_EQ(TextAt(done, 8, 44, 9), " -70.710Ω");
  EXPECT_EQ(TextAt(done, 9, 28, 25), "Reactance -(XC)   70.710Ω");
}

}  // namespace
}  // namespace keldrix
