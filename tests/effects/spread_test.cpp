// SpreadText on the virtual clock. A forwarding platform copies the title
// row whenever a tone is queued, which shows how far each half had grown
// at each click: the silence comes before the left half grows, the tone
// between the left half and the right half.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/spread_text.h"
#include "platform/platform_wrapper.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"
#include "support/screen_text.h"

namespace keldrix {
namespace {

constexpr int kRow = 10;

std::string RowText(const ScreenState& screen, int row) {
  std::string text = testing::TextOf(screen, row, 1, kScreenColumnCount);
  std::replace(text.begin(), text.end(), '\0', '.');
  return text;
}

// Row kRow (untouched cells as '.') at each queued tone, all else forwarded.
class ClickRecorder final : public PlatformWrapper {
 public:
  explicit ClickRecorder(VirtualPlatform& inner) : PlatformWrapper(inner) {}

  std::vector<std::string> rowAtTone;

  void AttachScreen(const ScreenState* screen) override {
    screen_ = screen;
    PlatformWrapper::AttachScreen(screen);
  }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    rowAtTone.push_back(RowText(*screen_, kRow));
    PlatformWrapper::QueueTone(hertz, ticks, mode);
  }

 private:
  const ScreenState* screen_ = nullptr;
};

// Row kRow with `left` ending in column 40 and `right` starting in column 41.
std::string Spread(const std::string& left, const std::string& right) {
  std::string row(80, '.');
  row.replace(40 - left.size(), left.size(), left);
  row.replace(40, right.size(), right);
  return row;
}

TEST(SpreadText, TitleBannerClicksOncePerStepInTheForeground) {
  VirtualPlatform inner;
  ClickRecorder platform(inner);
  TextConsole console(platform);
  console.SleepUntil(TickBoundaryDeadline(console.ReadClock(), 1));  // start on a tick
  SpreadText(console, kRow, 40, testing::ColoursOf(14, 0), "ABCD", "WXYZ", 1, 600, 0);

  const std::vector<std::string> expectedRows = {
      Spread("", ""),       Spread("A", ""),        // step 1: silence, tone
      Spread("A", "Z"),     Spread("AB", "Z"),      // step 2
      Spread("AB", "YZ"),   Spread("ABC", "YZ"),    // step 3
      Spread("ABC", "XYZ"), Spread("ABCD", "XYZ"),  // step 4
  };
  EXPECT_EQ(platform.rowAtTone, expectedRows);
  EXPECT_EQ(RowText(console.screen(), kRow), Spread("ABCD", "WXYZ"));
  for (int column = 37; column <= 44; ++column) {
    EXPECT_EQ(AttributeOf(console.CellAt(kRow, column)), TextAttrOf(testing::ColoursOf(14, 0)))
        << column;
  }
  EXPECT_EQ(console.cursorRow(), kRow + 1);  // each half is written with a line end
  EXPECT_EQ(console.cursorColumn(), 1);

  const std::vector<RecordedTone>& tones = inner.Tones();
  ASSERT_EQ(tones.size(), 8u);
  std::uint32_t previousStepTick = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tones[i].hertz, i % 2 == 0 ? 0 : 600);
    EXPECT_DOUBLE_EQ(tones[i].ticks, 0.05);
    EXPECT_EQ(tones[i].mode, ToneMode::Foreground);
    if (i % 2 == 1) {
      // The tone follows its silence straight away...
      EXPECT_EQ(tones[i].startNanos, tones[i - 1].startNanos + NanosOfTicks(0.05));
    } else {
      // ...and each step starts one tick after the one before.
      ClockReading at = inner.ReadClock();
      at.nanosSinceMidnight += tones[i].startNanos - at.monotonicNanos;
      const std::uint32_t tick = TickCount(at);
      if (i > 0) {
        EXPECT_EQ(tick, previousStepTick + 1);
      }
      previousStepTick = tick;
    }
  }
}

TEST(SpreadText, ShowsAsManyRightCharactersAsTheLeftHasAndHonoursQuiet) {
  struct Case {
    std::string left, right;
    int quiet;
    std::string finalRow;
    std::size_t toneCount;
  };
  const Case cases[] = {
      {"ABC", "1234567", 1, Spread("ABC", "567"), 0},  // only the right's last three
      {"ABC", "Z", 1, Spread("ABC", "Z"), 0},          // all of a shorter right
      {"ABC", "", 2, Spread("ABC", ""), 6},            // only 1 means quiet
      {"AB", "XY", -1, Spread("AB", "XY"), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + "|" + c.right);
    VirtualPlatform platform;
    TextConsole console(platform);
    SpreadText(console, kRow, 40, testing::ColoursOf(14, 0), c.left, c.right, 1, 600, c.quiet);
    EXPECT_EQ(RowText(console.screen(), kRow), c.finalRow);
    EXPECT_EQ(platform.Tones().size(), c.toneCount);
  }
}

TEST(SpreadText, EmptyLeftTextPrintsNothingAndIsSilent) {
  VirtualPlatform platform;
  TextConsole console(platform);
  console.MoveCursor(3, 9);
  SpreadText(console, kRow, 40, testing::ColoursOf(14, 0), "", "WXYZ", 1, 600, 0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(console.screen(), row), std::string(80, '.')) << row;
  }
  EXPECT_TRUE(platform.Tones().empty());
  EXPECT_EQ(platform.NowNanos(), 0);
  EXPECT_EQ(console.cursorRow(), 3);
  EXPECT_EQ(console.cursorColumn(), 9);
}

}  // namespace
}  // namespace keldrix
