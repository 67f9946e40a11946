// The run is watched through a thin platform in front of the virtual one:
// it keeps a copy of the screen when the console lets go of it (the
// program's state, console included, is gone by the time StartProgram has
// returned or a script end has unwound it), notes the files opened, and
// measures the stack at every call into the platform.
#include "shell/virtual_run.h"

#include <cstdint>

#include "platform/platform_wrapper.h"
#include "shell/start_program.h"

namespace keldrix {
namespace {

class WatchingPlatform final : public PlatformWrapper {
 public:
  WatchingPlatform(VirtualPlatform& inner, std::uintptr_t stackBase, VirtualRun& run,
                   const VirtualRunOptions& options)
      : PlatformWrapper(inner),
        inner_(inner),
        stackBase_(stackBase),
        run_(run),
        options_(options) {}

  void AttachScreen(const ScreenState* screen) override {
    if (screen == nullptr && attached_ != nullptr) run_.finalScreen = *attached_;
    attached_ = screen;
    PlatformWrapper::AttachScreen(screen);
  }
  std::string PollKey() override {
    NoteStack();
    return PlatformWrapper::PollKey();
  }
  ClockReading ReadClock() override {
    NoteStack();
    return PlatformWrapper::ReadClock();
  }
  bool WaitForKey(std::int64_t deadlineNanos) override {
    NoteStack();
    NotePresent();
    return PlatformWrapper::WaitForKey(deadlineNanos);
  }
  void SleepUntil(std::int64_t deadlineNanos) override {
    NoteStack();
    NotePresent();
    PlatformWrapper::SleepUntil(deadlineNanos);
  }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    NoteStack();
    PlatformWrapper::QueueTone(hertz, ticks, mode);
  }
  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    run_.openedAssets.push_back(name);
    return PlatformWrapper::OpenAsset(name);
  }

  // The screen still attached when the run ends without unwinding.
  void KeepAttachedScreen() {
    if (attached_ != nullptr) run_.finalScreen = *attached_;
  }

 private:
  // Frame addresses, not addresses of locals: a sanitizer may keep locals
  // off the machine stack.
  void NoteStack() {
    const auto address = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (address < stackBase_ && stackBase_ - address > run_.deepestStackBytes) {
      run_.deepestStackBytes = stackBase_ - address;
    }
  }

  void NotePresent() {
    if (options_.onPresent && attached_ != nullptr)
      options_.onPresent(*attached_, inner_.NowNanos());
  }

  VirtualPlatform& inner_;
  std::uintptr_t stackBase_;
  VirtualRun& run_;
  const VirtualRunOptions& options_;
  const ScreenState* attached_ = nullptr;
};

}  // namespace

VirtualRun RunOnVirtualPlatform(const std::vector<ScriptEvent>& script,
                                const VirtualRunOptions& options) {
  VirtualRun run;
  VirtualPlatform virtualPlatform(options.start, options.monochrome);
  virtualPlatform.AppendEvents(script);
  if (options.onSnap) virtualPlatform.OnSnap(options.onSnap);
  virtualPlatform.UseAssets(options.assets);
  WatchingPlatform platform(
      virtualPlatform, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)), run, options);
  try {
    run.exitStatus = StartProgram(platform);
    run.end = VirtualRunEnd::ProgramExit;
  } catch (const ScriptExhausted&) {
    run.end = VirtualRunEnd::ScriptUsedUp;
  } catch (const VirtualTimeout&) {
    run.end = VirtualRunEnd::Timeout;
  }
  platform.KeepAttachedScreen();
  run.tones = virtualPlatform.Tones();
  run.endNanos = virtualPlatform.NowNanos();
  return run;
}

}  // namespace keldrix
