// WaitForKeyPress: the "press any key" read. It sleeps in the platform
// until a key arrives, so a screen waiting for the user uses no processor
// time, and hands back the whole key, so an extended key (code 0 and its
// scan code) is used up in one go instead of leaving its second code to be
// read as a key of its own.
#include "toolkit/wait_key.h"

#include <cstdint>

namespace keldrix {
namespace {

// A waiting read wakes up this often even with no key; the wake-up costs
// nothing and keeps every deadline well inside any platform's range.
constexpr std::int64_t kWakeUpNanos = 3600LL * 1'000'000'000LL;

}  // namespace

std::string WaitForKeyPress(TextConsole& console) {
  for (;;) {
    std::string key = console.PollKey();
    if (!key.empty()) return key;
    console.WaitForKey(console.ReadClock().monotonicNanos + kWakeUpNanos);
  }
}

}  // namespace keldrix
