// The sixteen colours of the PC text screen, by name, and the pair of them
// a text is written in.
//
// All sixteen serve as a foreground; a background shows only as its dark
// form (the low three bits: light blue on screen is blue behind the text).
// TextAttrOf (text_attr.h) packs a pair into an attribute byte.
#pragma once

#include <cstdint>

namespace keldrix {

enum class PcColour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// The colour's number on the PC, 0-15.
constexpr int NumberOf(PcColour colour) {
  return static_cast<int>(colour);
}

// A foreground on a background; a blinking foreground blinks.
struct Colours {
  PcColour foreground = PcColour::LightGrey;
  PcColour background = PcColour::Black;
  bool blinking = false;
  bool operator==(const Colours&) const = default;
};

// The same colours with the foreground blinking.
constexpr Colours Blinking(Colours colours) {
  colours.blinking = true;
  return colours;
}

}  // namespace keldrix
