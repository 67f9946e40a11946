// The browser platform and its calls into the page's script.
//
// The JavaScript below is only the hand-over to the page's script object
// (Module.page, web/keldrix-page.js); what is shown, when and for how long
// is decided here. A wait parks the program with Asyncify: the page's
// wait() arms one timer and, for a key wait, lets the next key end it
// early; the program then resumes where it stopped.
#include "platform/browser/browser_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/browser/browser_keys.h"
#include "platform/browser/page_cells.h"
#include "platform/keyboard_buffer.h"
#include "platform/local_clock.h"
#include "platform/monotonic_clock.h"
#include "platform/posix_asset_file.h"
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
  BrowserPlatform() { liveBrowserPlatform = this; }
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

  std::string PollKey() override { return keys_.Take(); }

  ClockReading ReadClock() override { return ReadLocalClock(MonotonicNow()); }

  bool WaitForKey(std::int64_t deadlineNanos) override { return Wait(deadlineNanos, true); }
  void SleepUntil(std::int64_t deadlineNanos) override { Wait(deadlineNanos, false); }

  void QueueTone(int hertz, double ticks, ToneMode) override {
    const std::int64_t now = MonotonicNow();
    const std::int64_t duration = NanosOfTicks(ticks);
    if (const std::optional<std::int64_t> start = tones_.Queue(now, duration)) {
      PagePlayTone(hertz, static_cast<double>(*start - now) / kNanosPerSecond,
                   static_cast<double>(duration) / kNanosPerSecond);
    }
  }
  std::int64_t ToneQueueEndNanos() override { return tones_.EndNanos(); }

  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return OpenPosixAsset(name);
  }

  // A key press of the page.
  KeyAnswer TakeKeyPress(const BrowserKeyEvent& event) {
    std::string key = PcKeyOfBrowserKey(event);
    if (key.empty()) return kNotOurs;
    if (keys_.Put(std::move(key))) return kTaken;
    AnswerLostKey(*this);
    return kRefusedAsFull;
  }

 private:
  void Present() {
    if (attached_ == nullptr) return;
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
  }

  // Presents the screen, then gives the browser control until the deadline
  // (or a key, when `forKey`). The page's timer may end a wait a fraction of
  // a millisecond early, hence the loop.
  bool Wait(std::int64_t deadline, bool forKey) {
    Present();
    for (;;) {
      if (forKey && !keys_.Empty()) return true;
      const std::int64_t now = MonotonicNow();
      if (now >= deadline) return false;
      PageWait(std::ceil(static_cast<double>(deadline - now) / kNanosPerMillisecond), forKey);
    }
  }

  const ScreenState* attached_ = nullptr;
  PageCells cells_;
  std::vector<std::uint32_t> changes_;
  int shownCursorLook_ = -1, shownCursorRow_ = 0, shownCursorColumn_ = 0;
  KeyboardBuffer keys_;
  ToneSchedule tones_;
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
