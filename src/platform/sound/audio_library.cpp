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
  bool complete = true;
#define KELDRIX_FIND_AUDIO_ENTRY(member, symbol) \
  complete = complete && Find(handle, #symbol, l.member);
  KELDRIX_AUDIO_ENTRY_POINTS(KELDRIX_FIND_AUDIO_ENTRY)
#undef KELDRIX_FIND_AUDIO_ENTRY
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
