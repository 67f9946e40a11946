// The keyboard of the curses screen: setting it up, and reading what it has
// ready into a KeyDecoder.
//
// The library matches the escape sequences of the terminal's description
// (keypad mode) with a short escape delay, 25 ms, unless the user chose one
// in ESCDELAY. Every spelling of KeySpellings that the description lacks is
// added with define_key. Ctrl+Left and Ctrl+Right have no standard key code:
// their codes are looked up through the description's kLFT5 and kRIT5, and
// private codes are bound where it has none.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/terminal/key_decoder.h"

namespace keldrix {

// How soon after an Esc the next item must follow to belong to it. The
// library has already waited its escape delay before it hands over an Esc
// with nothing behind it, so whatever belongs to the Esc is ready at once;
// the window only absorbs scheduling, and a key typed after an Esc is never
// merged into it.
inline constexpr std::int64_t kEscapeWindowNanos = 5'000'000;
inline constexpr int kEscapeDelayMillis = 25;

// Sets up the keyboard of the current curses screen (keys at once without
// echo, Enter as 13, all eight bits, keypad, no waiting, the escape delay,
// the extra spellings) and returns the table of key codes for the decoder.
std::map<int, std::string> SetUpKeyboard();

// Switches the library's meta mode on without telling the terminal, so
// that bytes keep their eighth bit (eight_bit_input.cpp).
void AcceptEightBitInput();

// Feeds every item the library has ready to `decoder`, all stamped with one
// reading of `now()` taken before the first: the bytes it did not match,
// one by one, and its key codes.
// Never waits, except for the library's escape delay after an Esc.
// Returns the number of items read.
int DrainKeyboard(KeyDecoder& decoder, const std::function<std::int64_t()>& now);

}  // namespace keldrix
