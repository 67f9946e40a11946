// What the terminal's description says about drawing on it: the strings
// that move the cursor, set the colours and attributes, and show or hide
// the cursor, read once from terminfo when the display starts.
//
// The screen writer (screen_writer.h) builds its bytes from these and
// nothing else, so a test can hand it the strings of any terminal. Where
// the colour and attribute strings are the standard ANSI forms (ESC [ 3n m
// and so on, as on xterm, tmux, screen and the Linux console), the writer
// may join several of them into one sequence; the check for that is made
// here, by expanding the strings and comparing the results.
#pragma once

#include <string>

namespace keldrix {

struct OutputCapabilities {
  // Parameterised strings are terminfo templates (ExpandCapability); every
  // string is "" when the terminal lacks it, and carries no padding.
  std::string cursorAddress;    // cup: row, column (0-based)
  std::string columnAddress;    // hpa: column
  std::string rowAddress;       // vpa: row
  std::string right, rightOne;  // cuf (count), cuf1
  std::string left, leftOne;    // cub (count), cub1
  std::string up, upOne;        // cuu (count), cuu1
  std::string down;             // cud (count); cud1 may be a bare line feed, so it is not used
  std::string carriageReturn;   // cr

  std::string normal;  // sgr0: every attribute and colour back to the terminal's own
  std::string bold, dim, blink, reverse;
  std::string foreground, background;  // setaf, setab: colour number
  int colours = 0;                     // colors#, 0 when the terminal has none

  std::string hideCursor, showCursor, strongCursor;  // civis, cnorm, cvvis

  std::string clearScreen;  // clear: the whole terminal blank, the cursor home
  std::string eraseLine;    // el: from the cursor to the end of its line
  std::string eraseChars;   // ech: count cells from the cursor on; the cursor stays
  // bce: erasing fills with the current background colour; without it the
  // erased cells' colour is not known, and the writer erases nothing.
  bool backColourErase = false;
  std::string bell;  // bel
  // The alternate character set: acsc's pairs (VT100 name, character to
  // send), and smacs and rmacs, which go in and out of it.
  std::string alternateChars, enterAlternate, exitAlternate;

  // Writing the last column leaves the cursor waiting to wrap (am with
  // xenl); with am alone it wraps at once, and the bottom right cell of
  // the terminal cannot be written without scrolling.
  bool autoMargins = false;
  bool deferredWrap = false;

  // The colour and attribute strings are the ANSI forms: "ESC [ a ; b ; c m"
  // may set several at once, with 0 first for the normal rendition.
  bool ansiRendition = false;
};

// The capabilities of the terminal the curses library has set up.
OutputCapabilities ReadOutputCapabilities();

// Decides ansiRendition from the other fields: every string present must be
// the ANSI form, colours 0-7 (and 8-15 on a terminal of 16 colours or more)
// included, and the normal rendition must contain ESC [ m or ESC [ 0 m.
bool HasAnsiRendition(const OutputCapabilities& capabilities);

// A terminfo template with its parameters filled in ("" for "").
std::string ExpandCapability(const std::string& pattern, int first, int second = 0);

// A terminfo string capability of the terminal in use without its padding,
// "" when absent or cancelled: the one place the description's strings are
// read.
std::string StringCapability(const char* name);

}  // namespace keldrix
