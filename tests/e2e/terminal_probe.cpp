// A small program on the terminal platform alone, for the end-to-end checks
// of the terminal: it draws a test pattern (every code page 437 glyph, the
// colours, blinking), shows each key it receives as the platform decoded
// it, and keeps a clock ticking once a second, as the menus do.
//
// Keys with a job: F11 turns every cell of the screen over (a full
// repaint), F12 ends normally, Ctrl+B queues the chime, Ctrl+U moves the
// cursor through its three looks, Ctrl+K crashes (SIGSEGV).
// --pid-file PATH writes the process id there once the screen is up;
// --key-log PATH appends a line for each key once the probe has done all it
// does for that key (the chime queued, the bell rung) and has sent the
// screen out, so that a check knows when to count what the terminal got:
// the number of keys seen and the monotonic time at which the tone queue
// runs dry, in nanoseconds.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "platform/keyboard_buffer.h"
#include "platform/platform.h"
#include "platform/screen_state.h"
#include "platform/terminal/terminal_platform.h"

namespace keldrix {
namespace {

class Probe {
 public:
  Probe(Platform& platform, std::string keyLog) : platform_(platform), keyLog_(std::move(keyLog)) {
    DrawPattern();
    platform_.AttachScreen(&screen_);
  }

  int Run() {
    for (;;) {
      const ClockReading now = platform_.ReadClock();
      ShowClock(now);
      const std::int64_t nextSecond =
          now.monotonicNanos + (1'000'000'000 - now.nanosSinceMidnight % 1'000'000'000);
      if (!platform_.WaitForKey(nextSecond)) continue;
      const std::string key = platform_.PollKey();
      if (key.empty()) continue;
      ShowKey(key);
      if (key == std::string{'\0', static_cast<char>(134)}) return 0;    // F12
      if (key == std::string{'\0', static_cast<char>(133)}) TurnOver();  // F11
      if (key == "\x02") {  // Ctrl+B: the refusal chime, as the menus queue it
        for (const LostKeyTone& note : kLostKeySound) {
          platform_.QueueTone(note.hertz, note.ticks, ToneMode::Background);
        }
      }
      if (key == "\x15") NextCursorLook();     // Ctrl+U
      if (key == "\x0b") std::raise(SIGSEGV);  // Ctrl+K
      if (!keyLog_.empty()) {
        platform_.SleepUntil(0);  // a wait already over: the screen goes out
        std::ofstream(keyLog_, std::ios::app)
            << keysSeen_ << ' ' << platform_.ToneQueueEndNanos() << "\n";
      }
    }
  }

 private:
  void Put(int row, int column, const std::string& text, std::uint8_t attribute) {
    for (std::size_t k = 0; k < text.size(); ++k) {
      const int index = (row - 1) * kScreenColumnCount + column - 1 + static_cast<int>(k);
      if (index >= 0 && index < kScreenCellCount) {
        screen_.cells[index] = MakeCellWord(static_cast<std::uint8_t>(text[k]), attribute);
      }
    }
  }

  void DrawPattern() {
    for (CellWord& cell : screen_.cells) cell = MakeCellWord(' ', 0x07);
    Put(1, 1, " KELDRIX terminal probe ", 0x1F);
    // All 256 codes, sixteen to a row: rows 3-18, columns 3-33.
    for (int code = 0; code < 256; ++code) {
      Put(3 + code / 16, 3 + 2 * (code % 16), std::string(1, static_cast<char>(code)), 0x07);
    }
    // The sixteen foregrounds on the eight backgrounds: rows 3-10, columns 40-55.
    const std::string digits = "0123456789ABCDEF";
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        Put(3 + background, 40 + foreground, digits.substr(foreground, 1),
            static_cast<std::uint8_t>(background * 16 + foreground));
      }
    }
    Put(12, 40, "BLINK", 0x8E);
    Put(13, 40, platform_.IsMonochrome() ? "monochrome: yes" : "monochrome: no", 0x07);
    Put(20, 1, "last key:", 0x0E);
    Put(21, 1, "keys seen: 0", 0x0E);
  }

  void ShowKey(const std::string& key) {
    static const char hex[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t k = 0; k < key.size(); ++k) {
      const auto byte = static_cast<unsigned char>(key[k]);
      if (k > 0) shown += ':';
      shown += hex[byte >> 4];
      shown += hex[byte & 15];
    }
    ++keysSeen_;
    Put(20, 11, shown + "      ", 0x0E);
    Put(21, 12, std::to_string(keysSeen_) + "     ", 0x0E);
  }

  void ShowClock(const ClockReading& now) {
    const std::int64_t seconds = now.nanosSinceMidnight / 1'000'000'000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    Put(25, 73, text, 0x1E);
  }

  void TurnOver() {
    for (CellWord& cell : screen_.cells) {
      const std::uint8_t attribute = AttributeOf(cell);
      cell = MakeCellWord(CharacterOf(cell), static_cast<std::uint8_t>(attribute ^ 0x77));
    }
  }

  void NextCursorLook() {
    look_ = (look_ + 1) % 3;
    screen_.cursorRow = 22;
    screen_.cursorColumn = 10;
    screen_.cursorVisible = look_ != 0;
    screen_.cursorFirstLine = look_ == 2 ? 1 : 6;
    Put(22, 1, look_ == 0 ? "hidden   " : look_ == 1 ? "underline" : "block    ", 0x07);
  }

  Platform& platform_;
  std::string keyLog_;
  ScreenState screen_;
  int keysSeen_ = 0;
  int look_ = 0;
};

}  // namespace
}  // namespace keldrix

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<keldrix::Platform> platform = keldrix::OpenTerminalPlatform(error);
  if (!platform) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::string pidFile;
  std::string keyLog;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string option = argv[k];
    if (option == "--pid-file") pidFile = argv[k + 1];
    if (option == "--key-log") keyLog = argv[k + 1];
  }
  keldrix::Probe probe(*platform, keyLog);
  if (!pidFile.empty()) std::ofstream(pidFile) << getpid() << "\n";
  return probe.Run();
}
