// DetectVideoSegment: which text memory the wipes write to. On this
// platform both are the one screen grid; what remains is the display kind.
#pragma once

#include "toolkit/text_console.h"

namespace keldrix {

enum class VideoSegment { Monochrome, Colour };

VideoSegment DetectVideoSegment(TextConsole& console);

}  // namespace keldrix
