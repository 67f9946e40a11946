// A whole run of the program on the virtual platform: the engine behind
// keldrix-replay and the whole-flow tests.
//
// The program starts from StartProgram in the current directory (where it
// reads its asset files, unless it is handed a store of them), takes its
// keys from a script and runs until it asks for a key with the script used
// up, or until it exits. Besides the screens, a run reports what a test of
// the program's resources needs: the files it opened, and how deep the
// stack ever was when the program asked the platform for anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/replay_script.h"
#include "platform/screen_state.h"
#include "platform/virtual_platform.h"

namespace keldrix {

enum class VirtualRunEnd {
  ScriptUsedUp,  // the program asked for a key and the script had none left
  ProgramExit,   // the program left through its exit
  Timeout,       // a day of virtual time without asking for a key
};

struct VirtualRunOptions {
  VirtualStartTime start;
  bool monochrome = false;
  // Called with the screen at each <snap> of the script.
  std::function<void(const ScreenState&)> onSnap;
  // Called with the screen each time the program presents it (before every
  // wait), and the virtual monotonic time then.
  std::function<void(const ScreenState&, std::int64_t nanos)> onPresent;
  // Where the pictures come from: this store when set, else the current
  // directory.
  MemoryAssets* assets = nullptr;
};

struct VirtualRun {
  VirtualRunEnd end = VirtualRunEnd::ScriptUsedUp;
  int exitStatus = 0;       // StartProgram's result after ProgramExit
  ScreenState finalScreen;  // the screen when the run ended
  std::vector<RecordedTone> tones;
  std::int64_t endNanos = 0;              // virtual time at the end
  std::vector<std::string> openedAssets;  // in the order they were opened
  std::size_t deepestStackBytes = 0;      // below RunOnVirtualPlatform's frame
};

VirtualRun RunOnVirtualPlatform(const std::vector<ScriptEvent>& script,
                                const VirtualRunOptions& options);

}  // namespace keldrix
