// Opening the audio device when the first tone is to play, without holding
// the program up.
//
// Loading the audio library and asking an audio system for a device may
// take a tenth of a second or more (it looks for a sound server first,
// then reads its configuration), and most runs on a machine without a
// sound device would pay for it in memory for nothing. So nothing is
// loaded until the first tone, nor then when the machine shows nothing to
// play on (sound_outputs.h); otherwise the device is opened on a thread of
// its own while the program runs on. Tones played meanwhile are kept and
// handed to the device when it opens, each cut to what is left of it by
// then, so that they still end when the program's own timing says.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/sound_device.h"
#include "platform/sound/sound_outputs.h"

namespace keldrix {

class SoundDeviceOpening {
 public:
  // `libraryFile`: where the audio library is loaded from (OpenSoundDevice);
  // `probe`: how to see whether there is anything to play on at all.
  explicit SoundDeviceOpening(const char* libraryFile = kAudioLibraryFile,
                              SoundOutputProbe probe = SystemSoundOutputProbe());
  // Waits for an opening under way to end, then closes the device.
  ~SoundDeviceOpening();
  SoundDeviceOpening(const SoundDeviceOpening&) = delete;
  SoundDeviceOpening& operator=(const SoundDeviceOpening&) = delete;

  // How a tone stands to the tones played after it: the program's own play
  // whole, one after another; one that yields (the lost-key chime, played
  // only in a silence of the program's) is cut short by the next tone that
  // does not, so that it never holds that tone back.
  enum Standing { Whole, Yields };

  // Plays a tone of `hertz` (0: silence) from `startNanos` for
  // `durationNanos` on the monotonic clock (CLOCK_MONOTONIC); the first call
  // starts opening the device. Returns false when there is no device,
  // true when the device plays the tone or will once it has opened. With
  // `waitForAnswer` an opening under way is waited for, so that the answer
  // is sure (a tone that the bell stands in for needs that).
  bool Play(int hertz, std::int64_t startNanos, std::int64_t durationNanos, bool waitForAnswer,
            Standing standing = Whole);
  // Closes the device now (waiting for an opening under way to end first);
  // later tones find no device.
  void Close();

 private:
  enum class State { NotOpened, Opening, Open, NoDevice };
  struct KeptTone {
    int hertz;
    std::int64_t startNanos, endNanos;
    Standing standing;
  };

  void Open();
  void HandOverKeptTones(std::int64_t nowNanos);

  const char* libraryFile_;
  SoundOutputProbe probe_;
  std::mutex mutex_;
  std::condition_variable opened_;
  State state_ = State::NotOpened;
  std::vector<KeptTone> kept_;
  // When the yielding tones handed to the open device end.
  std::int64_t yieldingEndNanos_ = 0;
  std::unique_ptr<SoundDevice> device_;
  std::thread opener_;
};

}  // namespace keldrix
