// The page's keyboard buffer: keys typed while the program is busy wait
// here, fifteen at most, as in the PC keyboard's own buffer.
//
// A key typed into a full buffer is not kept: the caller answers it with
// the refusal sound, so that a held-down key or a burst of typing during a
// wipe cannot pile up work for minutes.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace keldrix {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Keeps `key` unless the buffer is full; returns whether it was kept.
  bool Push(std::string key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  // The oldest key, or "" when none waits.
  std::string Take() {
    if (keys_.empty()) return "";
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace keldrix
