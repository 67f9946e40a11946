// The audio device on SDL2's audio queue: each tone becomes a square wave
// of signed 16-bit mono samples appended to the queue, so that tones play
// one after another while the program runs on. The library is loaded at
// run time (audio_library.h) and only its audio subsystem is started (no
// window, no event handling, no signal handlers of its own: the terminal
// keeps those). A build without the library's headers, a machine without
// the library, or one where no device opens gets no device, and the
// terminal rings its bell instead.
#include "platform/sound/sound_device.h"

#if defined(KELDRIX_HAVE_SDL) && KELDRIX_HAVE_SDL
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "platform/sound/audio_library.h"
#include "platform/sound/sound_outputs.h"
#endif

namespace keldrix {

#if defined(KELDRIX_HAVE_SDL) && KELDRIX_HAVE_SDL
namespace {

constexpr std::int16_t kAmplitude = 4000;  // about an eighth of full scale
constexpr int kChunkSamples = 4096;        // samples generated per queue call
constexpr int kMaximumQueuedSeconds = 30;  // beyond this a tone is cut short

// Keeps the audio libraries' own complaints (a machine without a sound
// card makes some of them print to standard error) off the terminal's
// screen while the device is being opened.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    if (devNull >= 0) close(devNull);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

class SdlSoundDevice final : public SoundDevice {
 public:
  SdlSoundDevice(std::unique_ptr<AudioLibrary> library, SDL_AudioDeviceID device)
      : library_(std::move(library)), device_(device) {}
  ~SdlSoundDevice() override { library_->closeAudioDevice(device_); }
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  void Append(int hertz, std::int64_t nanos) override {
    if (nanos <= 0) return;
    // Sample counts follow the running total of time, so that the rounding
    // of one tone to whole samples does not add up over many tones.
    totalNanos_ += nanos;
    const auto target = static_cast<std::int64_t>(static_cast<long double>(totalNanos_) *
                                                  kSoundSampleRate / kNanosPerSecond);
    const std::int64_t count = target - samplesQueued_;
    samplesQueued_ = target;
    // Above half the sample rate a square wave cannot be formed: silence.
    if (hertz < 0 || 2 * static_cast<std::int64_t>(hertz) >= kSoundSampleRate) hertz = 0;
    Queue(hertz, count);
  }

  void DropQueued() override { library_->clearQueuedAudio(device_); }

  void ReleaseThreadState() override { library_->cleanUpThreadState(); }

 private:
  // Each tone starts at the beginning of a high half-period; sample i is
  // high while 2 * hertz * i / rate is even.
  void Queue(int hertz, std::int64_t count) {
    constexpr std::uint32_t kQueueLimitBytes =
        kMaximumQueuedSeconds * kSoundSampleRate * sizeof(std::int16_t);
    std::vector<std::int16_t> chunk;
    for (std::int64_t done = 0; done < count; done += kChunkSamples) {
      if (library_->getQueuedAudioSize(device_) > kQueueLimitBytes) return;
      const std::int64_t n = std::min<std::int64_t>(kChunkSamples, count - done);
      chunk.resize(static_cast<std::size_t>(n));
      for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t halfPeriods = 2 * hertz * (done + i) / kSoundSampleRate;
        chunk[i] = hertz == 0 ? 0 : (halfPeriods % 2 == 0 ? kAmplitude : -kAmplitude);
      }
      library_->queueAudio(device_, chunk.data(),
                           static_cast<std::uint32_t>(n * sizeof(std::int16_t)));
    }
  }

  // Declared first, so that it is unloaded after the device has closed.
  std::unique_ptr<AudioLibrary> library_;
  SDL_AudioDeviceID device_;
  std::int64_t totalNanos_ = 0;
  std::int64_t samplesQueued_ = 0;
};

// Names the drivers to try unless the user named them (SDL_AUDIODRIVER,
// which the library prefers to a hint) or a sound server runs; false when
// no driver is left to try.
bool ChooseDrivers(AudioLibrary& library) {
  if (std::getenv(SDL_HINT_AUDIODRIVER) != nullptr) return true;
  std::vector<std::string> available;
  for (int i = 0, n = library.getNumAudioDrivers(); i < n; ++i) {
    if (const char* name = library.getAudioDriver(i)) available.emplace_back(name);
  }
  const std::optional<std::string> drivers =
      DriversToTry(available, SoundServerSeemsToRun(SystemSoundOutputProbe()));
  if (!drivers) return true;
  if (drivers->empty()) return false;
  library.setHint(SDL_HINT_AUDIODRIVER, drivers->c_str());
  return true;
}

}  // namespace

bool BuiltWithAudioLibrary() {
  return true;
}

std::unique_ptr<SoundDevice> OpenSoundDevice(const char* libraryFile) {
  QuietStandardError quiet;
  std::unique_ptr<AudioLibrary> library = AudioLibrary::Load(libraryFile);
  if (library == nullptr) return nullptr;
  library->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!ChooseDrivers(*library)) return nullptr;
  if (library->initSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = kSoundSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kSoundBufferSamples;
  wanted.callback = nullptr;  // the queue, not a callback
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device = library->openAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) return nullptr;       // the library is shut down and unloaded
  library->pauseAudioDevice(device, 0);  // play whatever is queued from now on
  return std::make_unique<SdlSoundDevice>(std::move(library), device);
}

#else

bool BuiltWithAudioLibrary() {
  return false;
}

std::unique_ptr<SoundDevice> OpenSoundDevice(const char*) {
  return nullptr;
}

#endif

}  // namespace keldrix
