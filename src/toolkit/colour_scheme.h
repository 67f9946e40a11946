// The two colours that differ between a colour and a monochrome display.
#pragma once

#include "toolkit/text_attr.h"

namespace keldrix {

struct ColourScheme {
  int formulaBackground = 4;      // background of every formula line
  TextAttr hotLetterAttr = 124;   // the key letters of the navigation bar
};

// Colour: black on red formula lines, light red on light grey letters.
// Monochrome: black on light grey lines, bright white on black letters.
constexpr ColourScheme ChooseColourScheme(bool monochrome) {
  return monochrome ? ColourScheme{7, 15} : ColourScheme{4, 124};
}

}  // namespace keldrix
