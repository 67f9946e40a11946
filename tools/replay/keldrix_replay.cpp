// keldrix-replay: the whole program on the virtual platform, typed from a
// script, its screens printed as text.
//
//   keldrix-replay [--attrs] [--cursor] [--sounds] [--mono]
//                  [--time "YYYY-MM-DD HH:MM:SS"] < script
//
// It runs in the current directory, reading the asset files there as the
// program does. The script (UTF-8 on standard input) is one key per
// character, with tokens such as <Enter>, <F1>, <A-n>, <wait N> and <snap>.
// Output: each screen taken at a <snap>, then the screen at the end of the
// run, each as "-- screen N" and 25 lines of 80 glyphs. Blocks after each
// screen:
//   --attrs   "-- attrs" and 25 lines of 160 lower-case hex digits, the
//             attribute byte of each cell
//   --cursor  "-- cursor ROW COL visible|hidden"
// After the last screen:
//   --sounds  "-- sounds" and one line a tone: "TICK HZ TICKS fg|bg", TICK
//             the start in clock ticks since the run began and TICKS the
//             length, both written with exactly three decimals (0.050).
// Exit status: 0 when the run ended (script used up or the program's own
// exit), 2 for a bad script or option, 3 when the program went a day of
// virtual time without asking for a key, 1 on a fatal error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/replay_script.h"
#include "platform/screen_state.h"
#include "platform/tick_clock.h"
#include "shell/virtual_run.h"

namespace keldrix {
namespace {

constexpr int kRunEnded = 0;
constexpr int kFatalError = 1;
constexpr int kBadInput = 2;
constexpr int kTimedOut = 3;

struct Options {
  bool attrs = false;
  bool cursor = false;
  bool sounds = false;
  bool mono = false;
  VirtualStartTime start;
};

constexpr const char* kUsage =
    "usage: keldrix-replay [--attrs] [--cursor] [--sounds] [--mono] "
    "[--time \"YYYY-MM-DD HH:MM:SS\"] < script";

// Reads exactly "YYYY-MM-DD HH:MM:SS" with every field in range.
bool ParseStartTime(std::string_view text, VirtualStartTime& start) {
  if (text.size() != 19) return false;
  const std::string_view pattern = "0000-00-00 00:00:00";
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return false;
  }
  auto number = [&](std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  VirtualStartTime parsed{number(0, 4),  number(5, 2),  number(8, 2),
                          number(11, 2), number(14, 2), number(17, 2)};
  if (parsed.year < 1 || !IsCalendarDate({parsed.year, parsed.month, parsed.day}) ||
      parsed.hour > 23 || parsed.minute > 59 || parsed.second > 59) {
    return false;
  }
  start = parsed;
  return true;
}

// Returns an empty text when the options are good, else what is wrong.
std::string ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--attrs") {
      options.attrs = true;
    } else if (arg == "--cursor") {
      options.cursor = true;
    } else if (arg == "--sounds") {
      options.sounds = true;
    } else if (arg == "--mono") {
      options.mono = true;
    } else if (arg == "--time" || arg.substr(0, 7) == "--time=") {
      std::string_view value;
      if (arg == "--time") {
        if (i + 1 >= argc) return "--time needs a value \"YYYY-MM-DD HH:MM:SS\"";
        value = argv[++i];
      } else {
        value = arg.substr(7);
      }
      if (!ParseStartTime(value, options.start)) {
        return "bad --time \"" + std::string(value) + "\" (want \"YYYY-MM-DD HH:MM:SS\")";
      }
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  return {};
}

class ScreenPrinter {
 public:
  explicit ScreenPrinter(const Options& options) : options_(options) {}

  void Print(const ScreenState& screen) {
    std::string out = "-- screen " + std::to_string(++count_) + "\n";
    for (int row = 0; row < kScreenRowCount; ++row) {
      for (int column = 0; column < kScreenColumnCount; ++column) {
        AppendUtf8(out, GlyphOf(CharacterOf(screen.cells[row * kScreenColumnCount + column])));
      }
      out += '\n';
    }
    if (options_.attrs) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "-- attrs\n";
      for (int row = 0; row < kScreenRowCount; ++row) {
        for (int column = 0; column < kScreenColumnCount; ++column) {
          const std::uint8_t attribute =
              AttributeOf(screen.cells[row * kScreenColumnCount + column]);
          out += kHex[attribute >> 4];
          out += kHex[attribute & 15];
        }
        out += '\n';
      }
    }
    if (options_.cursor) {
      out += "-- cursor " + std::to_string(screen.cursorRow) + " " +
             std::to_string(screen.cursorColumn) +
             (LookOf(screen) == CursorLook::Hidden ? " hidden\n" : " visible\n");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
  }

 private:
  const Options& options_;
  int count_ = 0;
};

void PrintSounds(const std::vector<RecordedTone>& tones) {
  std::string out = "-- sounds\n";
  char line[96];
  for (const RecordedTone& tone : tones) {
    std::snprintf(line, sizeof line, "%.3f %d %.3f %s\n",
                  static_cast<double>(tone.startNanos) / kNanosPerTick, tone.hertz, tone.ticks,
                  tone.mode == ToneMode::Foreground ? "fg" : "bg");
    out += line;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

int Replay(int argc, char** argv) {
  Options options;
  if (const std::string problem = ParseOptions(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "keldrix-replay: %s\n%s\n", problem.c_str(), kUsage);
    return kBadInput;
  }
  std::ostringstream input;
  input << std::cin.rdbuf();
  if (std::cin.bad()) {
    std::fprintf(stderr, "keldrix-replay: cannot read the script\n");
    return kBadInput;
  }
  const ParsedScript script = ParseReplayScript(input.str());
  if (!script.error.empty()) {
    std::fprintf(stderr, "keldrix-replay: bad script: %s\n", script.error.c_str());
    return kBadInput;
  }

  ScreenPrinter printer(options);
  VirtualRunOptions runOptions;
  runOptions.start = options.start;
  runOptions.monochrome = options.mono;
  runOptions.onSnap = [&printer](const ScreenState& screen) { printer.Print(screen); };
  const VirtualRun run = RunOnVirtualPlatform(script.events, runOptions);

  printer.Print(run.finalScreen);
  if (options.sounds) PrintSounds(run.tones);
  std::fflush(stdout);
  return run.end == VirtualRunEnd::Timeout ? kTimedOut : kRunEnded;
}

}  // namespace
}  // namespace keldrix

int main(int argc, char** argv) {
  try {
    return keldrix::Replay(argc, argv);
  } catch (const std::exception& failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "keldrix-replay: fatal error: %s\n", failure.what());
  } catch (...) {
    std::fflush(stdout);
    std::fprintf(stderr, "keldrix-replay: fatal error\n");
  }
  return keldrix::kFatalError;
}
