// The wipes on the virtual clock. The picture's cells encode their own
// index, and a forwarding platform copies the screen each time the program
// sleeps, which on this platform is the only way a pause can happen. From
// the copies every cell gets the number of the pause before which it was
// painted, and that is compared with the style's pass and pause rules,
// written here per cell rather than as loops.
#include "effects/wipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform_wrapper.h"
#include "platform/tick_clock.h"
#include "platform/virtual_platform.h"
#include "support/pc_colours.h"

namespace keldrix {
namespace {

// Copies the screen and the tick count at every sleep, forwarding all else.
class PauseRecorder final : public PlatformWrapper {
 public:
  explicit PauseRecorder(VirtualPlatform& inner) : PlatformWrapper(inner) {}

  struct Pause {
    std::array<CellWord, kScreenCellCount> cells;
    std::uint32_t tick;
  };
  std::vector<Pause> pauses;

  void AttachScreen(const ScreenState* screen) override {
    screen_ = screen;
    PlatformWrapper::AttachScreen(screen);
  }
  void SleepUntil(std::int64_t deadline) override {
    pauses.push_back({screen_->cells, TickCount(target().ReadClock())});
    PlatformWrapper::SleepUntil(deadline);
  }

 private:
  const ScreenState* screen_ = nullptr;
};

CellWord MarkOf(int cell) {
  return static_cast<CellWord>(cell + 1);
}

ScreenImage NumberedImage() {
  ScreenImage image;
  for (int c = 0; c < kScreenCellCount; ++c) image.cells[c] = MarkOf(c);
  image.cells[kScreenCellCount] = 0xBEEF;
  return image;
}

struct WipeRun {
  std::vector<PauseRecorder::Pause> pauses;
  std::uint32_t startTick = 0, endTick = 0;
  // For each cell, how many pauses came before it was painted.
  std::array<int, kScreenCellCount> segment{};
};

template <typename Wipe>
WipeRun RunWipe(Wipe wipe) {
  VirtualPlatform inner;
  PauseRecorder platform(inner);
  TextConsole console(platform);
  console.MoveCursor(5, 7);
  console.SetTextColours(testing::ColoursOf(3, 1));
  // The pause byte already holds the current tick, so every pause sleeps
  // exactly once, to the next tick boundary.
  WipeRun run;
  run.startTick = TickCount(platform.ReadClock());
  console.setPauseTickByte(run.startTick & 0xFF);

  wipe(console, NumberedImage());

  run.pauses = platform.pauses;
  run.endTick = TickCount(platform.ReadClock());
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 7);
  EXPECT_EQ(console.currentAttribute(), TextAttrOf(testing::ColoursOf(3, 1)));
  for (int c = 0; c < kScreenCellCount; ++c) {
    EXPECT_EQ(console.screen().cells[c], MarkOf(c)) << "cell " << c << " at the end";
    int s = 0;
    while (s < static_cast<int>(run.pauses.size()) && run.pauses[s].cells[c] == 0) ++s;
    run.segment[c] = s;
    for (const auto& pause : run.pauses) {
      if (pause.cells[c] != 0) {
        EXPECT_EQ(pause.cells[c], MarkOf(c)) << "cell " << c;
      }
    }
  }
  return run;
}

// Each pause is one tick: the pauses fall on consecutive ticks.
void ExpectOneTickPerPause(const WipeRun& run) {
  for (std::size_t i = 0; i < run.pauses.size(); ++i) {
    EXPECT_EQ(run.pauses[i].tick, run.startTick + i) << "pause " << i;
  }
  EXPECT_EQ(run.endTick, run.startTick + run.pauses.size());
}

int CountOf(const std::vector<int>& values, bool (*keep)(int, int), int than) {
  int n = 0;
  for (int v : values) n += keep(v, than);
  return n;
}

struct Style {
  int style, stride, passes, divisor;
  std::size_t pauseCount;
};

// The style table; style 0 is the single sweep (checked separately below).
constexpr Style kStyles[] = {
    {1, 19, 21, 1, 21}, {2, 10, 10, 1, 10}, {3, 20, 20, 1, 20},   {4, 59, 60, 3, 20},
    {5, 41, 41, 3, 14}, {6, 80, 80, 3, 27}, {7, 160, 160, 7, 23}, {8, 1040, 1040, 199, 5},
};

TEST(PatternWipe, EveryStyleAndDirectionPaintsPassesInOrderAndPausesByItsRule) {
  for (const Style& style : kStyles) {
    std::vector<int> pausePasses;
    for (int p = 0; p < style.passes; ++p) {
      if ((2 * p + 1) % style.divisor == 0) pausePasses.push_back(p);
    }
    ASSERT_EQ(pausePasses.size(), style.pauseCount);
    for (int direction : {1, -1, 3, 0, 2, -2}) {
      SCOPED_TRACE(::testing::Message() << "style " << style.style << " direction " << direction);
      const bool ascending = direction % 2 != 0;
      const WipeRun run = RunWipe([&](TextConsole& console, const ScreenImage& image) {
        PatternWipeImage(console, static_cast<WipeStyle>(style.style), direction, image);
      });
      ASSERT_EQ(run.pauses.size(), style.pauseCount);
      ExpectOneTickPerPause(run);
      for (int c = 0; c < kScreenCellCount; ++c) {
        // The passes overlap when stride x passes exceeds the screen (styles
        // 1 and 4): a cell is first painted by the first pass to reach it,
        // the lowest one ascending, the highest one descending.
        const int lowest = c % style.stride;
        const int highest =
            lowest + (std::min(c, style.passes - 1) - lowest) / style.stride * style.stride;
        const int pass = ascending ? lowest : highest;
        // A cell comes after the pauses of the passes that run before its own.
        const int expected = ascending ? CountOf(
                                             pausePasses, [](int q, int p) { return q < p; }, pass)
                                       : CountOf(
                                             pausePasses, [](int q, int p) { return q > p; }, pass);
        ASSERT_EQ(run.segment[c], expected) << "cell " << c << " (pass " << pass << ")";
      }
    }
  }
}

bool Painted(const PauseRecorder::Pause& pause, int row, int column) {
  return pause.cells[(row - 1) * 80 + column - 1] != 0;
}

TEST(PatternWipe, StyleSixSweepsColumnsFromTheSideTheDirectionGives) {
  const WipeRun fromRight = RunWipe([](TextConsole& console, const ScreenImage& image) {
    PatternWipeImage(console, WipeStyle::Columns, 2, image);
  });
  const WipeRun fromLeft = RunWipe([](TextConsole& console, const ScreenImage& image) {
    PatternWipeImage(console, WipeStyle::Columns, 1, image);
  });
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // First shown: column 80 alone from the right, columns 1-2 from the left.
      EXPECT_EQ(Painted(fromRight.pauses.front(), row, column), column == 80);
      EXPECT_EQ(Painted(fromLeft.pauses.front(), row, column), column <= 2);
      // Column 1 comes in last from the right, after the last pause.
      EXPECT_EQ(Painted(fromRight.pauses.back(), row, column), column >= 2);
    }
  }
}

TEST(PatternWipe, StyleEightFillsTheTopAndBottomBandsTogether) {
  const WipeRun run = RunWipe([](TextConsole& console, const ScreenImage& image) {
    PatternWipeImage(console, WipeStyle::Halves, 1, image);
  });
  // Passes 0-99 come before the first pause: cells 0-99 and 1040-1139.
  for (int c = 0; c < kScreenCellCount; ++c) {
    const bool expected = c < 100 || (c >= 1040 && c < 1140);
    EXPECT_EQ(run.pauses.front().cells[c] != 0, expected) << "cell " << c;
  }
}

TEST(PatternWipe, StyleZeroSweepsOneWayAndPausesAtTheSameFiveCells) {
  struct Case {
    int direction;
    int lowestFirst, highestFirst;  // the cells shown at the first pause
  };
  for (const Case& c :
       {Case{0, 0, 239}, Case{2, 0, 239}, Case{1, 1676, 1999}, Case{-1, 1676, 1999}}) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction);
    const WipeRun run = RunWipe([&](TextConsole& console, const ScreenImage& image) {
      PatternWipeImage(console, WipeStyle::Sweep, c.direction, image);
    });
    ASSERT_EQ(run.pauses.size(), 5u);
    ExpectOneTickPerPause(run);
    const bool forwards = c.direction % 2 == 0;
    const int pauseCells[] = {239, 718, 1197, 1676};
    for (int cell = 0; cell < kScreenCellCount; ++cell) {
      int expected = 0;
      for (int q : pauseCells) expected += forwards ? q < cell : q > cell;
      ASSERT_EQ(run.segment[cell], expected) << "cell " << cell;
      EXPECT_EQ(run.pauses.front().cells[cell] != 0,
                cell >= c.lowestFirst && cell <= c.highestFirst);
    }
    // The last pause follows the whole sweep: nothing is painted after it.
    EXPECT_EQ(run.pauses.back().cells[forwards ? 1999 : 0], MarkOf(forwards ? 1999 : 0));
  }
}

TEST(PatternWipe, AValueNamingNoStyleLeavesTheScreenAlone) {
  for (const WipeStyle style : {static_cast<WipeStyle>(-1), static_cast<WipeStyle>(9)}) {
    VirtualPlatform inner;
    PauseRecorder platform(inner);
    TextConsole console(platform);
    PatternWipeImage(console, style, 1, NumberedImage());
    EXPECT_TRUE(platform.pauses.empty());
    EXPECT_EQ(console.CellAt(1, 1), 0);
  }
}

TEST(CentreWipe, OpensFromColumnFortyOneAndClosesOnColumnForty) {
  struct Case {
    int direction;
    bool opening;
  };
  for (const Case& c : {Case{0, true}, Case{2, true}, Case{1, false}, Case{-1, false}}) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction);
    const WipeRun run = RunWipe([&](TextConsole& console, const ScreenImage& image) {
      CentreWipeImage(console, c.direction, image);
    });
    ASSERT_EQ(run.pauses.size(), 27u);
    ExpectOneTickPerPause(run);
    for (int cell = 0; cell < kScreenCellCount; ++cell) {
      const int column = cell % 80 + 1;
      // The step that paints the column, and the pauses of the steps before it.
      const int step = c.opening ? (column >= 41 ? column - 41 : 41 - column)
                                 : (column >= 41 ? 80 - column : column);
      int expected = 0;
      for (int t = 0; t < step; ++t) {
        expected += c.opening ? (79 + 2 * t) % 3 != 0 : (159 - 2 * t) % 3 != 0;
      }
      ASSERT_EQ(run.segment[cell], expected) << "column " << column;
    }
    const auto& first = run.pauses.front();
    const auto& last = run.pauses.back();
    for (int column = 1; column <= 80; ++column) {
      for (int row : {1, 13, 25}) {
        if (c.opening) {
          // Column 41 alone first; column 1 only after the last pause.
          EXPECT_EQ(Painted(first, row, column), column == 41) << column;
          EXPECT_EQ(Painted(last, row, column), column != 1) << column;
        } else {
          // Columns 80, 79 and 1 first; the last step closes on column 40.
          EXPECT_EQ(Painted(first, row, column), column >= 79 || column == 1) << column;
          EXPECT_TRUE(Painted(last, row, column)) << column;
        }
      }
    }
    if (!c.opening) {
      EXPECT_FALSE(Painted(run.pauses[run.pauses.size() - 2], 1, 40));
    }
  }
}

}  // namespace
}  // namespace keldrix
