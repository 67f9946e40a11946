// How a PC text attribute is shown on a terminal: colours, bold, blinking.
//
// Three kinds of terminal are served. One with 16 colours shows all sixteen
// foregrounds as they are. One with 8 colours (screen, xterm, the Linux
// console) shows a bright foreground as its base colour in bold; where that
// would make the foreground equal the background although the PC colours
// differ (light blue on blue), a contrasting foreground takes its place, so
// that no text vanishes by accident of the mapping. A monochrome display
// keeps text readable with reverse video for dark text on a light
// background, bold for bright text and dim for dark grey.
//
// Everything here is a pure function of its inputs; terminal_cells.cpp
// turns the result into the screen writer's renditions.
#pragma once

#include <cstdint>

#include "platform/colour_depth.h"

namespace keldrix {

// The depth to use. NO_COLOR counts when it is set to a non-empty text;
// `noColour` is its value (nullptr when unset). The colours are set by
// number, never through the library's colour pairs, so only the count of
// colours matters.
ColourDepth ChooseColourDepth(bool hasColours, int colours, const char* noColour);

// Terminal colour numbers are the ANSI ones: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, and 8-15 their bright forms.
int AnsiColourOf(int pcColour);  // PC colour 0-15 to 0-15

struct TerminalStyle {
  int foreground = 7;  // ANSI colour 0-15 (0-7 unless the depth is Sixteen)
  int background = 0;  // ANSI colour 0-7
  bool bold = false;
  bool dim = false;
  bool blink = false;
  bool reverse = false;
  // The character is not to be shown: the PC colours hide it (foreground
  // equal to background). It is drawn as a blank, and the foreground is
  // then one that differs from the background, so that no rendition ever
  // has both the same.
  bool hidden = false;

  bool operator==(const TerminalStyle&) const = default;
};

TerminalStyle StyleOf(std::uint8_t attribute, ColourDepth depth);

}  // namespace keldrix
