#include "platform/sound/sound_device_opening.h"

#include <pthread.h>
#include <signal.h>

namespace keldrix {
namespace {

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

SoundDeviceOpening::SoundDeviceOpening()
    : opener_([this] {
        KeepTerminalSignalsAway();
        device_ = OpenSoundDevice();
        ReleaseSoundThreadState();
      }) {}

SoundDeviceOpening::~SoundDeviceOpening() { Close(); }

void SoundDeviceOpening::Collect() {
  if (opener_.joinable()) opener_.join();
}

SoundDevice* SoundDeviceOpening::Device() {
  Collect();
  return device_.get();
}

void SoundDeviceOpening::Close() {
  Collect();
  device_.reset();
}

}  // namespace keldrix
