/*
 * Builds one table that pairs the byte sequences terminals send with the PC keys they stand for.
 * Irregular spellings are written out as rows, and the regular runs of function keys are computed
 * by two loops and appended. A key may have several rows, but a sequence has just one, so a new
 * row must not repeat a sequence that is already there under another key.
 */
#include "platform/terminal/key_spellings.h"

#include "platform/pc_scan_codes.h"

namespace keldrix {

// The lambda runs on the first call only; later calls return the same vector, so references into
// it stay valid until the program ends.
const std::vector<KeySpelling>& KeySpellings() {
  static const std::vector<KeySpelling> spellings = [] {
    std::vector<KeySpelling> rows = {
        {"\x1b[1~", ExtendedKey(scan::kHome), "tmux, screen, Linux console"},
        {"\x1b[7~", ExtendedKey(scan::kHome), "rxvt"},
        {"\x1b[H", ExtendedKey(scan::kHome), "xterm, cursor keys in normal mode"},
        {"\x1bOH", ExtendedKey(scan::kHome), "xterm, cursor keys in application mode"},
        {"\x1b[4~", ExtendedKey(scan::kEnd), "tmux, screen, Linux console"},
        {"\x1b[8~", ExtendedKey(scan::kEnd), "rxvt"},
        {"\x1b[F", ExtendedKey(scan::kEnd), "xterm, normal mode"},
        {"\x1bOF", ExtendedKey(scan::kEnd), "xterm, application mode"},
        {"\x1b[2~", ExtendedKey(scan::kInsert), "all"},
        {"\x1b[3~", ExtendedKey(scan::kDelete), "all"},
        {"\x1b[5~", ExtendedKey(scan::kPageUp), "all"},
        {"\x1b[6~", ExtendedKey(scan::kPageDown), "all"},
        {"\x1b[A", ExtendedKey(scan::kUp), "normal mode"},
        {"\x1bOA", ExtendedKey(scan::kUp), "application mode"},
        {"\x1b[B", ExtendedKey(scan::kDown), "normal mode"},
        {"\x1bOB", ExtendedKey(scan::kDown), "application mode"},
        {"\x1b[D", ExtendedKey(scan::kLeft), "normal mode"},
        {"\x1bOD", ExtendedKey(scan::kLeft), "application mode"},
        {"\x1b[C", ExtendedKey(scan::kRight), "normal mode"},
        {"\x1bOC", ExtendedKey(scan::kRight), "application mode"},
        {"\x1b[1;5D", ExtendedKey(scan::kCtrlLeft), "xterm, tmux, most modern terminals"},
        {"\x1b[5D", ExtendedKey(scan::kCtrlLeft), "older xterm and screen"},
        {"\x1bOd", ExtendedKey(scan::kCtrlLeft), "rxvt"},
        {"\x1b[1;5C", ExtendedKey(scan::kCtrlRight), "xterm, tmux, most modern terminals"},
        {"\x1b[5C", ExtendedKey(scan::kCtrlRight), "older xterm and screen"},
        {"\x1bOc", ExtendedKey(scan::kCtrlRight), "rxvt"},
        {"\x1bOM", OrdinaryKey(13), "keypad Enter in application mode"},
        {"\x1b[Z", ExtendedKey(scan::kShiftTab), "all"},
        {"\x1b[15~", ExtendedKey(scan::kF1 + 4), "xterm, tmux, screen, rxvt"},
        {"\x1b[[E", ExtendedKey(scan::kF1 + 4), "Linux console"},
        {"\x1b[23~", ExtendedKey(scan::kF11), "xterm, tmux, rxvt"},
        {"\x1b[24~", ExtendedKey(scan::kF12), "xterm, tmux, rxvt"},
    };
    // F1 to F4: xterm, tmux and screen send Esc O P to Esc O S; rxvt and
    // older xterms Esc [ 11 ~ to Esc [ 14 ~; the Linux console Esc [ [ A to D.
    for (int k = 0; k < 4; ++k) {
      // Adding k to the scan code of F1 relies on F1 to F10 having consecutive codes. F11 and F12
      // have constants of their own in the rows above.
      const std::string key = ExtendedKey(scan::kF1 + k);
      // The std::string is needed: adding a char to a bare literal would move the pointer instead
      // of appending.
      rows.push_back({std::string("\x1bO") + static_cast<char>('P' + k), key, "xterm, tmux"});
      // For F3, k is 2, and the three rows are Esc O R, Esc [ 13 ~ and Esc [ [ C.
      rows.push_back({"\x1b[1" + std::to_string(1 + k) + "~", key, "rxvt, older xterm"});
      rows.push_back({std::string("\x1b[[") + static_cast<char>('A' + k), key, "Linux console"});
    }
    // F6 to F10 are Esc [ 17 ~ to Esc [ 21 ~ everywhere (16 is skipped).
    for (int k = 5; k < 10; ++k) {
      // F6 has k = 5 and gives 17; F10 has k = 9 and gives 21. F5, k = 4, is left out of both
      // loops because its spellings are among the fixed rows.
      rows.push_back({"\x1b[" + std::to_string(12 + k) + "~", ExtendedKey(scan::kF1 + k), "all"});
    }
    return rows;
  }();
  return spellings;
}

}  // namespace keldrix
