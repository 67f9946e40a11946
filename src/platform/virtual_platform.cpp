#include "platform/virtual_platform.h"

#include <algorithm>

#include "platform/posix_asset_file.h"
#include "platform/tick_clock.h"

namespace keldrix {
namespace {

constexpr std::int64_t kOneDayNanos = kNanosPerDay;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DayNumber(int year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilDate(std::int64_t dayNumber, int& year, int& month, int& day) {
  dayNumber += 719468;
  const std::int64_t era = (dayNumber >= 0 ? dayNumber : dayNumber - 146096) / 146097;
  const int dayOfEra = static_cast<int>(dayNumber - era * 146097);
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int mp = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

VirtualPlatform::VirtualPlatform(VirtualStartTime start, bool monochrome)
    : startDayNumber_(DayNumber(start.year, start.month, start.day)),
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

void VirtualPlatform::AppendSnap() { script_.push_back({ScriptEvent::Kind::Snap, "", 0}); }

bool VirtualPlatform::KeyAvailable() {
  lastKeyRequest_ = now_;
  while (next_ < script_.size() && now_ >= keysFrom_) {
    ScriptEvent& event = script_[next_];
    if (event.kind == ScriptEvent::Kind::Key) return true;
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
  if (next_ >= script_.size() && now_ >= keysFrom_) throw ScriptExhausted{};
  return "";
}

ClockReading VirtualPlatform::ReadClock() {
  ClockReading reading;
  reading.monotonicNanos = now_;
  const std::int64_t sinceStartOfStartDay = startTimeOfDay_ + now_;
  const std::int64_t days = sinceStartOfStartDay / kOneDayNanos;
  reading.nanosSinceMidnight = sinceStartOfStartDay % kOneDayNanos;
  CivilDate(startDayNumber_ + days, reading.year, reading.month, reading.day);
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
  now_ = std::max(now_, until);
  CheckRunaway();
  return KeyAvailable();
}

void VirtualPlatform::SleepUntil(std::int64_t deadlineNanos) {
  Present();
  now_ = std::max(now_, deadlineNanos);
  CheckRunaway();
}

void VirtualPlatform::QueueTone(int hertz, double ticks, ToneMode mode) {
  const std::int64_t start = std::max(now_, toneQueueEnd_);
  tones_.push_back({start, hertz, ticks, mode});
  toneQueueEnd_ = start + NanosOfTicks(ticks);
}

std::unique_ptr<AssetFile> VirtualPlatform::OpenAsset(const std::string& name) {
  if (assets_ != nullptr) return assets_->Open(name);
  return OpenPosixAsset(name);
}

}  // namespace keldrix
