// The screen writer alone, over every wipe: each state a wipe presents is
// recorded on the virtual platform (every style both ways and the centre
// wipe both ways, for four pairs of pictures), then handed to the writer
// as the terminal display hands it (only the changed cells), and the
// writer's time per state is printed: with the caches as the replay left
// them, and with them emptied before each state as a wipe's pause does.
// The bytes can be written to a file, so that a change to the writer can
// be held to the same bytes with `cmp`.
//
//   perf_writer_replay [REPEATS] [BYTES-FILE]   (in the folder of the pictures;
//                                                TERM names the terminal)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "effects/wipes.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/virtual_platform.h"
#include "toolkit/screen_image.h"
#include "toolkit/text_console.h"
// After the curses header, whose definitions it uses.
#include <term.h>

namespace {

using namespace keldrix;

// The virtual platform, keeping each state shown at a sleep.
class Recorder final : public Platform {
 public:
  std::vector<ScreenState> states;

  void AttachScreen(const ScreenState* screen) override {
    screen_ = screen;
    inner_.AttachScreen(screen);
  }
  bool IsMonochrome() const override { return false; }
  std::string PollKey() override { return inner_.PollKey(); }
  ClockReading ReadClock() override { return inner_.ReadClock(); }
  bool WaitForKey(std::int64_t deadline) override { return inner_.WaitForKey(deadline); }
  void SleepUntil(std::int64_t deadline) override {
    if (screen_ != nullptr) states.push_back(*screen_);
    inner_.SleepUntil(deadline);
  }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    inner_.QueueTone(hertz, ticks, mode);
  }
  std::int64_t ToneQueueEndNanos() override { return inner_.ToneQueueEndNanos(); }
  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return inner_.OpenAsset(name);
  }

 private:
  VirtualPlatform inner_;
  const ScreenState* screen_ = nullptr;
};

std::vector<ScreenState> RecordWipes() {
  Recorder recorder;
  TextConsole console(recorder);
  const char* const pairs[][2] = {{"-", "KELDRIX.BIN"},
                                  {"SOLVE.BIN", "KELDRIX.BIN"},
                                  {"KELDRI.BIN", "SOLVE.BIN"},
                                  {"COMPLEX.BIN", "COMPLEX2.BIN"}};
  for (const auto& pair : pairs) {
    ScreenImage from{}, to{};
    if (std::string(pair[0]) != "-") LoadScreenImage(recorder, pair[0], from);
    LoadScreenImage(recorder, pair[1], to);
    const auto paint = [&] {
      for (long cell = 0; cell < kScreenCellCount; ++cell) console.PutCell(cell, from.cells[cell]);
      recorder.SleepUntil(0);
    };
    for (int style = 0; style <= 8; ++style) {
      for (int direction : {1, 2}) {
        paint();
        PatternWipeImage(console, static_cast<WipeStyle>(style), direction, to);
        recorder.SleepUntil(0);
      }
    }
    for (int direction : {1, 2}) {
      paint();
      CentreWipeImage(console, direction, to);
      recorder.SleepUntil(0);
    }
  }
  return recorder.states;
}

// The writer's microseconds over all the states, and its bytes.
double Replay(const std::vector<ScreenState>& states, bool cold, std::string& bytes) {
  static std::vector<char> sweep(32 << 20);
  const CellLooks looks(ColourDepth::Sixteen);
  ScreenWriter writer(ReadOutputCapabilities());
  TerminalCells cells{};
  std::array<CellWord, kScreenCellCount> presented{};
  std::vector<int> changed;
  bool first = true;
  double spent = 0;
  bytes.clear();
  for (const ScreenState& state : states) {
    if (cold) {
      for (std::size_t k = 0; k < sweep.size(); k += 64) ++sweep[k];
    }
    const auto start = std::chrono::steady_clock::now();
    const TerminalCursor cursor = CursorOf(state);
    if (first) {
      bytes += writer.Clear();
      looks.Fill(state, cells);
      bytes += writer.Update(cells, cursor);
      first = false;
    } else {
      changed.clear();
      for (int index = 0; index < kScreenCellCount; ++index) {
        if (state.cells[index] == presented[index]) continue;
        changed.push_back(index);
        cells[index] = looks.Of(state.cells[index]);
      }
      if (!changed.empty()) bytes += writer.Update(cells, cursor, changed);
    }
    presented = state.cells;
    spent +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }
  return spent;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const char* type = std::getenv("TERM");
  int status = 0;
  if (setupterm(type != nullptr ? type : "xterm-256color", 1, &status) != OK) {
    std::fprintf(stderr, "perf_writer_replay: no description of the terminal\n");
    return 2;
  }
  const std::vector<ScreenState> states = RecordWipes();
  std::string bytes;
  double hot = 1e300, cold = 1e300;
  for (int k = 0; k < repeats; ++k) hot = std::min(hot, Replay(states, false, bytes));
  for (int k = 0; k < std::max(1, repeats / 5); ++k)
    cold = std::min(cold, Replay(states, true, bytes));
  std::printf(
      "%zu states, %zu bytes; the writer per state, best of the runs: %.2f us, "
      "%.2f us with the caches emptied before each state\n",
      states.size(), bytes.size(), hot / states.size(), cold / states.size());
  if (argc > 2) {
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      std::fprintf(stderr, "perf_writer_replay: cannot write %s\n", argv[2]);
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}
