#include "platform/sound/sound_outputs.h"

#include <sys/stat.h>

#include <cstdlib>

namespace keldrix {
namespace {

constexpr const char* kServerDriver = "pulseaudio";
// Drivers the library never picks on its own: one writes the samples to a
// file, the other plays nothing.
constexpr const char* kOnlyWhenNamed[] = {"disk", "dummy"};

std::string Variable(const SoundOutputProbe& probe, const char* name) {
  const char* value = probe.variable(name);
  return value != nullptr ? value : "";
}

}  // namespace

SoundOutputProbe SystemSoundOutputProbe() {
  return {[](const char* name) { return static_cast<const char*>(std::getenv(name)); },
          [](const std::string& path) {
            struct stat status {};
            return stat(path.c_str(), &status) == 0;
          }};
}

bool SoundServerSeemsToRun(const SoundOutputProbe& probe) {
  if (!Variable(probe, "PULSE_SERVER").empty()) return true;
  // The server's socket, "native", in the places its clients look: the
  // runtime folder named for it, the user's runtime folder (where a
  // compatible server puts it too), the system-wide server's folder.
  std::vector<std::string> folders;
  if (const std::string runtime = Variable(probe, "PULSE_RUNTIME_PATH"); !runtime.empty()) {
    folders.push_back(runtime);
  }
  if (const std::string user = Variable(probe, "XDG_RUNTIME_DIR"); !user.empty()) {
    folders.push_back(user + "/pulse");
  }
  folders.push_back("/run/pulse");
  folders.push_back("/var/run/pulse");
  for (const std::string& folder : folders) {
    if (probe.exists(folder + "/native")) return true;
  }
  return false;
}

bool AnySoundOutputSeen(const SoundOutputProbe& probe) {
  if (probe.variable("SDL_AUDIODRIVER") != nullptr) return true;
  if (SoundServerSeemsToRun(probe)) return true;
  if (probe.variable("PIPEWIRE_REMOTE") != nullptr || probe.variable("AUDIODEVICE") != nullptr) {
    return true;
  }
  std::vector<std::string> places = {"/dev/snd", "/dev/dsp", "/tmp/sndio"};
  if (const std::string user = Variable(probe, "XDG_RUNTIME_DIR"); !user.empty()) {
    places.push_back(user + "/pipewire-0");
  }
  for (const std::string& place : places) {
    if (probe.exists(place)) return true;
  }
  return false;
}

std::optional<std::string> DriversToTry(const std::vector<std::string>& available,
                                        bool serverRuns) {
  if (serverRuns) return std::nullopt;
  std::string list;
  for (const std::string& driver : available) {
    bool skipped = driver == kServerDriver;
    for (const char* named : kOnlyWhenNamed) skipped = skipped || driver == named;
    if (skipped) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

}  // namespace keldrix
