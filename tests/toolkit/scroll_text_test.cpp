// ScrollText on the virtual clock: where the text stands, how it rotates,
// that each picture stays a tenth of a second (two tick boundaries),
// midnight included, and that a key ends the wait the moment it arrives.
#include "toolkit/scroll_text.h"

#include <gtest/gtest.h>

#include "platform/platform_wrapper.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"

namespace keldrix {
namespace {

struct Frame {
  std::string row;         // the 80 characters of the marquee's row
  std::string attributes;  // and their attributes
  std::int64_t nanos;      // when the program first waited with it shown
};

// Forwards to a virtual platform and keeps row 24 each time the program
// waits with a picture there that differs from the one kept last.
// The virtual platform is a base of its own so that it is built before the
// wrapper that forwards to it.
struct OwnedVirtualPlatform {
  VirtualPlatform inner;
};

class MarqueeRecorder final : public OwnedVirtualPlatform, public PlatformWrapper {
 public:
  explicit MarqueeRecorder(VirtualStartTime start = {})
      : OwnedVirtualPlatform{VirtualPlatform(start)}, PlatformWrapper(inner) {}
  std::vector<Frame> frames;

  void AttachScreen(const ScreenState* screen) override {
    screen_ = screen;
    PlatformWrapper::AttachScreen(screen);
  }
  bool WaitForKey(std::int64_t deadline) override {
    Record();
    return PlatformWrapper::WaitForKey(deadline);
  }
  void SleepUntil(std::int64_t deadline) override {
    Record();
    PlatformWrapper::SleepUntil(deadline);
  }

 private:
  void Record() {
    Frame frame{"", "", inner.NowNanos()};
    for (int c = 0; c < kScreenColumnCount; ++c) {
      const CellWord cell = screen_->cells[23 * kScreenColumnCount + c];
      frame.row.push_back(static_cast<char>(CharacterOf(cell)));
      frame.attributes.push_back(static_cast<char>(AttributeOf(cell)));
    }
    if (frames.empty() || frames.back().row != frame.row) frames.push_back(frame);
  }

  const ScreenState* screen_ = nullptr;
};

struct MarqueeRun {
  std::vector<Frame> frames;  // the pictures after the cleared screen
  double endTicks = 0;        // when ScrollText returned, from its start
};

// Runs ScrollText from a tick boundary with the key "x" pressed
// `keyAfterTicks` after the start, and returns what it showed and when it
// returned.
MarqueeRun Scroll(MarqueeRecorder& platform, int& centre, std::string_view text,
                  long keyAfterTicks) {
  TextConsole console(platform);
  console.ClearScreen();
  console.SleepUntil(TickBoundaryDeadline(console.ReadClock(), 1));
  const std::int64_t start = platform.inner.NowNanos();
  platform.inner.AppendWait(keyAfterTicks);
  platform.inner.AppendKeys("x");
  ScrollText(console, 24, centre, testing::ColoursOf(14, 0), text);
  EXPECT_TRUE(platform.inner.ScriptDone());  // the key was used up
  MarqueeRun run{std::vector<Frame>(platform.frames.begin() + 1, platform.frames.end()),
                 (platform.inner.NowNanos() - start) / kNanosPerTick};
  for (Frame& frame : run.frames) frame.nanos -= start;
  return run;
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
    MarqueeRecorder platform;
    int centre = c.centre;
    const std::string text(c.length, '*');
    const std::vector<Frame> frames = Scroll(platform, centre, text, 0).frames;
    EXPECT_EQ(centre, c.expectedCentre);
    ASSERT_EQ(frames.size(), 1u);
    const std::string& row = frames[0].row;
    EXPECT_EQ(row.find('*'), static_cast<std::size_t>(c.firstColumn - 1));
    EXPECT_EQ(row.rfind('*'), static_cast<std::size_t>(c.firstColumn + c.length - 2));
    EXPECT_EQ(frames[0].attributes[c.firstColumn - 1], 14);  // yellow on black
  }
}

TEST(ScrollText, RotatesOneCharacterEachTenthOfASecond) {
  MarqueeRecorder platform;
  int centre = 40;
  const MarqueeRun run = Scroll(platform, centre, "abcd", 11);
  const char* expected[] = {"abcd", "bcda", "cdab", "dabc", "abcd", "bcda"};
  ASSERT_EQ(run.frames.size(), 6u);
  for (std::size_t i = 0; i < run.frames.size(); ++i) {
    EXPECT_EQ(run.frames[i].row.substr(37, 4), expected[i]) << i;
    // Two tick boundaries apart: exactly two periods once on a boundary.
    EXPECT_NEAR(run.frames[i].nanos / kNanosPerTick, 2.0 * i, 1e-6) << i;
  }
}

TEST(ScrollText, KeyEndsTheWaitWhenItArrives) {
  // The key comes inside a step (or before the first picture): the wait
  // ends then, not at the step's end, and no further picture is drawn.
  const struct {
    long keyAfterTicks;
    std::size_t pictures;
  } cases[] = {{0, 1}, {1, 1}, {3, 2}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyAfterTicks);
    MarqueeRecorder platform;
    int centre = 40;
    const MarqueeRun run = Scroll(platform, centre, "abcd", c.keyAfterTicks);
    EXPECT_NEAR(run.endTicks, static_cast<double>(c.keyAfterTicks), 1e-6);
    EXPECT_EQ(run.frames.size(), c.pictures);
  }
}

TEST(ScrollText, KeepsItsPaceAcrossMidnight) {
  MarqueeRecorder platform({2026, 1, 5, 23, 59, 59});
  int centre = 40;
  const MarqueeRun run = Scroll(platform, centre, "Press any key", 49);
  ASSERT_GE(run.frames.size(), 25u);
  for (std::size_t i = 1; i < run.frames.size(); ++i) {
    const double periods = (run.frames[i].nanos - run.frames[i - 1].nanos) / kNanosPerTick;
    EXPECT_GT(periods, 1.0) << i;
    EXPECT_LE(periods, 2.0 + 1e-6) << i;
  }
  EXPECT_EQ(platform.inner.ReadClock().day, 6);
}

}  // namespace
}  // namespace keldrix
