// The boundary between KELDRIX and the machine it runs on.
//
// Everything the program needs from outside (showing the screen, keys, the
// time, tones and the asset files) goes through one Platform, handed down
// by the shell; nothing reaches the operating system any other way. Three
// implementations exist: the real terminal (src/platform/terminal), the web
// page (src/platform/browser) and the virtual platform
// (virtual_platform.h), which runs the whole program on a virtual clock for
// tests and keldrix-replay.
//
// Rules every implementation keeps:
//  - Nothing spins. The only calls that block are WaitForKey and
//    SleepUntil, and they block in the kernel (or, on the virtual platform,
//    jump the clock) until their deadline or a key.
//  - The screen is shown before every wait: WaitForKey and SleepUntil first
//    present the attached ScreenState, so a wipe is seen step by step at its
//    pauses and the last drawing is always on display while the program
//    waits.
//  - No method throws on a failure of the machine; each says what it does
//    instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen_state.h"

namespace keldrix {

// A moment as the clock shows it, read in one go so that the monotonic
// reading and the time of day belong together.
struct ClockReading {
  // Nanoseconds on a clock that never jumps or restarts (origin arbitrary).
  std::int64_t monotonicNanos = 0;
  // Local calendar date and time of day.
  int year = 2026, month = 1, day = 1;  // month 1-12, day 1-31
  std::int64_t nanosSinceMidnight = 0;  // 0 to 86 400 000 000 000 - 1
};

// How a tone was queued (the program-wide queueing mode when it was played).
enum class ToneMode { Foreground, Background };

// An asset file opened for byte-wise reading.
class AssetFile {
 public:
  virtual ~AssetFile() = default;
  // Moves the read position to byte `offset` from the start. Returns false
  // when the file cannot be positioned (the position is then unspecified).
  virtual bool Seek(std::int64_t offset) = 0;
  // Reads up to `count` bytes at the position into `destination`. Returns
  // the number read (less than count at the end of the file, 0 there) or -1
  // on a read error. Never blocks on a pipe or device: those read as -1 or 0.
  virtual int Read(void* destination, int count) = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Display -----------------------------------------------------------
  // Names the screen to show. The platform keeps the pointer (the screen
  // outlives it) and presents it before every wait and whenever its own
  // display must be redrawn (after a resize or a suspension).
  virtual void AttachScreen(const ScreenState* screen) = 0;
  // True when the display cannot show colours: then the program takes its
  // monochrome colour scheme. Fixed for the life of the platform.
  virtual bool IsMonochrome() const = 0;

  // --- Keyboard ----------------------------------------------------------
  // Takes the next key if one is waiting, without blocking. "" for none;
  // one character for an ordinary key (its code page 437 code); two for an
  // extended key: code 0, then the PC scan code (F1 is "\0" ";"). A real
  // keyboard holds at most KeyboardBuffer::kCapacity keys typed ahead and
  // answers a key typed beyond them with the refusal chime; the virtual
  // keyboard hands its script over as the program asks.
  virtual std::string PollKey() = 0;

  // --- Clock -------------------------------------------------------------
  virtual ClockReading ReadClock() = 0;

  // --- Waiting -----------------------------------------------------------
  // Presents the screen, then blocks until a key is waiting (true; the key
  // is left for PollKey) or the monotonic clock reaches `deadlineNanos`
  // (false). Returns at once when a key is already waiting or the deadline
  // has passed.
  virtual bool WaitForKey(std::int64_t deadlineNanos) = 0;
  // Presents the screen, then blocks until the monotonic clock reaches
  // `deadlineNanos`. Keys typed meanwhile stay waiting for PollKey.
  virtual void SleepUntil(std::int64_t deadlineNanos) = 0;

  // --- Sound -------------------------------------------------------------
  // Appends a tone to the sound queue: `hertz` (0 is a silence) for
  // `ticks` clock ticks (1 tick = 65536 / 1193180 s). It starts when every
  // tone queued before it has finished, or now if the queue is empty; the
  // call itself never waits. `mode` only tells how the program queued it.
  // A platform without a sound device keeps the timing all the same. A
  // real one drops a tone that would start more than about a second from
  // now (the virtual one records every tone).
  virtual void QueueTone(int hertz, double ticks, ToneMode mode) = 0;
  // The monotonic time at which the last queued tone ends (in the past
  // when the queue is empty).
  virtual std::int64_t ToneQueueEndNanos() = 0;

  // --- Files -------------------------------------------------------------
  // Opens an asset by bare name in the current directory for byte-wise
  // access. A missing file is created empty (never through a symbolic
  // link) and reads as zero bytes. Returns nullptr when the file can be
  // neither opened nor created; the caller then loads nothing from it.
  virtual std::unique_ptr<AssetFile> OpenAsset(const std::string& name) = 0;
};

}  // namespace keldrix
