// Attribute bytes: background in bits 4-6, foreground in bits 0-3, blink in
// bit 7. TextAttrOf is the console's rule; windows and the clock use their
// own plain sum (draw_window.h).
#pragma once

#include <cstdint>

#include "toolkit/pc_colour.h"

namespace keldrix {

using TextAttr = std::uint8_t;

constexpr TextAttr TextAttrOf(Colours colours) {
  return static_cast<TextAttr>(((NumberOf(colours.background) & 7) << 4) |
                               NumberOf(colours.foreground) | (colours.blinking ? 0x80 : 0));
}

// The plain sum background * 16 + foreground, a foreground that blinks
// counting 16 more: what windows and the clock write.
constexpr int PlainAttributeOf(Colours colours) {
  return NumberOf(colours.background) * 16 + NumberOf(colours.foreground) +
         (colours.blinking ? 16 : 0);
}

}  // namespace keldrix
