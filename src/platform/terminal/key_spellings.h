// The PC keys the terminal can produce, and the many ways terminals spell
// them.
//
// Terminal descriptions and terminals often disagree: inside tmux with an
// xterm description, Home arrives as Esc [ 1 ~ although the description
// lists Esc O H; the Linux console sends Esc [ [ A for F1 and rxvt Esc [ 11 ~.
// KeySpellings lists every common spelling of each key once; the keyboard
// set-up teaches the curses library the ones its description lacks.
#pragma once

#include <string>
#include <vector>

namespace keldrix {

// PC scan codes of the extended keys the terminal produces.
namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59;  // F2 to F10 follow: 60 to 68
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
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace scan

struct KeySpelling {
  std::string sequence;   // the bytes the terminal sends
  std::string key;        // the PC key they mean
  const char* terminals;  // who sends them
};

const std::vector<KeySpelling>& KeySpellings();

}  // namespace keldrix
