// Opening the audio device without holding up the first picture.
//
// An audio system may take a tenth of a second or more to answer (it looks
// for a sound server first, then reads its configuration), while the title
// picture should be on the screen at once and the first tone is not due
// for more than a second. So the device is opened on a thread of its own,
// started with the terminal, and collected when the first tone is played.
#pragma once

#include <memory>
#include <thread>

#include "platform/sound/sound_device.h"

namespace keldrix {

class SoundDeviceOpening {
 public:
  // Starts opening the default device (OpenSoundDevice) in the background.
  SoundDeviceOpening();
  // Waits for the opening to end, then closes the device.
  ~SoundDeviceOpening();
  SoundDeviceOpening(const SoundDeviceOpening&) = delete;
  SoundDeviceOpening& operator=(const SoundDeviceOpening&) = delete;

  // The opened device, waiting for the opening to end first if it has not;
  // nullptr when there is no device.
  SoundDevice* Device();
  // Closes the device now (waiting for the opening to end first).
  void Close();

 private:
  void Collect();

  std::unique_ptr<SoundDevice> device_;
  std::thread opener_;
};

}  // namespace keldrix
