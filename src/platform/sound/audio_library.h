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

  decltype(&SDL_SetHint) setHint = nullptr;
  decltype(&SDL_GetNumAudioDrivers) getNumAudioDrivers = nullptr;
  decltype(&SDL_GetAudioDriver) getAudioDriver = nullptr;
  decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
  decltype(&SDL_QueueAudio) queueAudio = nullptr;
  decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize = nullptr;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
  decltype(&SDL_TLSCleanup) cleanUpThreadState = nullptr;
  decltype(&SDL_Quit) quit = nullptr;

 private:
  explicit AudioLibrary(void* handle) : handle_(handle) {}

  void* handle_;
};

}  // namespace keldrix
