// The ohms formatter on a console: where the text lands, in which colours,
// and that a value it has no digits for prints nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engvalues/formatters.h"
#include "platform/cp437.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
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
      EXPECT_EQ(AttributeOf(cell), TextAttrOf(testing::ColoursOf(kLightRed, kBlack)))
          << "column " << column;
      text += static_cast<char>(CharacterOf(cell));
    }
    return text;
  }
  int ChangedCells() const { return testing::ChangedCells(console.screen(), kMark); }
  VirtualPlatform platform;
  TextConsole console{platform};
};

TEST_F(FormatterPrintTest, OhmsPrintAtTheirColumn) {
  PrintOhms(console, 11, 68, testing::ColoursOf(kLightRed, kBlack), 4700);
  int first = 0;
  EXPECT_EQ(Changed(11, &first), Cp437FromUtf8("  4.700kΩ"));
  EXPECT_EQ(first, 68);
  // The line is not ended: the cursor stays after the text.
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(console.cursorColumn(), 77);
}

TEST_F(FormatterPrintTest, ValuesOutsideTheDigitTablePrintNothing) {
  const float values[] = {.5f, 123456789.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()};
  for (float value : values) {
    PrintOhms(console, 21, 68, testing::ColoursOf(kLightRed, kBlack), value);
  }
  EXPECT_EQ(ChangedCells(), 0);
}

}  // namespace
}  // namespace keldrix
