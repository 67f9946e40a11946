// The timing of the terminal's tone queue, and when a bell stands in for
// the tones.
//
// The tones keep the platforms' one schedule (tone_schedule.h), whether or
// not a sound device plays them. Without a device, the terminal bell stands in, but one
// bell for every tone would turn the title's rapid clicks into a rattle of
// bells. So the bell rings once per burst: tones queued back to back, each
// starting within a tick of the end of the one before, form one burst (a
// chime, the field editor's refusal sound); the bell rings at the first
// tone of the burst that sounds for at least half a tick. The title's
// clicks, 0.05 tick each, never ring it.
#pragma once

#include <cstdint>

#include "platform/tone_schedule.h"

namespace keldrix {

struct QueuedTone {
  std::int64_t startNanos = 0;
  std::int64_t durationNanos = 0;
  bool ringsBell = false;  // what the bell does for it when there is no device
  bool dropped = false;    // the queue was full: the tone is not played
};

class ToneQueue {
 public:
  QueuedTone Queue(std::int64_t nowNanos, int hertz, double ticks);
  // When the last queued tone ends (0 before any tone: in the past).
  std::int64_t EndNanos() const { return schedule_.EndNanos(); }

 private:
  ToneSchedule schedule_;
  bool burstHasRung_ = false;
};

}  // namespace keldrix
