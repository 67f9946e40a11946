#include "platform/sound/audio_library.h"

#include <dlfcn.h>

namespace keldrix {
namespace {

// Looks `name` up in `handle` into `entry`; false when it is not there.
template <typename Function>
bool Find(void* handle, const char* name, Function& entry) {
  entry = reinterpret_cast<Function>(dlsym(handle, name));
  return entry != nullptr;
}

}  // namespace

std::unique_ptr<AudioLibrary> AudioLibrary::Load(const char* fileName) {
  // RTLD_LOCAL: nothing else in the process resolves symbols against it,
  // so it can be unloaded again cleanly.
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  std::unique_ptr<AudioLibrary> library(new AudioLibrary(handle));
  AudioLibrary& l = *library;
  const bool complete = Find(handle, "SDL_SetHint", l.setHint) &&
                        Find(handle, "SDL_GetNumAudioDrivers", l.getNumAudioDrivers) &&
                        Find(handle, "SDL_GetAudioDriver", l.getAudioDriver) &&
                        Find(handle, "SDL_InitSubSystem", l.initSubSystem) &&
                        Find(handle, "SDL_OpenAudioDevice", l.openAudioDevice) &&
                        Find(handle, "SDL_PauseAudioDevice", l.pauseAudioDevice) &&
                        Find(handle, "SDL_QueueAudio", l.queueAudio) &&
                        Find(handle, "SDL_GetQueuedAudioSize", l.getQueuedAudioSize) &&
                        Find(handle, "SDL_CloseAudioDevice", l.closeAudioDevice) &&
                        Find(handle, "SDL_TLSCleanup", l.cleanUpThreadState) &&
                        Find(handle, "SDL_Quit", l.quit);
  if (!complete) return nullptr;  // an older library: unloaded untouched
  return library;
}

AudioLibrary::~AudioLibrary() {
  // Shutting down stops the library's audio threads, which would otherwise
  // run on in code about to be unloaded; the calling thread's error texts
  // go with it.
  if (quit != nullptr) quit();
  if (cleanUpThreadState != nullptr) cleanUpThreadState();
  dlclose(handle_);
}

}  // namespace keldrix
