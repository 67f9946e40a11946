/*
 * Plays a script against a clock, now_, that stands still until a wait, a sleep or Advance moves
 * it. Key requests go through KeyAvailable, which works off waits and snapshots at the head of the
 * script and stops at a key without taking it; PollKey alone consumes keys. A wait event does not
 * move the clock but sets keysFrom_, and the script rests until now_ reaches it.
 */
#include "platform/virtual_platform.h"

#include <algorithm>

#include "platform/calendar.h"
#include "platform/posix_asset_file.h"
#include "platform/tick_clock.h"

namespace keldrix {
namespace {

constexpr std::int64_t kOneDayNanos = kNanosPerDay;

}  // namespace

VirtualPlatform::VirtualPlatform(VirtualStartTime start, bool monochrome)
    : startDayNumber_(DayNumberOf({start.year, start.month, start.day})),
      startTimeOfDay_((start.hour * 3600LL + start.minute * 60LL + start.second) * 1'000'000'000LL),
      monochrome_(monochrome) {}

void VirtualPlatform::AppendEvents(const std::vector<ScriptEvent>& events) {
  script_.insert(script_.end(), events.begin(), events.end());
}

void VirtualPlatform::AppendKeys(const std::string& keys) {
  for (char c : keys) AppendKey(std::string(1, c));
}

void VirtualPlatform::AppendKey(const std::string& key) {
  script_.push_back({ScriptEvent::Kind::Key, key, 0});
}

void VirtualPlatform::AppendWait(long ticks) {
  script_.push_back({ScriptEvent::Kind::Wait, "", ticks});
}

void VirtualPlatform::AppendSnap() {
  script_.push_back({ScriptEvent::Kind::Snap, "", 0});
}

bool VirtualPlatform::KeyAvailable() {
  // Every request counts, even one that finds no key, so a program that keeps polling never times
  // out.
  lastKeyRequest_ = now_;
  while (next_ < script_.size() && now_ >= keysFrom_) {
    ScriptEvent& event = script_[next_];
    if (event.kind == ScriptEvent::Kind::Key) return true;
    // Waits and snapshots are consumed once reached; a snapshot without a callback or screen is
    // passed over.
    ++next_;
    if (event.kind == ScriptEvent::Kind::Wait) {
      keysFrom_ = now_ + NanosOfTicks(static_cast<double>(event.waitTicks));
    } else if (onSnap_ && screen_ != nullptr) {
      onSnap_(*screen_);
    }
  }
  return false;
}

std::string VirtualPlatform::PollKey() {
  if (KeyAvailable()) return script_[next_++].key;
  // A script that ends in a wait is not exhausted until that wait has run out.
  if (next_ >= script_.size() && now_ >= keysFrom_) throw ScriptExhausted{};
  return "";
}

ClockReading VirtualPlatform::ReadClock() {
  ClockReading reading;
  reading.monotonicNanos = now_;
  // Counted from midnight of the start date, so the quotient is the days passed: a start at 23:00
  // plus two hours gives 25 hours, which is day 1 at 01:00.
  const std::int64_t sinceStartOfStartDay = startTimeOfDay_ + now_;
  const std::int64_t days = sinceStartOfStartDay / kOneDayNanos;
  reading.nanosSinceMidnight = sinceStartOfStartDay % kOneDayNanos;
  const CivilDate date = CivilDateOf(startDayNumber_ + days);
  reading.year = date.year;
  reading.month = date.month;
  reading.day = date.day;
  return reading;
}

void VirtualPlatform::CheckRunaway() const {
  if (now_ - lastKeyRequest_ > kOneDayNanos) throw VirtualTimeout{};
}

bool VirtualPlatform::WaitForKey(std::int64_t deadlineNanos) {
  Present();
  if (KeyAvailable()) return true;
  if (next_ >= script_.size() && now_ >= keysFrom_) throw ScriptExhausted{};
  // The next key arrives when its <wait N> ends, if that comes first.
  const std::int64_t until = std::min(deadlineNanos, std::max(keysFrom_, now_));
  // The clock never runs backwards, so a deadline already past leaves it where it is.
  now_ = std::max(now_, until);
  // Must come before the KeyAvailable call below, which sets lastKeyRequest_ to now_ and would
  // hide a jump of more than a day.
  CheckRunaway();
  return KeyAvailable();
}

void VirtualPlatform::SleepUntil(std::int64_t deadlineNanos) {
  Present();
  now_ = std::max(now_, deadlineNanos);
  CheckRunaway();
}

void VirtualPlatform::QueueTone(int hertz, double ticks, ToneMode mode) {
  // Tones follow one another without overlap; after a silence the queue's end lies in the past and
  // the tone starts now.
  const std::int64_t start = std::max(now_, toneQueueEnd_);
  tones_.push_back({start, hertz, ticks, mode});
  toneQueueEnd_ = start + NanosOfTicks(ticks);
}

std::unique_ptr<AssetFile> VirtualPlatform::OpenAsset(const std::string& name) {
  if (assets_ != nullptr) return assets_->Open(name);
  return OpenPosixAsset(name);
}

}  // namespace keldrix
