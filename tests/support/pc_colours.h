// Colours by their PC numbers, as the tests spell them: foreground 0-15
// (16 more for a blinking one) on background 0-15.
#pragma once

#include "toolkit/pc_colour.h"

namespace keldrix::testing {

constexpr Colours ColoursOf(int foreground, int background) {
  return {static_cast<PcColour>(foreground & 15), static_cast<PcColour>(background & 15),
          foreground >= 16};
}

}  // namespace keldrix::testing
