// Colour numbers and attribute bytes.
//
// Foreground 0-15 are the sixteen PC text colours, 16-31 the same colours
// blinking; background 0-7. TextAttrOf is the console's rule; windows use
// their own plain sum (draw_window.h).
#pragma once

#include <cstdint>

namespace keldrix {

using TextAttr = std::uint8_t;

constexpr TextAttr TextAttrOf(int foreground, int background) {
  return static_cast<TextAttr>(((background & 7) << 4) | (foreground & 15) |
                               ((foreground & 0xFFFF) >= 16 ? 0x80 : 0));
}

}  // namespace keldrix
