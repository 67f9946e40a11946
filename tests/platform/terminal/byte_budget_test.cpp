// The bytes the terminal is sent, held to budgets: the whole program runs on
// the virtual platform over its real pictures, and every screen it presents
// goes through the screen writer, with xterm-256color's strings, to the
// terminal model. A change that costs bytes (a clock tick, a menu's first
// tick, a repaint, a transition between screens) fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_model.h"
#include "shell/virtual_run.h"
#include "support/committed_assets.h"

namespace keldrix {
namespace {

using testing::TerminalModel;
using testing::Xterm;

struct Update {
  std::int64_t nanos;  // virtual time of the presentation
  std::size_t bytes;
  int changedCells;  // cells whose look differs from the screen presented before
};

// One key (or several) and what its transition is held to: the bytes from
// the key to the next screen waiting for a key, and the bytes of one
// repaint of that screen (cleared and drawn whole).
struct Step {
  const char* keys;
  const char* label;  // nullptr: not measured
  std::size_t transitionBudget;
  std::size_t repaintBudget;
};

constexpr Step kSteps[] = {
    {"1", "main 1: style 0 to the AC circuits menu", 2787, 3388},
    {"9", "circuits 9: centre wipe to the main menu", 5726, 3444},
    {"2", "main 2: style 2 to the complex menu", 4709, 2900},
    {"1", "complex 1: style 2 to a conversion", 4536, 2460},
    {"470<Enter>470<Enter>", nullptr, 0, 0},
    {"L", "navigation L: style 5 to the complex menu", 4193, 2900},
    {"3", "complex 3: style 6 to the main menu", 3851, 3444},
    {"1", nullptr, 0, 0},
    {"1", nullptr, 0, 0},
    {"100<Enter>10m<Enter>1k<Enter>10<Enter>", nullptr, 0, 0},
    {"<Enter>", nullptr, 0, 0},
    {"L", "navigation L after a circuit: style 1", 10585, 3388},
    {"9", nullptr, 0, 0},
    {"2", nullptr, 0, 0},
    {"1", nullptr, 0, 0},
    {"470<Enter>470<Enter>", nullptr, 0, 0},
    {"M", "navigation M after a conversion: style 6", 4432, 3444},
};

// Long enough for three ticks of a menu's clock after each step.
constexpr const char* kIdle = "<wait 60>";

struct Recording {
  std::vector<Update> updates;
  // At each <snap>: the number of updates so far and the bytes of one
  // repaint of the screen then.
  std::vector<std::size_t> marks;
  std::vector<std::size_t> repaints;
};

const Recording& Record() {
  static const Recording recording = [] {
    Recording r;
    ScreenWriter writer(Xterm(256));
    TerminalModel terminal;
    const CellLooks looks(ColourDepth::Sixteen);
    TerminalCells cells{};
    TerminalCells before{};
    terminal.Feed(writer.Clear());
    std::string script = std::string(kIdle) + "<snap>";
    for (const Step& step : kSteps) script += std::string(step.keys) + "<snap>" + kIdle + "<snap>";
    const ParsedScript parsed = ParseReplayScript(script);
    MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);
    VirtualRunOptions options;
    options.assets = &assets;
    options.onPresent = [&](const ScreenState& screen, std::int64_t nanos) {
      looks.Fill(screen, cells);
      const std::string bytes = writer.Update(cells, CursorOf(screen));
      terminal.Feed(bytes);
      int changed = 0;
      for (int index = 0; index < kScreenCellCount; ++index) {
        if (!LookAlike(cells[index], before[index])) ++changed;
      }
      before = cells;
      if (!bytes.empty()) r.updates.push_back({nanos, bytes.size(), changed});
    };
    options.onSnap = [&](const ScreenState& screen) {
      r.marks.push_back(r.updates.size());
      ScreenWriter fresh(Xterm(256));
      TerminalCells shown{};
      looks.Fill(screen, shown);
      r.repaints.push_back(fresh.Clear().size() + fresh.Update(shown, CursorOf(screen)).size());
    };
    const VirtualRun run = RunOnVirtualPlatform(parsed.events, options);
    EXPECT_EQ(run.end, VirtualRunEnd::ScriptUsedUp);
    return r;
  }();
  return recording;
}

// A step's updates: from its key to the screen waiting for the next key
// (the transition), then the ticks of a menu's clock, each a second after
// the one before.
struct StepUpdates {
  std::size_t transitionBytes = 0;
  std::vector<Update> ticks;
};

StepUpdates UpdatesOfStep(const Recording& r, std::size_t step) {
  constexpr std::int64_t kTickGapNanos = 900'000'000;
  StepUpdates result;
  const std::size_t first = r.marks[2 * step];
  const std::size_t last = r.marks[2 * step + 2];
  for (std::size_t k = first; k < last; ++k) {
    const bool afterAGap =
        k > first && r.updates[k].nanos - r.updates[k - 1].nanos >= kTickGapNanos;
    if (afterAGap || !result.ticks.empty()) {
      result.ticks.push_back(r.updates[k]);
    } else {
      result.transitionBytes += r.updates[k].bytes;
    }
  }
  return result;
}

TEST(ByteBudget, AClockTickSendsTheDigitsThatChangedAndLittleElse) {
  const Recording& r = Record();
  ASSERT_EQ(r.marks.size(), 1 + 2 * std::size(kSteps));
  int menus = 0;
  for (std::size_t step = 0; step < std::size(kSteps); ++step) {
    const StepUpdates updates = UpdatesOfStep(r, step);
    if (updates.ticks.empty()) continue;  // a screen without the clock
    ++menus;
    ASSERT_GE(updates.ticks.size(), 3u) << kSteps[step].keys;
    // The first writes the whole time over the menu's frame.
    EXPECT_LE(updates.ticks[0].bytes, 24u) << "first tick after step " << step;
    // The next starts from the end of the time, where the first left the
    // cursor: a move of four columns back and the digit.
    EXPECT_LE(updates.ticks[1].bytes, 4u + static_cast<std::size_t>(updates.ticks[1].changedCells))
        << "step " << step;
    for (std::size_t k = 2; k < updates.ticks.size(); ++k) {
      const Update& tick = updates.ticks[k];
      // A back space and the digit; the tens as well now and then.
      EXPECT_LE(tick.changedCells, 2) << "step " << step << " tick " << k;
      EXPECT_LE(tick.bytes, 2u * static_cast<std::size_t>(tick.changedCells))
          << "step " << step << " tick " << k;
    }
  }
  EXPECT_GE(menus, 10);
}

TEST(ByteBudget, TransitionsAndRepaintsCostNoMoreThanTheyDid) {
  const Recording& r = Record();
  ASSERT_EQ(r.marks.size(), 1 + 2 * std::size(kSteps));
  for (std::size_t step = 0; step < std::size(kSteps); ++step) {
    const Step& s = kSteps[step];
    if (s.label == nullptr) continue;
    const StepUpdates updates = UpdatesOfStep(r, step);
    EXPECT_LE(updates.transitionBytes, s.transitionBudget) << s.label;
    EXPECT_LE(r.repaints[2 * step + 1], s.repaintBudget) << s.label << ": one repaint";
  }
}

}  // namespace
}  // namespace keldrix
