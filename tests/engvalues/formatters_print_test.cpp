// The Print routines of the unit formatters on a console: where the text
// lands, in which colours, and where the cursor is left.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engvalues/formatters.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/screen_text.h"

namespace keldrix {
namespace {

constexpr CellWord kMark = MakeCellWord('#', 0x5E);
constexpr int kLightRed = 12;
constexpr int kBlack = 0;

class FormatterPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < kScreenCellCount; ++k) console.PutCell(k, kMark);
  }
  // The characters of the cells that changed on `row`, and where they start.
  std::string Changed(int row, int* first = nullptr) const {
    std::string text;
    for (int column = 1; column <= kScreenColumnCount; ++column) {
      const CellWord cell = console.CellAt(row, column);
      if (cell == kMark) continue;
      if (text.empty() && first) *first = column;
      EXPECT_EQ(AttributeOf(cell), TextAttrOf(kLightRed, kBlack)) << "column " << column;
      text += static_cast<char>(CharacterOf(cell));
    }
    return text;
  }
  int ChangedCells() const { return testing::ChangedCells(console.screen(), kMark); }
  VirtualPlatform platform;
  TextConsole console{platform};
};

// Template formatters print at (row, column) and end the line.
TEST_F(FormatterPrintTest, TemplateFormattersPrintAndEndTheLine) {
  // clang-format off
  const struct {
    void (*print)(TextConsole&, int, int, int, int, float);
    float value;
    const char* utf8;
  } cases[] = {
      {PrintCurrent, 2.5e-7f, "250.00nA"}, {PrintVoltage, 12345.6f, "%12345.60V"},
      {PrintPower, 999, "  1.00kW"},       {PrintPercent, 86.6f, "  86.6%"},
      {PrintAngle, -45.03f, " -45.0°"},
  };
  // clang-format on
  int row = 3;
  for (const auto& c : cases) {
    c.print(console, row, 68, kLightRed, kBlack, c.value);
    int first = 0;
    EXPECT_EQ(Changed(row, &first), Cp437FromUtf8(c.utf8));
    EXPECT_EQ(first, 68);
    EXPECT_EQ(console.cursorRow(), row + 1);
    EXPECT_EQ(console.cursorColumn(), 1);
    row += 2;
  }
}

TEST_F(FormatterPrintTest, FrequencyIsPlacedToEndAtColumnPlusSix) {
  PrintFrequency(console, 14, 70, kLightRed, kBlack, 60);
  int first = 0;
  EXPECT_EQ(Changed(14, &first), " 60Hz");
  EXPECT_EQ(first, 72);
  PrintFrequency(console, 15, 70, kLightRed, kBlack, 159154.9f);
  EXPECT_EQ(Changed(15, &first), " 159kHz");
  EXPECT_EQ(first, 70);
  PrintFrequency(console, 16, 70, kLightRed, kBlack, 0);
  EXPECT_EQ(Changed(16, &first), " 0Hz");
  EXPECT_EQ(first, 73);
  // A digit formatter does not end the line.
  EXPECT_EQ(console.cursorRow(), 16);
  EXPECT_EQ(console.cursorColumn(), 77);
}

TEST_F(FormatterPrintTest, OhmsPrintAtTheirColumn) {
  PrintOhms(console, 11, 68, kLightRed, kBlack, 4700);
  int first = 0;
  EXPECT_EQ(Changed(11, &first), Cp437FromUtf8("  4.700kΩ"));
  EXPECT_EQ(first, 68);
}

TEST_F(FormatterPrintTest, ValuesOutsideTheDigitTablesPrintNothing) {
  const float values[] = {.5f, 123456789.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float value : values) {
    PrintFrequency(console, 20, 70, kLightRed, kBlack, value);
    PrintOhms(console, 21, 68, kLightRed, kBlack, value);
  }
  EXPECT_EQ(ChangedCells(), 0);
}

}  // namespace
}  // namespace keldrix
