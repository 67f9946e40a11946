// The wipes have one screen grid to write to whatever the display, so the
// choice of text memory comes down to whether the display is monochrome.
#include "effects/video_segment.h"

namespace keldrix {

VideoSegment DetectVideoSegment(TextConsole& console) {
  return console.platform().IsMonochrome() ? VideoSegment::Monochrome : VideoSegment::Colour;
}

}  // namespace keldrix
