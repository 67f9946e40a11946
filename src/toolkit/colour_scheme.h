// The two colours that differ between a colour and a monochrome display.
#pragma once

#include "toolkit/pc_colour.h"
#include "toolkit/text_attr.h"

namespace keldrix {

struct ColourScheme {
  int formulaBackground = PcColour::Red;  // background of every formula line
  // The key letters of the navigation bar.
  TextAttr hotLetterAttr = TextAttrOf(PcColour::LightRed, PcColour::LightGrey);
};

// Colour: black on red formula lines, light red on light grey letters.
// Monochrome: black on light grey lines, bright white on black letters.
constexpr ColourScheme ChooseColourScheme(bool monochrome) {
  return monochrome
             ? ColourScheme{PcColour::LightGrey, TextAttrOf(PcColour::White, PcColour::Black)}
             : ColourScheme{};
}

}  // namespace keldrix
