// The complex numbers menu.
#pragma once

#include "effects/menu_clock.h"
#include "toolkit/screen_context.h"

namespace keldrix {

enum class ComplexMenuChoice { RectangularToPolar, PolarToRectangular, MainMenu };

// Draws the menu over the background the caller has already painted, runs
// the clock, answers F1 with the help page and refuses other keys with the
// chime. Stops the clock before a conversion; leaves it running for the
// main menu.
ComplexMenuChoice ShowComplexMenu(ScreenContext& context, MenuClock& clock);

}  // namespace keldrix
