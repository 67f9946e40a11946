// The tone operation. The queueing mode lives in the console: in
// foreground mode the program first sleeps until every earlier tone has
// finished (so the tone starts as the call returns), in background mode it
// queues the tone behind the others and goes straight on.
#include "toolkit/tone.h"

namespace keldrix {
namespace {

constexpr int kLowestPlayedHertz = 37;
constexpr int kHighestPlayedHertz = 32767;

// Frequencies below 37 Hz (other than the silence 0), negative ones and
// those beyond a 16-bit tone cannot be played: they keep their length but
// sound as a silence, so the rhythm of what follows is unchanged.
int PlayableHertz(int hertz) {
  if (hertz < kLowestPlayedHertz || hertz > kHighestPlayedHertz) return 0;
  return hertz;
}

}  // namespace

void PlayTone(TextConsole& console, int hertz, double ticks) {
  Platform& platform = console.platform();
  const ToneMode mode = console.toneMode();
  if (mode == ToneMode::Foreground) console.SleepUntil(platform.ToneQueueEndNanos());
  platform.QueueTone(PlayableHertz(hertz), ticks, mode);
}

}  // namespace keldrix
