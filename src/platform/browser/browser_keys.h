// Keyboard events of a web page turned into the PC keys the program reads.
//
// A browser names a key twice: `key` is what it types ("a", "A", "µ",
// "F1", "ArrowLeft") and `code` is where it sits on the keyboard ("KeyA",
// "Digit1"). Characters come from `key`, so every layout types what its
// caps say; Ctrl and Alt combinations fall back on `code` where the layout
// types something else with them (Option+A is "å" on a Mac, where the
// program expects Alt+A). The answers are those of the terminal's key
// decoder for the same keys, so both sides of the program see one keyboard.
#pragma once

#include <string>
#include <string_view>

namespace keldrix {

struct BrowserKeyEvent {
  std::string_view key;   // KeyboardEvent.key
  std::string_view code;  // KeyboardEvent.code
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// The PC key of a key press: one character, or code 0 and a scan code. ""
// when the press is no key of the PC keyboard (a modifier on its own, a
// dead key, Ctrl with a digit or a sign, which stay the browser's for
// zooming); the page leaves those to the browser and takes all others, so
// that F1 opens no browser help and Backspace navigates nowhere. A press
// the PC keyboard has but the program knows no key for (Alt+Enter, a
// character outside code page 437) is the refused key, code 0 and scan 0.
std::string PcKeyOfBrowserKey(const BrowserKeyEvent& event);

}  // namespace keldrix
