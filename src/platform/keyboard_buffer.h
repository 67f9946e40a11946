// The keyboard buffer of the PC the program was made for: keys typed while
// the program is busy wait here, fifteen at most, and are handed over one
// by one as the program asks for them. A key typed when the buffer is full
// is lost; the platform answers it with the refusal chime, as the PC
// answered with a beep, so that the user knows to slow down (LostKeyChime
// below says when). The bound
// keeps a flood of input from holding the program back for long after the
// typing has stopped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/tick_clock.h"

namespace keldrix {

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Adds `key` behind the waiting ones; false, and the key lost, when the
  // buffer is full.
  bool Put(std::string key) {
    if (count_ == kCapacity) return false;
    keys_[(first_ + count_) % kCapacity] = std::move(key);
    ++count_;
    return true;
  }
  bool Empty() const { return count_ == 0; }
  // The oldest waiting key, or "" when none waits.
  std::string Take() {
    if (count_ == 0) return "";
    std::string key = std::move(keys_[first_]);
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return key;
  }

 private:
  std::array<std::string, kCapacity> keys_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

// The sound a lost key is answered with: the menus' refusal chime, 784 Hz
// then 523 Hz, a thirty-second note each at 120 beats a minute (62.5 ms).
struct LostKeyTone {
  int hertz;
  double ticks;
};
inline constexpr double kLostKeyNoteTicks = 0.0625 * kTicksPerSecond;
inline constexpr LostKeyTone kLostKeySound[] = {{784, kLostKeyNoteTicks}, {523, kLostKeyNoteTicks}};
inline constexpr std::int64_t kLostKeySoundNanos = 125'000'000;

// Decides when lost keys are answered. The answer sounds beside the
// program's tones, never in their queue, so that it can neither hold back
// a tone of the program's nor lengthen a wait that ends with the queue
// (a foreground tone waits for the tones before it). It sounds only in a
// silence: not while the program's tones are sounding or queued, and not
// while an earlier answer is still sounding. Keys lost meanwhile share the
// answer already sounding, so a flood at any rate is one chime at a time
// and the program runs on its own timing throughout.
class LostKeyChime {
 public:
  // True when keys lost at `nowNanos` are answered by a chime starting
  // now; `programTonesEndNanos` is when the program's queued tones end.
  bool Due(std::int64_t nowNanos, std::int64_t programTonesEndNanos) {
    if (nowNanos < end_ || nowNanos < programTonesEndNanos) return false;
    end_ = nowNanos + kLostKeySoundNanos;
    return true;
  }
  // When the last chime ends (0 before any: in the past).
  std::int64_t EndNanos() const { return end_; }

 private:
  std::int64_t end_ = 0;
};

}  // namespace keldrix
