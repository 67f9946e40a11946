// The audio device behind the terminal platform's tones.
//
// The platform keeps the tone queue's timing itself; the device only turns
// each tone into samples, appended to its queue so that tones play back to
// back.
#pragma once

#include <cstdint>
#include <memory>

namespace keldrix {

// The device plays signed 16-bit mono samples at this rate.
inline constexpr int kSoundSampleRate = 48000;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Appends `nanos` of a square wave at `hertz` (0: silence).
  virtual void Append(int hertz, std::int64_t nanos) = 0;
};

// Opens the default audio device; nullptr when there is none (or the build
// has no audio library), and the terminal rings its bell instead.
std::unique_ptr<SoundDevice> OpenSoundDevice();

// Frees what the audio library keeps for the calling thread (its error
// texts); called by a thread that opened the device before it ends.
void ReleaseSoundThreadState();

}  // namespace keldrix
