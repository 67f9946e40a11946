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

struct KeySpelling {
  std::string sequence;   // the bytes the terminal sends
  std::string key;        // the PC key they mean
  const char* terminals;  // who sends them
};

const std::vector<KeySpelling>& KeySpellings();

}  // namespace keldrix
