// ScrollText on the virtual clock: where the text stands, how it rotates,
// and that each picture stays a tenth of a second (two tick boundaries),
// midnight included.
#include "toolkit/scroll_text.h"

#include <gtest/gtest.h>

#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"

namespace keldrix {
namespace {

struct Frame {
  std::string row;         // the 80 characters of the marquee's row
  std::string attributes;  // and their attributes
  std::int64_t nanos;
};

// Runs ScrollText until it has shown `frames` pictures (a key after the
// last one) and returns each picture with the moment the program took it.
std::vector<Frame> Scroll(VirtualPlatform& platform, int& centre, std::string_view text,
                          int frames) {
  TextConsole console(platform);
  console.ClearScreen();
  std::vector<Frame> seen;
  platform.OnSnap([&](const ScreenState& screen) {
    Frame frame{"", "", platform.NowNanos()};
    for (int c = 0; c < kScreenColumnCount; ++c) {
      const CellWord cell = screen.cells[23 * kScreenColumnCount + c];
      frame.row.push_back(static_cast<char>(CharacterOf(cell)));
      frame.attributes.push_back(static_cast<char>(AttributeOf(cell)));
    }
    seen.push_back(frame);
  });
  for (int i = 0; i < frames; ++i) {
    platform.AppendSnap();
    if (i + 1 < frames) platform.AppendWait(1);  // no key until the next picture
  }
  platform.AppendKeys("x");
  ScrollText(console, 24, centre, 14, 0, text);
  EXPECT_TRUE(platform.ScriptDone());  // the key was used up
  return seen;
}

TEST(ScrollText, CentresTheTextHalvesToEven) {
  const struct {
    int centre, length, expectedCentre, firstColumn;
  } cases[] = {
      {0, 33, 40, 24},  // 40 - 16.5 = 23.5 goes to 24
      {0, 35, 40, 22},  // 40 - 17.5 = 22.5 goes to 22
      {0, 4, 40, 38},
      {30, 5, 30, 28},  // 27.5 goes to 28
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    VirtualPlatform platform;
    int centre = c.centre;
    const std::string text(c.length, '*');
    const std::vector<Frame> frames = Scroll(platform, centre, text, 1);
    EXPECT_EQ(centre, c.expectedCentre);
    ASSERT_EQ(frames.size(), 1u);
    const std::string& row = frames[0].row;
    EXPECT_EQ(row.find('*'), static_cast<std::size_t>(c.firstColumn - 1));
    EXPECT_EQ(row.rfind('*'), static_cast<std::size_t>(c.firstColumn + c.length - 2));
    EXPECT_EQ(frames[0].attributes[c.firstColumn - 1], 14);  // yellow on black
  }
}

TEST(ScrollText, RotatesOneCharacterEachTenthOfASecond) {
  VirtualPlatform platform;
  int centre = 40;
  const std::vector<Frame> frames = Scroll(platform, centre, "abcd", 6);
  const char* expected[] = {"abcd", "bcda", "cdab", "dabc", "abcd", "bcda"};
  ASSERT_EQ(frames.size(), 6u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].row.substr(37, 4), expected[i]) << i;
    if (i == 0) continue;
    // Two tick boundaries apart: exactly two periods once on a boundary.
    EXPECT_NEAR((frames[i].nanos - frames[i - 1].nanos) / kNanosPerTick, 2.0, 1e-6) << i;
  }
  EXPECT_GT(frames[0].nanos, 0);  // the first picture was shown for its step too
}

TEST(ScrollText, KeepsItsPaceAcrossMidnight) {
  VirtualPlatform platform({2026, 1, 5, 23, 59, 59});
  int centre = 40;
  const std::vector<Frame> frames = Scroll(platform, centre, "Press any key", 25);
  ASSERT_EQ(frames.size(), 25u);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const double periods = (frames[i].nanos - frames[i - 1].nanos) / kNanosPerTick;
    EXPECT_GT(periods, 1.0) << i;
    EXPECT_LE(periods, 2.0 + 1e-6) << i;
  }
  EXPECT_EQ(platform.ReadClock().day, 6);
}

}  // namespace
}  // namespace keldrix
