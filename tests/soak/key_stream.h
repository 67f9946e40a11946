// The random keys of the soak rounds: weighted towards the keys the program
// answers (digits, the bar's letters, Enter, engineering values), with every
// other kind of key, byte and pause now and then.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include "platform/screen_state.h"
#include "platform/virtual_platform.h"

namespace keldrix::soak {

// The keys of one run, from a seed, up to a budget of keys.
class KeyStream {
 public:
  explicit KeyStream(std::uint64_t seed, long keyBudget);
  // The PieceSource of a run: one key or pause at a time, so each key
  // meets the screen it lands on; stops once the budget is spent.
  std::string Next(const ScreenState* screen);

 private:
  std::string RandomPiece();
  std::string ValueFragment();
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::mt19937_64 random_;
  long budget_;
  std::deque<std::string> pending_;  // the rest of the current piece
};

// A random but plausible start time: any date from 1980 to 2099, often just
// before midnight or at the end of a year or of February.
VirtualStartTime RandomStartTime(std::mt19937_64& random);

}  // namespace keldrix::soak
