// The colours that differ between a colour and a monochrome display.
#pragma once

#include "toolkit/pc_colour.h"
#include "toolkit/text_attr.h"

namespace keldrix {

// The colours of the screen elements that differ between a colour and a
// monochrome display, by element.
struct ColourScheme {
  // Every formula line of the panels beside data entry.
  Colours formulaLine{PcColour::Black, PcColour::Red};
  // The key letters of the navigation bar ([R]epeat, [L]ast menu, ...).
  Colours navigationKeyLetter{PcColour::LightRed, PcColour::LightGrey};
};

// Colour: black on red formula lines, light red on light grey letters.
// Monochrome: black on light grey lines, bright white on black letters.
constexpr ColourScheme ChooseColourScheme(bool monochrome) {
  return monochrome ? ColourScheme{{PcColour::Black, PcColour::LightGrey},
                                   {PcColour::White, PcColour::Black}}
                    : ColourScheme{};
}

}  // namespace keldrix
