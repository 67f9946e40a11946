// The sixteen colours of the PC text screen, by name.
//
// Every colour argument of the toolkit is one of these numbers: 0-15 as a
// foreground, 0-7 as a background, and a foreground plus 16 blinks.
// TextAttrOf (text_attr.h) packs a pair into an attribute byte.
#pragma once

namespace keldrix {

namespace PcColour {
enum : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
};

// The same colour as a blinking foreground.
constexpr int Blinking(int colour) {
  return colour + 16;
}
}  // namespace PcColour

}  // namespace keldrix
