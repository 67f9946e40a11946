#include "platform/sound/sound_device_opening.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

#include "platform/monotonic_clock.h"

namespace keldrix {
namespace {

// A tone is kept for the opening device only while the keeping is short:
// the program never queues more than a few tones at a time.
constexpr std::size_t kMostKeptTones = 64;

// The signals the terminal answers go to the program's own thread: the
// opener, and the audio threads it starts, never take them.
void KeepTerminalSignalsAway() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE}) {
    sigaddset(&set, signal);
  }
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

SoundDeviceOpening::SoundDeviceOpening(const char* libraryFile, SoundOutputProbe probe)
    : libraryFile_(libraryFile), probe_(std::move(probe)) {}

SoundDeviceOpening::~SoundDeviceOpening() {
  Close();
}

bool SoundDeviceOpening::Play(int hertz, std::int64_t startNanos, std::int64_t durationNanos,
                              bool waitForAnswer, Standing standing) {
  std::unique_lock lock(mutex_);
  if (state_ == State::NotOpened) {
    // With nothing to play on, the library is not even loaded.
    if (BuiltWithAudioLibrary() && AnySoundOutputSeen(probe_)) {
      state_ = State::Opening;
      opener_ = std::thread([this] { Open(); });
    } else {
      state_ = State::NoDevice;
    }
  }
  if (state_ == State::Opening && waitForAnswer) {
    opened_.wait(lock, [this] { return state_ != State::Opening; });
  }
  switch (state_) {
    case State::Opening:
      if (standing == Whole) {
        // Kept yielding tones end where this one starts.
        for (KeptTone& kept : kept_) {
          if (kept.standing == Yields) kept.endNanos = std::min(kept.endNanos, startNanos);
        }
      }
      if (kept_.size() < kMostKeptTones) {
        kept_.push_back({hertz, startNanos, startNanos + durationNanos, standing});
      }
      return true;
    case State::Open:
      if (standing == Yields) {
        yieldingEndNanos_ = std::max(yieldingEndNanos_, startNanos + durationNanos);
      } else if (startNanos < yieldingEndNanos_) {
        // What is left of the yielding tones is all the device still has
        // to play: it is dropped, and this tone starts now.
        device_->DropQueued();
        yieldingEndNanos_ = 0;
      }
      // Played as soon as it is handed over: it starts when the tones
      // before it have played, as the program's timing has it.
      device_->Append(hertz, durationNanos);
      return true;
    default:
      return false;
  }
}

void SoundDeviceOpening::Open() {
  KeepTerminalSignalsAway();
  std::unique_ptr<SoundDevice> device = OpenSoundDevice(libraryFile_);
  SoundDevice* opened = device.get();
  {
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
    state_ = opened != nullptr ? State::Open : State::NoDevice;
    if (opened != nullptr) HandOverKeptTones(MonotonicNow());
    kept_.clear();
  }
  opened_.notify_all();
  // The device stays until Close, which waits for this thread first.
  if (opened != nullptr) opened->ReleaseThreadState();
}

void SoundDeviceOpening::HandOverKeptTones(std::int64_t nowNanos) {
  // The device starts playing now: a tone that has ended is skipped, one
  // that is sounding plays its rest, and a later one after the silence up
  // to its start.
  std::int64_t cursor = nowNanos;
  for (const KeptTone& tone : kept_) {
    if (tone.endNanos <= cursor) continue;
    const std::int64_t begin = std::max(tone.startNanos, cursor);
    if (begin > cursor) device_->Append(0, begin - cursor);
    device_->Append(tone.hertz, tone.endNanos - begin);
    cursor = tone.endNanos;
    if (tone.standing == Yields) yieldingEndNanos_ = std::max(yieldingEndNanos_, tone.endNanos);
  }
}

void SoundDeviceOpening::Close() {
  if (opener_.joinable()) opener_.join();
  std::lock_guard lock(mutex_);
  device_.reset();
  state_ = State::NoDevice;
}

}  // namespace keldrix
