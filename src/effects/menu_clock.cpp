// The menus' live clock and their key reader.
//
// The clock is a deadline, not a timer: ReadMenuKey draws a tick that has
// fallen due, then sleeps in the platform until the next key or the next
// tick, whichever comes first. So the time on row 22 changes once a second
// while a menu waits, nothing spins, and a tick is never drawn in the
// middle of a wipe or a field edit: only here, between two steps.
#include "effects/menu_clock.h"

#include <limits>

#include "effects/clock_text.h"
#include "platform/cp437.h"
#include "toolkit/fast_print.h"
#include "toolkit/pc_colour.h"

namespace keldrix {
namespace {

constexpr std::int64_t kTickPeriodNanos = 1'000'000'000;
constexpr std::int64_t kNoTick = std::numeric_limits<std::int64_t>::max();

constexpr int kClockRow = 22;
constexpr int kLeftTeeColumn = 33;
constexpr int kTimeColumn = 34;
constexpr int kRightTeeColumn = 47;

void DrawTick(TextConsole& console, const ColourScheme& scheme) {
  static const std::string leftTee = Cp437FromUtf8("╡");
  static const std::string rightTee = Cp437FromUtf8("╞");
  PrintAt(console, kClockRow, int{kLeftTeeColumn}, scheme.clockFrame, leftTee);
  PrintAt(console, kClockRow, int{kRightTeeColumn}, scheme.clockFrame, rightTee);
  ShowClockTime(console, kClockRow, kTimeColumn, scheme.clockTime);
}

}  // namespace

void MenuClock::Start(TextConsole& console) {
  const std::int64_t now = console.ReadClock().monotonicNanos;
  // A tick that fell due while the clock was paused was held back: it is
  // due at once. Otherwise the first tick comes a second from now.
  const bool heldTick = state_ == State::Paused && now >= nextTickNanos_;
  nextTickNanos_ = heldTick ? now : now + kTickPeriodNanos;
  state_ = State::Running;
}

void MenuClock::Stop() {
  state_ = State::Stopped;
}

void MenuClock::Pause() {
  if (state_ == State::Running) state_ = State::Paused;
}

std::int64_t MenuClock::DrawDueTick(TextConsole& console) {
  if (state_ != State::Running) return kNoTick;
  const std::int64_t now = console.ReadClock().monotonicNanos;
  if (now >= nextTickNanos_) {
    DrawTick(console, scheme_);
    nextTickNanos_ += kTickPeriodNanos;
    // After a long suspension of the program, one tick catches up; the
    // seconds missed meanwhile are not drawn one after another.
    if (nextTickNanos_ <= now) nextTickNanos_ = now + kTickPeriodNanos;
  }
  return nextTickNanos_;
}

int ReadMenuKey(TextConsole& console, MenuClock& clock) {
  for (;;) {
    const std::int64_t nextTick = clock.DrawDueTick(console);
    const std::string key = console.PollKey();
    if (!key.empty()) return static_cast<unsigned char>(key.back());
    console.WaitForKey(nextTick);
  }
}

}  // namespace keldrix
