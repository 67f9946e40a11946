// ExplodeWindow: a framed box around an interior, drawn at once or growing
// from its centre, with or without a wide drop shadow. The Box given is the
// interior; the frame lies one cell outside it.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/box.h"
#include "toolkit/pc_colour.h"
#include "toolkit/text_console.h"

namespace keldrix {

// How the box appears: all at once, or in steps from the centre of its
// interior (ExplodeGrowthSteps).
enum class Growth { AtOnce, FromCentre };

void ExplodeWindow(TextConsole& console, Box interior, std::string_view title, Frame frame,
                   Growth growth, Shadow shadow, Colours colours);

// The interiors a growing box is drawn with, in order, the last being the
// one asked for: from the centre, three columns and one row more on each
// side per step (rows 9-15, columns 27-54 take five steps).
std::vector<Box> ExplodeGrowthSteps(Box interior);

}  // namespace keldrix
