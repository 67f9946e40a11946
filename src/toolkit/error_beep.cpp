// ErrorBeep: the field editor's answer to a key it refuses, three short
// tones falling and rising (1000, 1500, 600 Hz) of one tick each, queued
// through the tone operation so they honour the program's queueing mode.
#include "toolkit/error_beep.h"

#include "toolkit/tone.h"

namespace keldrix {

void ErrorBeep(TextConsole& console) {
  constexpr int kBeepHertz[] = {1000, 1500, 600};
  constexpr double kBeepTicks = 1;
  for (int hertz : kBeepHertz) PlayTone(console, hertz, kBeepTicks);
}

}  // namespace keldrix
