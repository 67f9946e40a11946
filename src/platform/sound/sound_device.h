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
// Samples the device hands over at a time. While its queue is empty it plays
// a whole buffer of silence, so queued sound starts at the next buffer's
// start: at most this many samples late.
inline constexpr int kSoundBufferSamples = 1024;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Appends `nanos` of a square wave at `hertz` (0: silence).
  virtual void Append(int hertz, std::int64_t nanos) = 0;
  // Drops the samples appended that have not been played yet.
  virtual void DropQueued() = 0;
  // Frees what the audio library keeps for the calling thread (its error
  // texts); called by a thread that opened the device before it ends.
  virtual void ReleaseThreadState() {}
};

// The audio library's run-time name, as the dynamic loader finds it.
inline constexpr const char* kAudioLibraryFile = "libSDL2-2.0.so.0";

// True when this build can play tones through the audio library (it was
// built with the library's headers); otherwise there is only the bell.
bool BuiltWithAudioLibrary();

// Loads the audio library from `libraryFile` and opens the default audio
// device; nullptr when the library is missing or cannot be loaded, no
// device opens, or the build has no audio library: the terminal rings its
// bell instead. The library stays loaded while the device is open, and is
// unloaded when it closes or does not open.
std::unique_ptr<SoundDevice> OpenSoundDevice(const char* libraryFile = kAudioLibraryFile);

}  // namespace keldrix
