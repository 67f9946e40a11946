// The PC key vocabulary the whole program speaks.
//
// A key is a short text, as the PC keyboard buffer delivered it: one
// character for an ordinary key, or code 0 followed by the scan code for an
// extended key (F1, the cursor keys, Alt+letter). The terminal's key
// decoder and the replay script produce these texts; the field editor and
// the menus read them. The scan codes live here once, by name.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace keldrix {

namespace scan {
// The scan code of no key at all: what an input the program has no key for
// becomes, refused by every menu and by the field editor.
inline constexpr int kNone = 0;
inline constexpr int kCtrlAt = 3;  // Ctrl+@ gives 0, 3
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59;  // F2 to F10 follow: 60 to 68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kAltOne = 120;   // Alt+1 to Alt+9 are 120 to 128
inline constexpr int kAltZero = 129;  // Alt+0 follows Alt+9
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;

// The scan code of function key Fn, n from 1 to 10.
constexpr int FunctionKey(int n) {
  return kF1 + n - 1;
}
}  // namespace scan

// Codes of the ordinary keys the program treats by name.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;

// The code of Ctrl+letter, 1 for Ctrl+A to 26 for Ctrl+Z.
constexpr int Control(char lowerCaseLetter) {
  return lowerCaseLetter - 'a' + 1;
}
}  // namespace key

// Scan codes of the letter keys a to z, in alphabetical order; an
// Alt+letter key carries its letter's scan code.
inline constexpr std::array<int, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                         36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                         31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of a letter key, either case; nothing for any other character.
constexpr std::optional<int> LetterScanCode(int c) {
  if (c >= 'a' && c <= 'z') return kLetterScanCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScanCodes[c - 'A'];
  return std::nullopt;
}

// The key texts: one character, or code 0 followed by the scan code.
inline std::string OrdinaryKey(int code) {
  return std::string(1, static_cast<char>(code));
}
inline std::string ExtendedKey(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
inline std::string RefusedKey() {
  return ExtendedKey(scan::kNone);
}

}  // namespace keldrix
