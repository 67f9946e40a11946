// Wipe driver for bench/perf_bench.py: runs every transition on the real
// terminal platform, so that the bytes ncurses sends for each can be counted
// by whoever owns the other end of the terminal.
//
//   perf_wipe_driver FROM.BIN TO.BIN     (in the folder holding the pictures;
//                                         FROM may be "-" for a blank screen)
//
// For each pattern style 0-8 in both directions, and for the centre wipe in
// both directions, it runs four phases and ends each with a mark written to
// the terminal after the phase's last update, "ESC ] bench;NAME BEL", NAME
// being "setup", "wipe STYLE DIR", "once ..." or "full ..." (an operating
// system command a real terminal ignores; the counting end strips it):
//   setup  the FROM picture painted and shown in one update
//   wipe   the transition to TO, shown at its own pauses, then once more
//          so that cells painted after its last pause reach the terminal
//   setup  FROM again
//   once   TO painted into the grid in one go and shown in one update: the
//          plain repaint over the same screen the wipe started from
//   full   the whole screen drawn again from a cleared terminal (a resize
//          signal to the same size), the repaint that ignores what is shown
// The mark follows the phase's bytes in the same stream, so the split is
// exact whatever the timing; each phase ends with a short settle so that
// the times between marks read as the phases' own lengths.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "effects/wipes.h"
#include "platform/terminal/terminal_platform.h"
#include "toolkit/screen_image.h"
#include "toolkit/text_console.h"

namespace {

using keldrix::ScreenImage;
using keldrix::TextConsole;

constexpr std::int64_t kSettleNanos = 50'000'000;
constexpr long kCellCount = 2000;

void Settle(TextConsole& console) {
  console.SleepUntil(console.ReadClock().monotonicNanos + kSettleNanos);
}

void EndPhase(TextConsole& console, const std::string& name) {
  Settle(console);
  const std::string mark = "\x1b]bench;" + name + "\x07";
  if (write(STDOUT_FILENO, mark.data(), mark.size()) < 0) _exit(3);
}

void PaintAtOnce(TextConsole& console, const ScreenImage& image) {
  for (long cell = 0; cell < kCellCount; ++cell) console.PutCell(cell, image.cells[cell]);
}

template <typename Transition>
void Measure(TextConsole& console, const ScreenImage& from, const ScreenImage& to,
             const std::string& name, Transition transition) {
  PaintAtOnce(console, from);
  EndPhase(console, "setup");
  transition();
  EndPhase(console, "wipe " + name);
  PaintAtOnce(console, from);
  EndPhase(console, "setup");
  PaintAtOnce(console, to);
  EndPhase(console, "once " + name);
  kill(getpid(), SIGWINCH);
  EndPhase(console, "full " + name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: perf_wipe_driver FROM.BIN|- TO.BIN\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<keldrix::Platform> platform = keldrix::OpenTerminalPlatform(error);
  if (!platform) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int status = 0;
  try {
    TextConsole console(*platform);
    ScreenImage from{};  // all cells 0: shown as blanks
    ScreenImage to{};
    if (std::string(argv[1]) != "-") keldrix::LoadScreenImage(*platform, argv[1], from);
    keldrix::LoadScreenImage(*platform, argv[2], to);
    for (int style = 0; style <= 8; ++style) {
      for (int direction : {1, 2}) {
        Measure(console, from, to, std::to_string(style) + " " + std::to_string(direction), [&] {
          keldrix::PatternWipeImage(console, static_cast<keldrix::WipeStyle>(style), direction, to);
        });
      }
    }
    for (int direction : {1, 2}) {
      Measure(console, from, to, "centre " + std::to_string(direction),
              [&] { keldrix::CentreWipeImage(console, direction, to); });
    }
  } catch (const std::exception& failure) {
    platform.reset();
    std::fprintf(stderr, "perf_wipe_driver: %s\n", failure.what());
    status = 1;
  }
  platform.reset();
  return status;
}
