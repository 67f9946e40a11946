// What the machine has to play tones on, seen without the audio library:
// whether loading the library is worth it, and which of its drivers to try.
//
// Loading the audio library costs memory that stays after it is unloaded
// (some of the libraries it pulls in can never be unloaded), so on a
// machine with no sound server's socket and no sound device node it is not
// loaded at all and the terminal rings its bell.
//
// The sound-server client the library tries first creates its runtime
// folder and configuration folder ($HOME/.config/pulse/, a /tmp/pulse-*
// folder) before it finds that no server answers, and leaves them behind.
// So when no server's socket can be seen, that driver is left out of the
// list and the others are tried in the library's own order; a server that
// runs is found by its socket and the library's order is kept.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keldrix {

struct SoundOutputProbe {
  // The environment variable `name`, or nullptr when it is not set.
  std::function<const char*(const char* name)> variable;
  // True when a file (a socket, a device node, a folder) exists at `path`.
  std::function<bool(const std::string& path)> exists;
};

// The probe of this process: getenv and the file system.
SoundOutputProbe SystemSoundOutputProbe();

// True when the sound server's socket is seen where its clients look for
// it, or the environment names a server.
bool SoundServerSeemsToRun(const SoundOutputProbe& probe);

// True when there is anything the library could play on: the sound server,
// another server's socket, a sound device node, or drivers named by the
// user (SDL_AUDIODRIVER, which may name one that needs none).
bool AnySoundOutputSeen(const SoundOutputProbe& probe);

// The driver list to hand the library (comma-separated), from the drivers
// it has, in its order; nothing when its own choice is to be kept. Without
// a server the server driver is left out, and the file-writing and silent
// drivers, which the library only uses when named, are never named: an
// empty list means there is nothing to try.
std::optional<std::string> DriversToTry(const std::vector<std::string>& available, bool serverRuns);

}  // namespace keldrix
