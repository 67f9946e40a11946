// PlatformWrapper: a platform that hands every call to another one.
//
// A test or tool that wants to watch or change one call derives from it,
// overrides that call (passing it on through target() as it likes) and
// inherits the rest. A new Platform call is then forwarded here once,
// instead of in every watcher.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace keldrix {

class PlatformWrapper : public Platform {
 public:
  // `target` must outlive the wrapper.
  explicit PlatformWrapper(Platform& target) : target_(target) {}

  Platform& target() const { return target_; }

  void AttachScreen(const ScreenState* screen) override { target_.AttachScreen(screen); }
  bool IsMonochrome() const override { return target_.IsMonochrome(); }
  std::string PollKey() override { return target_.PollKey(); }
  ClockReading ReadClock() override { return target_.ReadClock(); }
  bool WaitForKey(std::int64_t deadlineNanos) override { return target_.WaitForKey(deadlineNanos); }
  void SleepUntil(std::int64_t deadlineNanos) override { target_.SleepUntil(deadlineNanos); }
  void QueueTone(int hertz, double ticks, ToneMode mode) override {
    target_.QueueTone(hertz, ticks, mode);
  }
  std::int64_t ToneQueueEndNanos() override { return target_.ToneQueueEndNanos(); }
  std::unique_ptr<AssetFile> OpenAsset(const std::string& name) override {
    return target_.OpenAsset(name);
  }

 private:
  Platform& target_;
};

}  // namespace keldrix
