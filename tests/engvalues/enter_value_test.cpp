// The entry routines around the field editor: refused texts reopen the
// field at the same place, an accepted one is scaled and stored.
#include "engvalues/enter_value.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

constexpr int kRow = 16, kColumn = 71, kWidth = 4, kYellow = 14, kBlack = 0;

class EnterValueTest : public ::testing::Test {
 protected:
  // The characters of the field's cells.
  std::string Field() const {
    std::string text;
    for (int k = 0; k < kWidth; ++k) {
      text += static_cast<char>(CharacterOf(console.CellAt(kRow, kColumn + k)));
    }
    return text;
  }
  VirtualPlatform platform;
  TextConsole console{platform};
  std::string text;
  float value = -1;
};

TEST_F(EnterValueTest, MultipleReopensTheFieldUntilTheTextIsAcceptable) {
  platform.AppendKeys("\r0\r2.2M\r");
  EnterMultipleValue(console, text, kRow, kColumn, kWidth, testing::ColoursOf(kYellow, kBlack),
                     value);
  EXPECT_EQ(value, 2200000);
  EXPECT_EQ(text, "2.2M");
  EXPECT_TRUE(platform.ScriptDone());
  // The last edit ran in the field the caller asked for.
  EXPECT_EQ(Field(), "2.2M");
}

TEST_F(EnterValueTest, SubmultipleTrimsAndRefusesTextsNotStartingWithADigit) {
  platform.AppendKeys("x1\r  \r 47n\r");
  EnterSubmultipleValue(console, text, kRow, kColumn, kWidth, testing::ColoursOf(kYellow, kBlack),
                        value);
  EXPECT_EQ(value, 4.7e-8f);
  EXPECT_EQ(text, "47n");
  EXPECT_TRUE(platform.ScriptDone());
}

TEST_F(EnterValueTest, OverflowLeavesTheRoutineWithTheValueUnchanged) {
  platform.AppendKeys("1E38k\r");
  try {
    EnterMultipleValue(console, text, kRow, 60, 6, testing::ColoursOf(kYellow, kBlack), value);
    ADD_FAILURE() << "no overflow";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.kind(), FaultKind::Overflow);
  }
  EXPECT_EQ(value, -1);
}

}  // namespace
}  // namespace keldrix
