// The audio library, opened at run time.
//
// The program does not link the audio library: most runs on a machine
// without a sound device would load it, and the fifty libraries it pulls
// in, only to find nothing to play on. It is opened by its run-time name
// when the first tone is to play, the few entry points the sound device
// uses are looked up, and it is closed again when the device closes or
// does not open. Only built where the library's headers are found: its
// types and constants come from them.
#pragma once

#include <SDL.h>

#include <memory>

// Every entry point the sound device uses, once: X(member, symbol) for
// each, `member` the pointer to it in AudioLibrary and `symbol` its name in
// the library (and its declaration in the headers).
#define KELDRIX_AUDIO_ENTRY_POINTS(X)           \
  X(setHint, SDL_SetHint)                       \
  X(getNumAudioDrivers, SDL_GetNumAudioDrivers) \
  X(getAudioDriver, SDL_GetAudioDriver)         \
  X(initSubSystem, SDL_InitSubSystem)           \
  X(openAudioDevice, SDL_OpenAudioDevice)       \
  X(pauseAudioDevice, SDL_PauseAudioDevice)     \
  X(queueAudio, SDL_QueueAudio)                 \
  X(getQueuedAudioSize, SDL_GetQueuedAudioSize) \
  X(clearQueuedAudio, SDL_ClearQueuedAudio)     \
  X(closeAudioDevice, SDL_CloseAudioDevice)     \
  X(cleanUpThreadState, SDL_TLSCleanup)         \
  X(quit, SDL_Quit)

namespace keldrix {

class AudioLibrary {
 public:
  // Opens `fileName` (looked up as the dynamic loader does) and finds every
  // entry point; nullptr when the file is missing, cannot be loaded or
  // lacks one of them.
  static std::unique_ptr<AudioLibrary> Load(const char* fileName);
  // Shuts the library down (its threads and its per-thread state on the
  // calling thread included) and unloads it.
  ~AudioLibrary();
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

#define KELDRIX_AUDIO_ENTRY_POINTER(member, symbol) decltype(&symbol) member = nullptr;
  KELDRIX_AUDIO_ENTRY_POINTS(KELDRIX_AUDIO_ENTRY_POINTER)
#undef KELDRIX_AUDIO_ENTRY_POINTER

 private:
  explicit AudioLibrary(void* handle) : handle_(handle) {}

  void* handle_;
};

}  // namespace keldrix
