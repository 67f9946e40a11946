// What the machine has to play on, seen from a made-up environment and
// file system; and, with the real library, that trying the drivers leaves
// no files behind on a machine with no sound server.
#include "platform/sound/sound_outputs.h"

#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "platform/sound/sound_device.h"
#include "support/temporary_folder.h"

namespace keldrix {
namespace {

// Checks how sound outputs are detected, how drivers are chosen and that opening a device leaves
// no files. The detection functions see the system only through a probe, two callbacks answered
// here from a map of variables and a set of paths. The driver choice is tested on plain lists. The
// last test turns to the real system and opens the device in a child process with an environment
// of its own.
struct Machine {
  std::map<std::string, std::string> variables;
  std::set<std::string> files;

  // Both callbacks capture this, so a probe must not outlive its Machine. An unset variable gives
  // nullptr and an empty one gives "", two cases the table below tells apart.
  SoundOutputProbe Probe() const {
    return {[this](const char* name) {
              const auto found = variables.find(name);
              return found == variables.end() ? nullptr : found->second.c_str();
            },
            [this](const std::string& path) { return files.count(path) > 0; }};
  }
};

TEST(SoundOutputs, ServerAndOutputsAreSeenWhereTheirClientsLook) {
  // XDG_RUNTIME_DIR is extended by /pulse/native but PULSE_RUNTIME_PATH only by /native, so /srv/p
  // leads to /srv/p/native. A folder variable alone proves nothing, while a non-empty PULSE_SERVER
  // counts without any file.
  const struct {
    const char* what;
    Machine machine;
    bool server, anyOutput;
  } cases[] = {
      {"nothing at all", {{}, {}}, false, false},
      {"a runtime folder without a socket",
       {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, {}},
       false,
       false},
      {"the server's socket in the user's runtime folder",
       {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pulse/native"}},
       true,
       true},
      {"the socket in a runtime folder named for it",
       {{{"PULSE_RUNTIME_PATH", "/srv/p"}}, {"/srv/p/native"}},
       true,
       true},
      {"a system-wide server", {{}, {"/run/pulse/native"}}, true, true},
      {"a server named by the environment", {{{"PULSE_SERVER", "tcp:host"}}, {}}, true, true},
      {"an empty server name", {{{"PULSE_SERVER", ""}}, {}}, false, false},
      {"a sound card", {{}, {"/dev/snd"}}, false, true},
      {"another server's socket",
       {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pipewire-0"}},
       false,
       true},
      {"drivers named by the user", {{{"SDL_AUDIODRIVER", "disk"}}, {}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SoundServerSeemsToRun(c.machine.Probe()), c.server);
    EXPECT_EQ(AnySoundOutputSeen(c.machine.Probe()), c.anyOutput);
  }
}

TEST(SoundOutputs, WithoutAServerItsDriverAndTheNamedOnlyOnesAreLeftOut) {
  const std::vector<std::string> all = {"pulseaudio", "alsa", "sndio", "pipewire",
                                        "dsp",        "disk", "dummy"};
  // No value means the choice is left to the library, unlike the empty string below, which means
  // that no driver remains.
  EXPECT_EQ(DriversToTry(all, true), std::nullopt);  // the library's own order
  EXPECT_EQ(DriversToTry(all, false), "alsa,sndio,pipewire,dsp");
  EXPECT_EQ(DriversToTry({"pulseaudio", "dummy"}, false), "");  // nothing to try
}

// Names of the entries of `folder`, "." and ".." left out.
std::vector<std::string> Entries(const std::string& folder) {
  // A folder that cannot be opened also gives an empty list, so the caller has to know that it
  // exists.
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

TEST(SoundOutputs, OpeningLeavesNoFilesWithoutASoundServer) {
  if (!BuiltWithAudioLibrary()) GTEST_SKIP() << "built without the audio library: bell only";
  void* library = dlopen(kAudioLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) GTEST_SKIP() << "the audio library is not installed";
  dlclose(library);
  if (SoundServerSeemsToRun(SystemSoundOutputProbe())) GTEST_SKIP() << "a sound server runs";

  // A fresh home and temporary folder, no runtime folder: where the
  // server's client would put its folders.
  const testing::TemporaryFolder root("keldrix-outputs");
  const std::string home = root.Path("home"), temporary = root.Path("tmp");
  ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  // The changes to the environment, and whatever the library does when it opens, stay in the
  // child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("HOME", home.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    // Left set, these could lead the client to folders the test does not look at, or name the
    // driver in advance.
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "SDL_AUDIODRIVER"}) {
      unsetenv(name);
    }
    OpenSoundDevice();
    // Leaves at once, so the child neither runs the parent's exit handlers nor goes on into the
    // checks below.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that crashed early would leave the folders empty too, so its normal end is checked as
  // well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Entries(home), std::vector<std::string>{});
  EXPECT_EQ(Entries(temporary), std::vector<std::string>{});
}

}  // namespace
}  // namespace keldrix
