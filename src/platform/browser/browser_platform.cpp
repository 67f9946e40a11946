// The browser platform and its calls into the page's script.
//
// The JavaScript below is only the hand-over to the page's script object
// (Module.page, web/keldrix-boot.js); what is shown, when and for how long
// is decided here. A wait parks the program with Asyncify: the page's
// wait() arms one timer and, for a key wait, lets the next key end it
// early; the program then resumes where it stopped.
//
// A page opened from a link (or reloaded) first catches up: the keys the
// link spells are typed as fast as the program reads them, every wait
// ends at once on a clock of its own, nothing is drawn and nothing sounds,
// exactly as keldrix-replay runs a script; when the program asks for a
// key and the link has none left, the screen is shown and the page runs
// in real time from there. The monotonic clock keeps the time it gained
// (its origin is arbitrary); the time of day is the real one again.
#include "platform/browser/browser_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser/browser_keys.h"
#include "platform/browser/drawn_keys.h"
#include "platform/browser/page_cells.h"
#include "platform/cp437.h"
#include "platform/keyboard_buffer.h"
#include "platform/local_clock.h"
#include "platform/monotonic_clock.h"
#include "platform/posix_asset_file.h"
#include "platform/replay_script.h"
#include "platform/tick_clock.h"
#include "platform/tone_schedule.h"

// clang-format off
EM_JS(void, PageDrawCells, (const unsigned* words, int cellCount), {
  Module.page.drawCells(HEAPU32.subarray(words >> 2, (words >> 2) + cellCount * 4));
});
EM_JS(void, PageSetCursor, (int row, int column, int look), {
  Module.page.setCursor(row, column, look);
});
EM_JS(void, PageWait, (double milliseconds, int wakeOnKey), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.page.wait(milliseconds, wakeOnKey !== 0, wakeUp);
  });
});
EM_JS(void, PagePlayTone, (int hertz, double delaySeconds, double seconds), {
  Module.page.playTone(hertz, delaySeconds, seconds);
});
EM_JS(void, PageEnded, (int status), {
  Module.page.ended(status);
});
EM_JS(void, PageKeyTaken, (const char* scriptText), {
  Module.page.keyTaken(UTF8ToString(scriptText));
});
EM_JS(void, PageFieldKeys, (const char* letters), {
  Module.page.fieldKeys(letters ? UTF8ToString(letters) : null);
});
// The keys of the link the page was opened with, as a replay script, and
// whether the title is to be skipped; null when the page starts afresh.
EM_JS(char*, PageCatchUpScript, (), {
  const script = Module.page.catchUpScript();
  if (script === null) return 0;
  const size = lengthBytesUTF8(script) + 1;
  const text = _malloc(size);
  stringToUTF8(script, text, size);
  return text;
});
// A one-line notice about the link, shown above the screen.
EM_JS(void, PageLinkNotice, (const char* message), {
  Module.page.linkNotice(UTF8ToString(message));
});
// clang-format on

namespace keldrix {
namespace {

constexpr double kNanosPerMillisecond = 1e6;

// How the page's key handler reads the answer to a key press.
enum KeyAnswer { kNotOurs = 0, kTaken = 1, kRefusedAsFull = 2 };

class BrowserPlatform;
// The platform the page's key events go to: a key handler of the page has
// no other way to reach it.
BrowserPlatform* liveBrowserPlatform = nullptr;

class BrowserPlatform final : public Platform {
 public:
  BrowserPlatform() {
    liveBrowserPlatform = this;
    if (char* script = PageCatchUpScript()) {
      ParsedScript parsed = ParseReplayScript(script);
      std::free(script);
      for (ScriptEvent& event : parsed.events) {
        if (event.kind == ScriptEvent::Kind::Key) catchUpKeys_.push_back(std::move(event.key));
      }
      // The keys before the fault are typed again; the rest are dropped.
      if (!parsed.error.empty()) {
        PageLinkNotice(("the link's keys were read up to a fault (" + parsed.error +
                        "); the rest were left out")
                           .c_str());
      }
      catchingUp_ = true;
      catchUpNow_ = MonotonicNow();
    }
  }
  ~BrowserPlatform() override {
    if (liveBrowserPlatform == this) liveBrowserPlatform = nullptr;
  }
  BrowserPlatform(const BrowserPlatform&) = delete;
  BrowserPlatform& operator=(const BrowserPlatform&) = delete;

  void AttachScreen(const ScreenState* screen) override {
    attached_ = screen;
    cells_.Forget();
  }
  bool IsMonochrome() const override { return false; }

  std::string PollKey() override {
    std::string key;
    if (catchingUp_) {
      if (nextCatchUpKey_ < catchUpKeys_.size()) {
        key = std::move(catchUpKeys_[nextCatchUpKey_++]);
      } else {
        EndCatchUp();
      }
    }
    if (!catchingUp_) key = keys_.Take();
    if (!key.empty()) {
      if (const std::optional<std::string> text = ScriptTextOfKey(key)) PageKeyTaken(text->c_str());
    }
    return key;
  }

  ClockReading ReadClock() override {
    ClockReading reading = ReadLocalClock(ProgramNow());
    if (catchingUp_) {
      // The time of day moves with the waits that were skipped, so that a
      // wait counted in ticks of the day's clock ends too.
      const std::int64_t ahead = (catchUpNow_ - MonotonicNow()) % kNanosPerDay;
      reading.nanosSinceMidnight =
          (reading.nanosSinceMidnight + ahead + kNanosPerDay) % kNanosPerDay;
    }
    return reading;
  }

  bool WaitForKey(std::int64_t deadlineNanos) override { return Wait(deadlineNanos, true); }
  void SleepUntil(std::int64_t deadlineNanos) override { Wait(deadlineNanos, false); }

  void QueueTone(int hertz, double ticks, ToneMode) override {
    const std::int64_t now = ProgramNow();
    const std::int64_t duration = NanosOfTicks(ticks);
    const std::optional<std::int64_t> start = tones_.Queue(now, duration);
    if (start && !catchingUp_) {
      PagePlayTone(hertz, static_cast<double>(*start - now) / kNanosPerSecond,
                   static_cast<double>(duration) / kNanosPerSecond);
    }
  }
  std::int64_t ToneQueueEndNanos() override { return tones_.EndNanos(); }

  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return OpenPosixAsset(name);
  }

  // A key press of the page.
  KeyAnswer TakeKeyPress(const BrowserKeyEvent& event) { return TakeKey(PcKeyOfBrowserKey(event)); }

  // A tap on the screen's cell (row, column): the key of the choice drawn
  // there, if any.
  KeyAnswer TakeTap(int row, int column) {
    if (attached_ == nullptr) return kNotOurs;
    return TakeKey(KeyOfTap(*attached_, row, column));
  }

 private:
  KeyAnswer TakeKey(std::string key) {
    if (key.empty()) return kNotOurs;
    if (keys_.Put(std::move(key))) return kTaken;
    // The chime sounds beside the program's tones (the page mixes them),
    // outside their schedule: it never delays the program's timing.
    const std::int64_t now = ProgramNow();
    if (!catchingUp_ && lostKeyChime_.Due(now, tones_.EndNanos())) {
      double delaySeconds = 0;
      for (const LostKeyTone& note : kLostKeySound) {
        const double seconds = static_cast<double>(NanosOfTicks(note.ticks)) / kNanosPerSecond;
        PagePlayTone(note.hertz, delaySeconds, seconds);
        delaySeconds += seconds;
      }
    }
    return kRefusedAsFull;
  }

  // The program's monotonic clock: the browser's, plus the time the waits
  // skipped while catching up.
  std::int64_t ProgramNow() const {
    return catchingUp_ ? catchUpNow_ : MonotonicNow() + catchUpGain_;
  }

  void EndCatchUp() {
    catchingUp_ = false;
    catchUpGain_ = catchUpNow_ - MonotonicNow();
    catchUpKeys_.clear();
  }

  void Present() {
    if (attached_ == nullptr || catchingUp_) return;
    changes_.clear();
    cells_.CollectChanges(*attached_, changes_);
    if (!changes_.empty()) {
      PageDrawCells(changes_.data(), static_cast<int>(changes_.size() / kPageWordsPerCell));
    }
    const int look = static_cast<int>(LookOf(*attached_));
    if (look != shownCursorLook_ || attached_->cursorRow != shownCursorRow_ ||
        attached_->cursorColumn != shownCursorColumn_) {
      shownCursorLook_ = look;
      shownCursorRow_ = attached_->cursorRow;
      shownCursorColumn_ = attached_->cursorColumn;
      PageSetCursor(shownCursorRow_, shownCursorColumn_, look);
    }
    const std::optional<std::string> letters = FieldMultiplierLetters(*attached_);
    if (letters != shownFieldLetters_) {
      shownFieldLetters_ = letters;
      PageFieldKeys(letters ? Utf8FromCp437(*letters).c_str() : nullptr);
    }
  }

  // Presents the screen, then gives the browser control until the deadline
  // (or a key, when `forKey`). The page's timer may end a wait a fraction of
  // a millisecond early, hence the loop.
  bool Wait(std::int64_t deadline, bool forKey) {
    if (catchingUp_) {
      if (!forKey) {
        catchUpNow_ = std::max(catchUpNow_, deadline);
        return false;
      }
      if (nextCatchUpKey_ < catchUpKeys_.size()) return true;
      EndCatchUp();  // the link's keys are used up: the program waits for the user
    }
    Present();
    for (;;) {
      if (forKey && !keys_.Empty()) return true;
      const std::int64_t now = ProgramNow();
      if (now >= deadline) return false;
      PageWait(std::ceil(static_cast<double>(deadline - now) / kNanosPerMillisecond), forKey);
    }
  }

  const ScreenState* attached_ = nullptr;
  PageCells cells_;
  std::vector<std::uint32_t> changes_;
  int shownCursorLook_ = -1, shownCursorRow_ = 0, shownCursorColumn_ = 0;
  std::optional<std::string> shownFieldLetters_;
  KeyboardBuffer keys_;
  ToneSchedule tones_;  // the program's tones
  LostKeyChime lostKeyChime_;
  bool catchingUp_ = false;
  std::vector<std::string> catchUpKeys_;
  std::size_t nextCatchUpKey_ = 0;
  std::int64_t catchUpNow_ = 0;   // the catching-up clock
  std::int64_t catchUpGain_ = 0;  // what it gained on the browser's
};

}  // namespace

std::unique_ptr<Platform> OpenBrowserPlatform() {
  return std::make_unique<BrowserPlatform>();
}

void ShowProgramEnded(int status) {
  PageEnded(status);
}

}  // namespace keldrix

// Called by the page's key handler with the event's key and code (UTF-8)
// and its modifiers (bit 0 Ctrl, bit 1 Alt, bit 2 Shift). Returns 0 when the
// press is left to the browser, 1 when the program took it, 2 when it was
// refused because the keyboard buffer was full.
extern "C" EMSCRIPTEN_KEEPALIVE int keldrix_key_press(const char* key, const char* code,
                                                      int modifiers) {
  if (keldrix::liveBrowserPlatform == nullptr) return keldrix::kNotOurs;
  const keldrix::BrowserKeyEvent event{key, code, (modifiers & 1) != 0, (modifiers & 2) != 0,
                                       (modifiers & 4) != 0};
  return keldrix::liveBrowserPlatform->TakeKeyPress(event);
}

// Called by the page for a tap on the screen's cell (row, column), both
// 1-based; the answer is that of keldrix_key_press.
extern "C" EMSCRIPTEN_KEEPALIVE int keldrix_tap(int row, int column) {
  if (keldrix::liveBrowserPlatform == nullptr) return keldrix::kNotOurs;
  return keldrix::liveBrowserPlatform->TakeTap(row, column);
}
