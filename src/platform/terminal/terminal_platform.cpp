// The terminal platform: the curses screen, the keyboard through the key
// decoder, the wall clock, tones on the sound device (or the bell) and the
// asset files, with the terminal handed back as it was found on every way
// out.
//
// Waiting is poll() on standard input and the signal pipe with a timeout
// to the deadline, so a waiting program sleeps in the kernel. Signal
// requests are acted on at the next wait or key poll: an ending signal
// hands the terminal back and then ends the process by that signal.
#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/keyboard_buffer.h"
#include "platform/local_clock.h"
#include "platform/monotonic_clock.h"
#include "platform/picture_folder.h"
#include "platform/posix_asset_file.h"
#include "platform/sound/sound_device_opening.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/curses_wide.h"
#include "platform/terminal/glyph_encoding.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_type.h"
#include "platform/terminal/tone_queue.h"

namespace keldrix {
namespace {

// Standard input said it was readable this many times in a row and gave
// nothing: the terminal has gone (a closed pseudo-terminal reads as end of
// file), and waiting on it again would spin.
constexpr int kEmptyReadsOfAGoneTerminal = 3;

// The program works in a UTF-8 character type; only LC_CTYPE is touched, so
// that numbers are still read and printed the same way everywhere. Under a
// locale that is not UTF-8, what it can write of the glyphs is read first,
// so that the display draws them in the terminal's own characters.
LocaleGlyphs UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  LocaleGlyphs glyphs = ReadLocaleGlyphs();
  if (glyphs) std::setlocale(LC_CTYPE, "C.UTF-8");
  return glyphs;
}

// Without flow control, so that Ctrl+S cannot freeze the screen; the
// library is told, so that it restores these modes after a suspension.
void DisableFlowControl() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  def_prog_mode();
}

class TerminalPlatform final : public Platform {
 public:
  TerminalPlatform(SCREEN* screen, const termios& found, ColourDepth depth,
                   const LocaleGlyphs& glyphs, std::string pictureFolder)
      : pictureFolder_(std::move(pictureFolder)),
        screen_(screen),
        found_(found),
        depth_(depth),
        display_(depth, glyphs),
        decoder_(SetUpKeyboard(), kEscapeWindowNanos) {
    DisableFlowControl();
    ArmEmergencyRestore(found_, display_.ExitSequence());
  }

  ~TerminalPlatform() override { HandBack(); }
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void AttachScreen(const ScreenState* screen) override {
    attached_ = screen;
    display_.Invalidate();
  }
  bool IsMonochrome() const override { return depth_ == ColourDepth::Monochrome; }

  std::string PollKey() override {
    ServiceSignals();
    // A wait that has just ended looked at the keyboard as it ended; a key
    // typed since then ends the next wait at once, so the first poll after
    // a wait needs no look of its own.
    if (!lookedAtKeyboard_) ReadKeyboard(0);
    lookedAtKeyboard_ = false;
    return decoder_.TakeKey();
  }

  ClockReading ReadClock() override { return ReadLocalClock(MonotonicNow()); }

  bool WaitForKey(std::int64_t deadlineNanos) override { return Wait(deadlineNanos, true); }
  void SleepUntil(std::int64_t deadlineNanos) override { Wait(deadlineNanos, false); }

  void QueueTone(int hertz, double ticks, ToneMode) override {
    const QueuedTone tone = tones_.Queue(MonotonicNow(), hertz, ticks);
    if (tone.dropped) return;
    // Only a tone the bell would stand in for waits to learn whether the
    // device opened; the others never hold the program up.
    if (!sound_.Play(hertz, tone.startNanos, tone.durationNanos, tone.ringsBell) &&
        tone.ringsBell) {
      display_.Ring();
    }
  }
  std::int64_t ToneQueueEndNanos() override { return tones_.EndNanos(); }

  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return OpenPosixAsset(PathInFolder(pictureFolder_, name));
  }

 private:
  void Present() {
    if (attached_ != nullptr) display_.Present(*attached_);
  }

  // Presents the screen, then sleeps until the deadline, or a key when
  // `forKey`, reading keys and acting on signals meanwhile. Each round is
  // one poll that sleeps until the deadline, a key or a signal: a wait
  // that ends at its deadline has made one system call.
  bool Wait(std::int64_t deadline, bool forKey) {
    ServiceSignals();
    Present();
    bool looked = false;
    for (;;) {
      ServiceSignals();
      if (forKey && decoder_.HasKey()) break;
      const std::int64_t now = MonotonicNow();
      if (now >= deadline) {
        // A deadline already past still gets one look, so that a key
        // typed meanwhile is not left unread.
        if (!looked) ReadKeyboard(0);
        break;
      }
      std::int64_t wake = deadline;
      if (const auto expiry = decoder_.ExpiryDeadline()) wake = std::min(wake, *expiry);
      ReadKeyboard(std::max<std::int64_t>(0, wake - now));
      looked = true;
    }
    lookedAtKeyboard_ = true;
    return forKey && decoder_.HasKey();
  }

  // Waits up to `timeoutNanos` for input or a signal, then feeds whatever
  // the keyboard has to the decoder, lets a pending Esc expire and answers
  // the keys the full keyboard buffer lost.
  void ReadKeyboard(std::int64_t timeoutNanos) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    const timespec timeout{static_cast<time_t>(timeoutNanos / kNanosPerSecond),
                           static_cast<long>(timeoutNanos % kNanosPerSecond)};
    if (ppoll(watched, 2, &timeout, nullptr) > 0) {
      // A wake-up byte may come after its request was already taken; it is
      // read all the same, or the pipe would stay readable and the wait spin.
      if (watched[1].revents != 0) ServiceSignals(true);
      const short events = watched[0].revents;
      if ((events & POLLIN) != 0) {
        if (DrainKeyboard(decoder_, MonotonicNow) > 0) {
          emptyReads_ = 0;
        } else if (++emptyReads_ >= kEmptyReadsOfAGoneTerminal) {
          End(SIGHUP);
        }
      } else if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        End(SIGHUP);
      }
    }
    decoder_.Expire(MonotonicNow());
    // Keys typed while the notice hides the screen would land in whatever
    // field waits unseen behind it: they are dropped.
    while (display_.TooSmall() && decoder_.HasKey()) decoder_.TakeKey();
    AnswerLostKeys();
  }

  // Keys that found the keyboard buffer full are answered with the chime
  // when LostKeyChime says so. The chime has a queue of its own: the
  // program's queue, and so its waits, never see it, and on the sound
  // device the program's next tone cuts it short. Without a device its
  // queue rings the bell once for chimes back to back, as a held-down key
  // gives them.
  void AnswerLostKeys() {
    if (decoder_.TakeLostKeys() == 0) return;
    const std::int64_t now = MonotonicNow();
    if (!lostKeyChime_.Due(now, tones_.EndNanos())) return;
    for (const LostKeyTone& note : kLostKeySound) {
      const QueuedTone tone = chimeTones_.Queue(now, note.hertz, note.ticks);
      if (tone.dropped) return;
      if (!sound_.Play(note.hertz, tone.startNanos, tone.durationNanos, tone.ringsBell,
                       SoundDeviceOpening::Yields) &&
          tone.ringsBell) {
        display_.Ring();
      }
    }
  }

  void ServiceSignals(bool pipeReadable = false) {
    if (!SignalsPending() && !pipeReadable) return;
    const SignalRequests requests = TakeSignalRequests();
    if (requests.endSignal != 0) End(requests.endSignal);
    if (requests.suspend) Suspend();
    // Stopped by other means (SIGSTOP), the terminal may have been set
    // otherwise meanwhile: its modes are put right again.
    if (requests.resumed) reset_prog_mode();
    if (requests.resized || requests.resumed) TakeNewSize();
  }

  // Hands the terminal back and ends the process by `signal`.
  [[noreturn]] void End(int signal) {
    HoldEndingSignals();
    sound_.Close();
    HandBack();
    EndBySignal(signal);
  }

  void Suspend() {
    DisarmEmergencyRestore();
    {
      const TerminalStopsHeld held;  // the shell may have the terminal already
      display_.Release();
      endwin();
      tcsetattr(STDIN_FILENO, TCSADRAIN, &found_);
    }
    StopProcessForSuspension();
    // Continued: the library takes the terminal over again (its modes, the
    // alternate screen, the keypad), and the whole screen is drawn anew.
    display_.Resume();
    TakeNewSize();
  }

  // Reads the terminal's size (it may have changed while we were stopped
  // or when a resize was signalled) and draws everything again.
  void TakeNewSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    display_.Resize(LINES, COLS);
    Present();
    ArmEmergencyRestore(found_, display_.ExitSequence());
  }

  void HandBack() {
    if (screen_ == nullptr) return;
    DisarmEmergencyRestore();
    const TerminalStopsHeld held;  // ending from the background ends, not stops
    display_.Release();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &found_);
    RemoveSignalHandlers();
  }

  std::string pictureFolder_;
  SCREEN* screen_;
  termios found_;
  ColourDepth depth_;
  TerminalDisplay display_;
  KeyDecoder decoder_;
  const ScreenState* attached_ = nullptr;
  ToneQueue tones_;       // the program's tones
  ToneQueue chimeTones_;  // the lost keys' chimes
  LostKeyChime lostKeyChime_;
  SoundDeviceOpening sound_;  // opened when the first tone is to play
  int emptyReads_ = 0;
  bool lookedAtKeyboard_ = false;  // by a wait, since the last PollKey
};

}  // namespace

std::unique_ptr<Platform> OpenTerminalPlatform(std::string& error,
                                               const std::string& pictureFolder) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "keldrix: standard input and output must be a terminal";
    return nullptr;
  }
  termios found{};
  if (tcgetattr(STDIN_FILENO, &found) != 0) {
    error = "keldrix: cannot read the terminal's settings";
    return nullptr;
  }
  const char* const type = std::getenv("TERM");
  const LocaleGlyphs glyphs = UseUtf8Characters();
  // The handlers go in before the curses library starts, so that it keeps
  // its own hands off these signals.
  if (!InstallSignalHandlers()) {
    error = std::string("keldrix: cannot set up signal handling: ") + std::strerror(errno);
    return nullptr;
  }
  // The library says only that it found no description when it could not
  // even open one: a process out of file descriptors learns that here.
  if (const int spare = open("/dev/null", O_RDONLY | O_CLOEXEC); spare >= 0) {
    close(spare);
  } else {
    error = std::string("keldrix: cannot read the terminal's description: ") + std::strerror(errno);
    RemoveSignalHandlers();
    return nullptr;
  }
  // The library reads the terminal's description here, the one time it is
  // read; what it means to send stays in its buffer until the first update.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RemoveSignalHandlers();
    error = std::string("keldrix: unknown terminal type \"") + (type ? type : "") + "\"";
    return nullptr;
  }
  set_term(screen);
  if (!AddressesTheCursor()) {
    // Nothing was sent; the modes the library set up are put back.
    delscreen(screen);
    tcsetattr(STDIN_FILENO, TCSANOW, &found);
    RemoveSignalHandlers();
    error = std::string("keldrix: the terminal type \"") + (type ? type : "") +
            "\" cannot move the cursor; a full-screen terminal is needed";
    return nullptr;
  }
  intrflush(stdscr, FALSE);
  const ColourDepth depth =
      ChooseColourDepth(has_colors(), tigetnum("colors"), std::getenv("NO_COLOR"));
  return std::make_unique<TerminalPlatform>(screen, found, depth, glyphs, pictureFolder);
}

}  // namespace keldrix
