// The virtual platform: the whole program on a virtual clock.
//
// Keys come from a script (replay_script.h), the clock jumps straight to
// each deadline, tones are recorded with the moment they start, and the
// screen is copied out whenever the script asks for a snapshot. A run of
// hours of program time costs milliseconds, and two runs of the same script
// from the same start time are identical.
//
// Keys are delivered only when the program asks for one, like a keyboard
// buffer: keys typed during the title sequence wait for the first menu.
// When the program asks for a key and the script has none left, PollKey
// throws ScriptExhausted, which ends the run; when the program runs on for
// more than a day of virtual time without asking for a key, the waits throw
// VirtualTimeout.
//
// Pictures are read from the current directory, as the program does, unless
// the platform is handed a MemoryAssets store: then they come from there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory_assets.h"
#include "platform/platform.h"
#include "platform/replay_script.h"

namespace keldrix {

struct ScriptExhausted {};
struct VirtualTimeout {};

struct VirtualStartTime {
  int year = 2026, month = 1, day = 5;
  int hour = 9, minute = 0, second = 0;
};

struct RecordedTone {
  std::int64_t startNanos = 0;  // monotonic: nanoseconds since the run began
  int hertz = 0;
  double ticks = 0;
  ToneMode mode = ToneMode::Foreground;
};

class VirtualPlatform final : public Platform {
 public:
  explicit VirtualPlatform(VirtualStartTime start = {}, bool monochrome = false);

  // The script: events are consumed in order as the program asks for keys.
  void AppendEvents(const std::vector<ScriptEvent>& events);
  void AppendKeys(const std::string& keys);  // each byte one ordinary key
  void AppendKey(const std::string& key);    // one key ("\0" + scan for extended)
  void AppendWait(long ticks);
  void AppendSnap();
  bool ScriptDone() const { return next_ >= script_.size(); }

  // Called with the screen at each <snap> of the script.
  void OnSnap(std::function<void(const ScreenState&)> callback) { onSnap_ = std::move(callback); }

  const std::vector<RecordedTone>& Tones() const { return tones_; }
  const ScreenState* Screen() const { return screen_; }
  int PresentCount() const { return presents_; }
  std::int64_t NowNanos() const { return now_; }
  // Moves the clock on by `nanos` (a test standing in for time passing).
  void Advance(std::int64_t nanos) { now_ += nanos; }
  // Reads the pictures from `assets` (which must outlive the platform)
  // instead of the current directory; nullptr goes back to the disk.
  void UseAssets(MemoryAssets* assets) { assets_ = assets; }

  // Platform
  void AttachScreen(const ScreenState* screen) override { screen_ = screen; }
  bool IsMonochrome() const override { return monochrome_; }
  std::string PollKey() override;
  ClockReading ReadClock() override;
  bool WaitForKey(std::int64_t deadlineNanos) override;
  void SleepUntil(std::int64_t deadlineNanos) override;
  void QueueTone(int hertz, double ticks, ToneMode mode) override;
  std::int64_t ToneQueueEndNanos() override { return toneQueueEnd_; }
  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override;

 private:
  // Starts waits and takes snapshots at the head of the script, as the
  // program asks for a key; returns true when a key is available now.
  bool KeyAvailable();
  void Present() { ++presents_; }
  void CheckRunaway() const;

  std::vector<ScriptEvent> script_;
  std::size_t next_ = 0;
  std::int64_t keysFrom_ = 0;  // no key before this moment (a <wait N>)
  std::int64_t lastKeyRequest_ = 0;

  std::int64_t now_ = 0;
  std::int64_t startDayNumber_;  // days since 1970-01-01 of the start date
  std::int64_t startTimeOfDay_;  // nanoseconds since midnight at the start

  bool monochrome_;
  const ScreenState* screen_ = nullptr;
  int presents_ = 0;
  std::function<void(const ScreenState&)> onSnap_;

  std::vector<RecordedTone> tones_;
  std::int64_t toneQueueEnd_ = 0;
  MemoryAssets* assets_ = nullptr;
};

}  // namespace keldrix
